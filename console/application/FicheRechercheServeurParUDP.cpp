/*
 * Runs a modal window that lists the servers found by a UDP search and hands back the one picked.
 * RechercherServeur creates the form, and Demarrer sets its texts and columns before it starts the
 * search, which receives the form as its view. The search reports counts, selection and failures
 * through that view, while the cells read the search's own list each time they are painted.
 * FParametres is the state shared by the port field, the settings dialog and the search: an
 * accepted change is stored there, then the search is restarted. The selected row decides whether
 * BoutonCreer is enabled, and that button or the editing of a row ends the window with mrOk.
 */
#include "console/application/FicheRechercheServeurParUDP.h"

#include <algorithm>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Transports/PortsTcp.h"
#include "console/application/FicheParametrageRechercheUDP.h"
#include "console/application/SortieEssaiConsole.h"

KZ_CHAINE_RESSOURCE(FicheRechercheServeurParUDP, Titre, u"Rechercher un serveur sur le réseau");
KZ_CHAINE_RESSOURCE(FicheRechercheServeurParUDP, Consigne,
                    u"Serveurs du réseau accessible au numéro de port UDP");
KZ_CHAINE_RESSOURCE(FicheRechercheServeurParUDP, Fermer, u"Fermer");
KZ_CHAINE_RESSOURCE(FicheRechercheServeurParUDP, ServeurIndetermine, u"Serveur indéterminé ...");

namespace {

// Places at 96 dpi.
constexpr int32_t kLargeurClientRechercheUDP = 813;
constexpr int32_t kHauteurClientRechercheUDP = 285;
// Holds the 24 high settings button placed at 5, with 5 left below it.
constexpr int32_t kHauteurPanneauRechercheUDP = 34;
constexpr int32_t kEcartRechercheUDP = 5;
constexpr int32_t kMargeCelluleRechercheUDP = 5;
constexpr TypeCodeChar kGlypheParametrageRechercheUDP = 61459;
// TColor keeps blue in the high byte and red in the low one: 0x0080FF is red FF, green 80, blue
// 00.
constexpr TColor kOrangeVersionRechercheUDP = 0x0080FF;
constexpr TColor kRougeVersionRechercheUDP = 0x0000FF;

// A mandatory update can still be picked, although its version is drawn in orange. A value outside
// these four is refused, so a new level has to be added here to become selectable.
bool VersionChoisissable(TypeCompatibiliteApplications ACompatibilite) {
  using enum TypeCompatibiliteApplications;
  return ACompatibilite == CA_MiseAJourInutile || ACompatibilite == CA_MiseAJourPossible ||
         ACompatibilite == CA_MiseAJourObligatoire || ACompatibilite == CA_VersionsCompatibles;
}

// The two levels drawn in red are both missing from VersionChoisissable, so a red version cannot
// be picked. clNone means that the text gets no colour of its own.
TColor CouleurVersion(TypeCompatibiliteApplications ACompatibilite) {
  using enum TypeCompatibiliteApplications;
  if (ACompatibilite == CA_MiseAJourObligatoire) return kOrangeVersionRechercheUDP;
  if (ACompatibilite == CA_VersionsIncompatibles || ACompatibilite == CA_ApplicationsIncompatibles)
    return kRougeVersionRechercheUDP;
  return clNone;
}

}  // namespace

TFicheRechercheServeurParUDP::TFicheRechercheServeurParUDP(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheRechercheServeurParUDP_RS_Titre), 1) {
}

// The search (its window, then its sockets) goes before the list it draws on.
TFicheRechercheServeurParUDP::~TFicheRechercheServeurParUDP() { FRecherche.reset(); }

