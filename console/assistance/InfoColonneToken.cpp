/*
 * Describes the columns of the access list and links the list to its table. A fixed array gives
 * the name, width and title of a column, and the constructor passes them to the list. Afterwards
 * the list asks GetInfosCell what to draw, and a click in the check column goes through
 * AppliquerProcedureEditionInfosCell to the form, which changes the table and refreshes the list.
 */
#include "console/assistance/InfoColonneToken.h"

#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "console/assistance/FicheListeTokenSAV.h"

KZ_CHAINE_RESSOURCE(InfoColonneToken, Genre, u"Genre");
KZ_CHAINE_RESSOURCE(InfoColonneToken, Nom, u"Nom");
KZ_CHAINE_RESSOURCE(InfoColonneToken, Prenom, u"Prenom");
KZ_CHAINE_RESSOURCE(InfoColonneToken, Nature, u"Nature");
KZ_CHAINE_RESSOURCE(InfoColonneToken, Validite, u"Validite");

namespace {

struct TypeDefinitionColonneToken {
  // Identifies the column in the list's sorts as well, so two columns must not share a name.
  const char16_t* Nom;
  int32_t Largeur;
  const TChaineRessource* Titre;  // null: the check glyph instead
};

// The column's value is the index in the array: the entries must follow the order of
// TypeColonneListeTokenSAV, and a new column needs its entry at the same rank.
const TypeDefinitionColonneToken& DefinitionColonneToken(TypeColonneListeTokenSAV ACol) {
  static const TypeDefinitionColonneToken kDefinitions[kNombreColonnesTokenSAV] = {
      {u"colCoche", 20, nullptr},
      {u"colGenre", 125, &InfoColonneToken_RS_Genre},
      {u"colNom", 125, &InfoColonneToken_RS_Nom},
      {u"colPrenom", 125, &InfoColonneToken_RS_Prenom},
      {u"colNature", 125, &InfoColonneToken_RS_Nature},
      {u"colValidite", 125, &InfoColonneToken_RS_Validite},
  };
  return kDefinitions[ACol];
}

}  // namespace

String NomColonneToken(TypeColonneListeTokenSAV ACol) { return DefinitionColonneToken(ACol).Nom; }

TInfoColonneToken::TInfoColonneToken(TypeColonneListeTokenSAV ACol, TTableAffTokenSAV& ATableAff,
                                     TFicheListeTokenSAV& AFiche, TKzSkinListe& AListe)
    : FCol(ACol), FTableAff(ATableAff), FFiche(AFiche) {
  const TypeDefinitionColonneToken& definition = DefinitionColonneToken(ACol);
  const String titre = definition.Titre ? ChargerChaine(*definition.Titre) : String();
  CreateTitre(AListe, {}, definition.Nom, u"", titre, definition.Largeur, u"", false, nullptr);
  // After the defaults that CreateTitre sets.
  SetEditable(ACol == colCoche);
  // A column without a title text, here colCoche, gets the check glyph as its heading.
  if (!definition.Titre) {
    ParametrerPlimFontTitre(TypeInfoChar::CreateBasic(C_icon_check, clNone, efsNormal, rNormal),
                            ptpCenterPicLeftTxt);
    ChaineTypeCol.CreateStd(u"CO", taLeftJustify, u"");
  }
}

bool TInfoColonneToken::GetInfosCell(uint32_t ANumero, TListQovDrawState&,
                                     TypeInfosCell& AInfosCell) {
  const TypeTokenSAV* ligne = FTableAff.Contenu(ANumero);
  // A number the table has no row for draws nothing, instead of reading through a null pointer.
  if (!ligne) return false;
  switch (FCol) {
    case colCoche:
      AInfosCell.CreateCoche(ligne->Coche ? csCocheVerteAvecCadre : csCocheVideAvecCadre, false);
      break;
    case colGenre:
      AInfosCell.CreateStd(ligne->GenreRessource, taLeftJustify, u"");
      break;
    case colNom:
      AInfosCell.CreateStd(ligne->Nom, taLeftJustify, u"");
      break;
    case colPrenom:
      AInfosCell.CreateStd(ligne->Prenom, taLeftJustify, u"");
      break;
    case colNature:
      AInfosCell.CreateStd(ligne->Droits, taLeftJustify, u"");
      break;
    case colValidite:
      AInfosCell.CreateDate(ligne->DateFinValidite.Valeur, dfAnnee4Digits, 0);
      break;
  }
  return true;
}

// The check box answers to a plain click; the other columns offer no editing.
TypeActionEdition TInfoColonneToken::GetActionEdition(uint32_t, int32_t) {
  return FCol == colCoche ? aeClick : aeAucune;
}

bool TInfoColonneToken::AppliquerProcedureEditionInfosCell(uint32_t ANumero, const TypeInfosCell&,
                                                           TypeToucheDeValidation&,
                                                           bool& AContinuer) {
  if (FCol != colCoche) return false;
  // The toggle is complete in itself, so the edition does not go on. The form refreshes the whole
  // list, because the new check can also move the row.
  AContinuer = false;
  FFiche.BasculerCoche(ANumero);
  return true;
}
