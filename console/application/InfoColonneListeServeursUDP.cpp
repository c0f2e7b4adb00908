/*
 * Describes the columns of the list of servers found by the UDP search and links them to the
 * search form. A fixed table gives each column its internal name, width and title; the constructor
 * turns one row of it into a list title. Drawing and editing are then passed to the form, which
 * receives the row and, for drawing, the column's identity.
 */
#include "console/application/InfoColonneListeServeursUDP.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "console/application/FicheRechercheServeurParUDP.h"

KZ_CHAINE_RESSOURCE(InfoColonneListeServeursUDP, Poste, u"Poste");
KZ_CHAINE_RESSOURCE(InfoColonneListeServeursUDP, AdresseIp, u"Adresse IP");
KZ_CHAINE_RESSOURCE(InfoColonneListeServeursUDP, PortTcp, u"Port TCP");
KZ_CHAINE_RESSOURCE(InfoColonneListeServeursUDP, NomBase, u"Nom de la base");
KZ_CHAINE_RESSOURCE(InfoColonneListeServeursUDP, Version, u"Version");

namespace {

// The title is held as a reference to its resource: the text is loaded when a column is made, not
// when the table is built.
struct TypeDefinitionColonneServeursUDP {
  const char16_t* Nom;
  int32_t Largeur;
  const TChaineRessource& Titre;
};

// AColonne must be one of the enumerators, since it is used directly as an index.
const TypeDefinitionColonneServeursUDP& DefinitionColonneServeursUDP(TypeColListeServeursUDP AColonne) {
  // The rows follow the order of TypeColListeServeursUDP: colPortTcp is 2 and gives the third row,
  // "PortTcp", 60 wide. Static, so that the returned reference outlives the call.
  static const TypeDefinitionColonneServeursUDP kDefinitions[] = {
      {u"NomPoste", 180, InfoColonneListeServeursUDP_RS_Poste},
      {u"AdresseIp", 180, InfoColonneListeServeursUDP_RS_AdresseIp},
      {u"PortTcp", 60, InfoColonneListeServeursUDP_RS_PortTcp},
      {u"NomBase", 180, InfoColonneListeServeursUDP_RS_NomBase},
      {u"Version", 180, InfoColonneListeServeursUDP_RS_Version},
  };
  return kDefinitions[AColonne];
}

}  // namespace

TInfoColonneListeServeursUDP::TInfoColonneListeServeursUDP(TFicheRechercheServeurParUDP& AFiche,
                                                           TypeColListeServeursUDP AColonne,
                                                           TKzSkinListe& AListe)
    : FFiche(AFiche), FColonne(AColonne) {
  const TypeDefinitionColonneServeursUDP& definition = DefinitionColonneServeursUDP(AColonne);
  const String titre = ChargerChaine(definition.Titre);
  CreateTitre(AListe, {}, definition.Nom, titre, titre, definition.Largeur, u"", false, nullptr);
}

// The list's column index is ignored: FColonne, fixed at construction, tells the form what to
// draw, wherever the column stands.
void TInfoColonneListeServeursUDP::DessinerCellule(int32_t, int32_t ARow, TRect& ARect,
                                                   TListQovDrawState AState) {
  FFiche.DessinerCellule(FColonne, ARow, ARect, AState);
}

void TInfoColonneListeServeursUDP::AppliquerProcedureEdition(int32_t, int32_t ARow,
                                                             TypeToucheDeValidation&,
                                                             bool& AEditer) {
  // Set before the form is called, so that the answer is already false if EditerLigne raises. The
  // whole row is edited by the form, whichever column was used.
  AEditer = false;
  FFiche.EditerLigne(ARow);
}