void TFicheRechercheServeurParUDP::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  SetClientWidth(kLargeurClientRechercheUDP);
  SetClientHeight(kHauteurClientRechercheUDP);
  SetConstraints({830, 325, 0, 0});
  const auto panneau = [this](TKzSkinPanel*& APanneau, TAlign AAlign) {
    CreerComposantDans(APanneau, this);
    APanneau->BorderStyle = bsNone;
    APanneau->BevelOuter = bvNone;
    APanneau->BevelInner = bvNone;
    APanneau->SetParent(this);
    APanneau->SetHeight(kHauteurPanneauRechercheUDP);
    APanneau->SetAlign(AAlign);
  };
  panneau(PanelConfiguration, alTop);
  panneau(PanelBoutons, alBottom);

  CreerComposantDans(LabelConsigne, this);
  LabelConsigne->SetParent(PanelConfiguration);
  LabelConsigne->SetCaption(ChargerChaine(FicheRechercheServeurParUDP_RS_Consigne));
  CreerComposantDans(EditPortUDP, this);
  EditPortUDP->SetParent(PanelConfiguration);
  EditPortUDP->SetWidth(60);
  EditPortUDP->OnExit = TNotifyEvent(this, &TFicheRechercheServeurParUDP::EditPortUDPExit);
  CreerComposantDans(BoutonParametrage, this);
  BoutonParametrage->SetParent(PanelConfiguration);
  BoutonParametrage->SetAutosize(false);
  BoutonParametrage->SetGlyphe(kGlypheParametrageRechercheUDP, clNone);
  // The left edge is provisional: Demarrer sets it once the width of the label's text is known.
  BoutonParametrage->SetBounds(0, 5, 24, 24);
  BoutonParametrage->OnClick =
      TNotifyEvent(this, &TFicheRechercheServeurParUDP::BoutonParametrageClick);

  const auto bouton = [this](TKzButton*& ABouton, TModalResult AResultat) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(PanelBoutons);
    ABouton->SetMargins({5, 5, 5, 5});
    ABouton->SetAlignWithMargins(true);
    // The left edge depends on how many controls the panel holds, so the two buttons start from
    // different places before they are docked on the same side.
    ABouton->SetBounds(100 * PanelBoutons->GetControlCount(), 0, 90, ABouton->GetHeight());
    ABouton->SetAlign(alRight);
    ABouton->ModalResult = AResultat;
  };
  bouton(BoutonFermer, mrCancel);
  BoutonFermer->SetCaption(ChargerChaine(FicheRechercheServeurParUDP_RS_Fermer));
  BoutonFermer->Cancel = true;
  bouton(BoutonCreer, mrOk);
  // Nothing is selected yet. ListeServeursUDPSurSelection enables the button later.
  BoutonCreer->SetEnabled(false);

  CreerComposantDans(ListeServeursUDP, this);
  ListeServeursUDP->SetParent(this);
  // Takes what the two panels leave: 285 - 34 - 34 = 217 high at the opening size.
  ListeServeursUDP->SetAlign(alClient);
  ListeServeursUDP->SetScrollBars(ssVertical);
  ListeServeursUDP->SetFixedCols(0);
  ListeServeursUDP->SetQovOptions({AvecModification});
  ListeServeursUDP->SurSelection =
      TNotifyEvent(this, &TFicheRechercheServeurParUDP::ListeServeursUDPSurSelection);
}

