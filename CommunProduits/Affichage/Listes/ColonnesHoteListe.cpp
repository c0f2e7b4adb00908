// The host's column operations, forwarded to the grid's three orders of columns.
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"

#include "CommunProduits/Affichage/Listes/PartiesFixesHote.h"

namespace {

// Turns a table index into a rank counted from 1: index 0 gives 1, and a null or absent column
// gives -1.
int32_t Rang(const TTableInfoColonne& ATable, const TAbstractInfoColonne* AColonne) {
  if (!AColonne) return -1;
  const int32_t index = ATable.IndexOf(AColonne);
  return index < 0 ? -1 : index + 1;
}

// Column numbers start at 1, so -1 can stand for no column.
int32_t Numero(const TAbstractInfoColonne* AColonne) { return AColonne ? AColonne->Numero : -1; }

}  // namespace

// Counts every created column, hidden and fixed ones included, since it reads the creation table.
int32_t TKzCustomSkinListe::GetNombreColonnes() const {
  return FVeskListe->GetColonnesCreation().Count();
}

TAbstractInfoColonne* TKzCustomSkinListe::GetInfoColonne(int32_t ANumero) const {
  return FVeskListe->GetColonnesCreation().GetColonneParNumero(ANumero);
}

TAbstractInfoColonne* TKzCustomSkinListe::GetInfoColonneParNom(StringView ANom) const {
  return FVeskListe->GetColonnesCreation().GetColonneParNom(ANom);
}

// An unknown number answers an empty name, the same as an unknown rank in GetNomColonneAffichee.
String TKzCustomSkinListe::GetNomColonne(int32_t ANumero) const {
  const TAbstractInfoColonne* colonne = GetInfoColonne(ANumero);
  return colonne ? colonne->Nom : String();
}

String TKzCustomSkinListe::GetNomColonneAffichee(int32_t ARang) const {
  const TAbstractInfoColonne* colonne = FVeskListe->GetColonnesAffichees().GetColonneParRang(ARang);
  return colonne ? colonne->Nom : String();
}

int32_t TKzCustomSkinListe::GetNumeroColonne(StringView ANom) const {
  return Numero(GetInfoColonneParNom(ANom));
}

// The rank counts shown columns only. With A, B, C created as 1, 2, 3, then C moved first and A
// hidden, the shown order is C, B, so rank 2 answers 2.
int32_t TKzCustomSkinListe::GetNumeroColonneAffichee(int32_t ARang) const {
  return Numero(FVeskListe->GetColonnesAffichees().GetColonneParRang(ARang));
}

// The rank counts hidden columns too. In the order C, A, B with A hidden, rank 2 answers 1, the
// number of A.
int32_t TKzCustomSkinListe::GetNumeroColonneOrdre(int32_t ARang) const {
  return Numero(FVeskListe->GetColonnesOrdonnees().GetColonneParRang(ARang));
}

// A hidden column answers -1 here, though GetRangOrdreColonne still gives its place in the
// position order.
int32_t TKzCustomSkinListe::GetRangAffichageColonne(int32_t ANumero) const {
  return Rang(FVeskListe->GetColonnesAffichees(), GetInfoColonne(ANumero));
}

int32_t TKzCustomSkinListe::GetRangOrdreColonne(int32_t ANumero) const {
  return Rang(FVeskListe->GetColonnesOrdonnees(), GetInfoColonne(ANumero));
}

int32_t TKzCustomSkinListe::GetRangOrdreColonneParNom(StringView ANom) const {
  return Rang(FVeskListe->GetColonnesOrdonnees(), GetInfoColonneParNom(ANom));
}

// Reads the shown table, not the Affichee flag, so it answers what AppliquerColonnes last built.
bool TKzCustomSkinListe::EstColonneVisible(StringView ANom) const {
  return Rang(FVeskListe->GetColonnesAffichees(), GetInfoColonneParNom(ANom)) > 0;
}

bool TKzCustomSkinListe::EstColonneNumeroVisible(int32_t ANumero) const {
  return GetRangAffichageColonne(ANumero) > 0;
}

// An unknown name changes nothing, and the grid's false answer is dropped.
void TKzCustomSkinListe::SetColonneVisible(StringView ANom, bool AVisible) {
  FVeskListe->SetColonneVisibleParNom(ANom, AVisible);
}

// A name or number no column has answers a grid column's width: column 0's, column ANumero - 1's.
int32_t TKzCustomSkinListe::GetLargeurColonne(StringView ANom) const {
  const TAbstractInfoColonne* colonne = GetInfoColonneParNom(ANom);
  return colonne ? colonne->Largeur : FVeskListe->GetColWidths(0);
}

int32_t TKzCustomSkinListe::GetLargeurColonneNumero(int32_t ANumero) const {
  const TAbstractInfoColonne* colonne = GetInfoColonne(ANumero);
  return colonne ? colonne->Largeur : FVeskListe->GetColWidths(ANumero - 1);
}

void TKzCustomSkinListe::SetLargeurColonne(StringView ANom, int32_t ALargeur) {
  // An unknown name becomes number -1, which matches no column, so the call ends without effect.
  SetLargeurColonneNumero(GetNumeroColonne(ANom), ALargeur);
}

void TKzCustomSkinListe::SetLargeurColonneNumero(int32_t ANumero, int32_t ALargeur) {
  TAbstractInfoColonne* colonne = GetInfoColonne(ANumero);
  if (!colonne) return;
  // Kept even when the column is hidden; AppliquerColonnes reads it when the column is next shown.
  colonne->Largeur = ALargeur;
  // The displayed columns are the grid's columns, in their order.
  const int32_t rang = Rang(FVeskListe->GetColonnesAffichees(), colonne);
  // Rank 3 is grid column 2. The check against the column count covers a shown table that is
  // longer than the grid.
  if (rang > 0 && rang <= GetColCount()) FVeskListe->SetColWidths(rang - 1, ALargeur);
}

// APosition counts from 1; zero or less is ignored by the grid, and a value past the end means
// last.
void TKzCustomSkinListe::DeplacerColonne(StringView ANom, int32_t APosition) {
  if (TAbstractInfoColonne* colonne = GetInfoColonneParNom(ANom))
    FVeskListe->DeplacerColonne(colonne, APosition);
}

// The grid takes ownership of AColonne, and a column that already bears its name is deleted.
void TKzCustomSkinListe::AjouterColonne(TAbstractInfoColonne* AColonne) {
  FVeskListe->AjouterColonne(AColonne);
}

void TKzCustomSkinListe::ViderColonnes() {
  // The right-hand fixed columns are dropped before the grid deletes the column objects.
  FFixedRightCols.clear();
  FVeskListe->ViderColonnes();
}