void TFicheRechercheServeurParUDP::Demarrer(
    const TypeParametresRechercheUDPClient& AParametres,
    const TypeParametresRechercheUDPClient& AParametresParDefaut,
    IInformationApplication& AInformationApplication, bool AAvecNomBase, int32_t ANbPartiesVersion,
    const TypeProduitsMorvane& AProduitsCompatibles,
    const TypeGenresApplicationVesk& AGenresApplicationCompatibles, StringView ALibelleBoutonCreer,
    StringView ATitre, StringView AConsigne) {
  // The texts come before the places, because the port field is set from the label's width. With a
  // label 300 wide, the field starts at 8 + 300 + 5 = 313 and the settings button at 313 + 60 + 5
  // = 378.
  if (!ATitre.empty()) SetCaption(ATitre);
  if (!AConsigne.empty()) LabelConsigne->SetCaption(AConsigne);
  LabelConsigne->SetBounds(8, 9, LabelConsigne->GetWidth(), LabelConsigne->GetHeight());
  EditPortUDP->SetBounds(LabelConsigne->GetLeft() + LabelConsigne->GetWidth() + kEcartRechercheUDP,
                         6, EditPortUDP->GetWidth(), 21);
  BoutonParametrage->SetLeft(EditPortUDP->GetLeft() + EditPortUDP->GetWidth() + kEcartRechercheUDP);
  FParametres = AParametres;
  FParametresParDefaut = AParametresParDefaut;
  // Creation order gives the initial order of the columns; without the base name there are four.
  // Each column receives the form and the list at construction, so the pointer is not kept here.
  for (const TypeColListeServeursUDP colonne :
       {colNomPoste, colAdresseIp, colPortTcp, colNomBase, colVersion})
    if (colonne != colNomBase || AAvecNomBase)
      new TInfoColonneListeServeursUDP(*this, colonne, *ListeServeursUDP);
  EditPortUDP->SetText(PortEnTexte(FParametres.Port));
  BoutonCreer->SetCaption(ALibelleBoutonCreer);
  // Made last, since its reports land on the columns and the list. FRecherche is assigned before
  // the search starts, so a report that arrives during the start already finds it.
  FRecherche = std::make_unique<TRechercheServeurParUDP>(
      FParametres, AInformationApplication.NomEtVersion(4, kOptionNomLibelleGenre),
      ANbPartiesVersion, AProduitsCompatibles, AGenresApplicationCompatibles, *this);
  FRecherche->Demarrer();
}

bool TFicheRechercheServeurParUDP::RechercherServeur(
    TypeParametresRechercheUDPClient& AParametres,
    const TypeParametresRechercheUDPClient& AParametresParDefaut,
    IInformationApplication& AInformationApplication, bool AAvecNomBase, int32_t ANbPartiesVersion,
    const TypeProduitsMorvane& AProduitsCompatibles,
    const TypeGenresApplicationVesk& AGenresApplicationCompatibles, StringView ALibelleBoutonCreer,
    TypeAffichageServeurUDP& AServeur, StringView ATitre, StringView AConsigne) {
  auto* fiche = CreerComposant<TFicheRechercheServeurParUDP>(Application()->GetMainForm());
  // Runs on every way out: picked, cancelled or failed at the start. The settings are copied
  // before the form is destroyed, because GetParametres returns a reference into it.
  struct TLiberation {
    TFicheRechercheServeurParUDP* Fiche;
    TypeParametresRechercheUDPClient& Parametres;
    ~TLiberation() {
      Parametres = Fiche->GetParametres();
      Detruire(Fiche);
    }
  } liberation{fiche, AParametres};
  try {
    fiche->Demarrer(AParametres, AParametresParDefaut, AInformationApplication, AAvecNomBase,
                    ANbPartiesVersion, AProduitsCompatibles, AGenresApplicationCompatibles,
                    ALibelleBoutonCreer, ATitre, AConsigne);
  } catch (const Exception& e) {
    InformationSimple(e.Message(), {});
    return false;
  }
  if (fiche->ShowModal() != mrOk) return false;
  // The pointer leads into the search's list, which goes with the form, so the server is copied
  // into AServeur before the guard runs. If the selection no longer gives a server, the answer is
  // the same as for a cancelled window.
  const TypeAffichageServeurUDP* serveur = fiche->ServeurChoisi();
  if (!serveur) return false;
  AServeur = *serveur;
  return true;
}

// Selected rows count from 1 and the search's ranks from 0: row 3 is rank 2. Widening to int64_t
// before the subtraction makes a row of 0 give -1. The result belongs to the search, so use it at
// once and do not keep it.
const TypeAffichageServeurUDP* TFicheRechercheServeurParUDP::ServeurChoisi() const {
  if (!FRecherche || ListeServeursUDP->GetNombreLignesSelectionnees() != 1) return nullptr;
  return FRecherche->Serveurs().Ligne(int64_t{ListeServeursUDP->GetLigneSelectionnee(1)} - 1);
}

// Answers with a key and not a row number, which would point to another server once the rows move.
// ACle is left untouched when the answer is false.
bool TFicheRechercheServeurParUDP::ServeurSelectionne(TXiServeurSignaleUDP::TypeCle& ACle) {
  const TypeAffichageServeurUDP* serveur = ServeurChoisi();
  if (serveur) ACle = TXiServeurSignaleUDP::Cle(*serveur);
  return serveur != nullptr;
}

void TFicheRechercheServeurParUDP::AfficherNombreServeurs(size_t ANombre) {
  ListeServeursUDP->SetNombreLignes(static_cast<int32_t>(ANombre));
  ListeServeursUDP->AjusterPositions();
  // The cells hold no text of their own, so a repaint is needed even when the count is unchanged
  // but the servers behind the rows differ.
  ListeServeursUDP->GetListe()->Invalidate();
  // The selected row may now stand for another server, or for none, so the button is judged again.
  ListeServeursUDPSurSelection(nullptr);
  EtatEssai("recherche", "recherche " + std::to_string(ANombre) + " serveurs");
}

// ARank counts from 0 and a negative one selects nothing; rank 0 becomes row 1, the reverse of
// ServeurChoisi. The old selection is cleared first because ServeurChoisi accepts exactly one row.
void TFicheRechercheServeurParUDP::Selectionner(int64_t ARang) {
  ListeServeursUDP->ViderSelection();
  if (ARang >= 0) ListeServeursUDP->SelectionnerLigne(static_cast<uint32_t>(ARang + 1));
  ListeServeursUDP->AfficherInfos();
  ListeServeursUDPSurSelection(nullptr);
}

void TFicheRechercheServeurParUDP::SignalerEchec(StringView AMessage) {
  InformationSimple(AMessage, {});
}

// Called by the list and also directly after each change made by the search, so the button follows
// both the user and the refreshes. With no single row selected, the test stops at the null pointer
// and the button is disabled.
void TFicheRechercheServeurParUDP::ListeServeursUDPSurSelection(TObject*) {
  const TypeAffichageServeurUDP* serveur = ServeurChoisi();
  BoutonCreer->SetEnabled(serveur && VersionChoisissable(serveur->VersionCompatible));
}

// The button's state stands for the test of the version, so editing a row cannot pick a server
// that the button would refuse. Setting ModalResult ends ShowModal as a click on the button would.
void TFicheRechercheServeurParUDP::EditerLigne(int32_t) {
  if (BoutonCreer->GetEnabled()) ModalResult = mrOk;
}

void TFicheRechercheServeurParUDP::BoutonParametrageClick(TObject*) {
  // Parametrer writes straight into FParametres, and only on success. If it answers false or
  // raises, the settings stay as they were and the search is not restarted.
  if (!TFicheParametrageRechercheUDP::Parametrer(FParametres, FParametresParDefaut)) return;
  EditPortUDP->SetText(PortEnTexte(FParametres.Port));
  RedemarrerRecherche();
}

// With port 5000 in use, typing 6000 stores it and restarts the search, while 5000 with spaces
// around it restarts nothing. An empty field is not an error: it goes back to the port in use.
void TFicheRechercheServeurParUDP::EditPortUDPExit(TObject*) {
  const String texte(Rogner(EditPortUDP->GetText()));
  if (!texte.empty()) {
    uint16_t port = 0;
    String message;
    if (!ValiderPortTexte(texte, true, {}, -1, port, message)) {
      if (!message.empty()) InformationSimple(message, {});
      if (EditPortUDP->CanFocus()) EditPortUDP->SetFocus();
    } else if (port != FParametres.Port) {
      FParametres.Port = port;
      RedemarrerRecherche();
    }
  }
  // Reached by every branch, so the field ends up showing the port in use. A refused text is
  // therefore replaced even though the focus returns to the field.
  EditPortUDP->SetText(PortEnTexte(FParametres.Port));
}

void TFicheRechercheServeurParUDP::RedemarrerRecherche() {
  // The search does not exist until Demarrer has made it, and the port field can be left before
  // that.
  if (FRecherche) FRecherche->Redemarrer(FParametres);
}

// Looks the column up by its kind among those displayed, since its place depends on which columns
// were created and how they are ordered. The answer is -1 when it is not shown.
int32_t TFicheRechercheServeurParUDP::ColonneGrille(TypeColListeServeursUDP AColonne) const {
  TVeskListe& grille = *ListeServeursUDP->GetListe();
  for (int32_t col = 0; col < grille.GetColCount(); ++col)
    if (auto* colonne =
            dynamic_cast<TInfoColonneListeServeursUDP*>(grille.GetInfoColonneAffichee(col)))
      if (colonne->GetColonne() == AColonne) return col;
  return -1;
}

void TFicheRechercheServeurParUDP::DessinerCellule(TypeColListeServeursUDP AColonne, int32_t ARow,
                                                   TRect& ARect, TListQovDrawState AState) {
  TVeskListe& grille = *ListeServeursUDP->GetListe();
  TProceduresPeinture& peinture = grille.GetProceduresPeinture();
  // Grid rows include the fixed ones at the top: with one fixed row, grid row 1 is rank 0. A row
  // without a server is painted as an empty cell.
  const TypeAffichageServeurUDP* serveur =
      FRecherche ? FRecherche->Serveurs().Ligne(ARow - grille.GetFixedRows()) : nullptr;
  if (!serveur) {
    peinture.FillStdCell(grille, ARect, AState);
    return;
  }
  // A server whose product is not known has its whole line in italics; host, address and port
  // still show their values.
  const bool inconnu = serveur->GenreProduit == TypeProduitMorvane::PKW_NONASSIGNE;
  const TFontStyles style = inconnu ? fsItalic : TFontStyles(0);
  String texte;
  TColor couleur = clNone;
  switch (AColonne) {
    case colNomPoste:
      texte = serveur->Hote;
      break;
    case colAdresseIp:
      texte = serveur->StrAdresseIp;
      break;
    case colPortTcp:
      texte = PortEnTexte(serveur->PortTCP);
      break;
    case colNomBase:
      texte = serveur->NomBase;
      break;
    case colVersion:
      texte = serveur->StrVersion;
      couleur = CouleurVersion(serveur->VersionCompatible);
      break;
  }
  if (inconnu && (AColonne == colNomBase || AColonne == colVersion)) {
    // The text stands for the missing name and version: across both cells when the name's column
    // is shown, in the version's alone otherwise, never over a value.
    TRect rect = ARect;
    const int32_t base = ColonneGrille(colNomBase);
    const int32_t version = ColonneGrille(colVersion);
    if (base >= 0 && version >= 0) {
      // Goes from the left of the first cell to the right of the last: with the columns at 3 and
      // 4, from cell 3's left to cell 4's right. min and max keep this true when the version comes
      // before the name. Both cells draw the same text in the same rectangle, so the order in
      // which they are painted does not matter.
      const TRect gauche = grille.CellRect(std::min(base, version), ARow);
      const TRect droite = grille.CellRect(std::max(base, version), ARow);
      rect = {gauche.Left, ARect.Top, droite.Right, ARect.Bottom};
    }
    peinture.DrawStdCell(
        grille, rect, ChargerChaine(FicheRechercheServeurParUDP_RS_ServeurIndetermine), AState,
        taCenter, style, clNone, bsSolid, taVerticalCenter, kMargeCelluleRechercheUDP);
    return;
  }
  peinture.DrawStdCell(grille, ARect, texte, AState, taLeftJustify, style, couleur, bsSolid,
                       taVerticalCenter, kMargeCelluleRechercheUDP);
}
