// The grid's column objects: the creation-order table owns them, the position-order table lists
// them all, the shown table gives grid column i as entry i.
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include <algorithm>

void TVeskListe::AjouterColonne(TAbstractInfoColonne* AColonne) {
  // A name already in the grid means replacement: the old column's number and place in each table
  // pass to the new one.
  if (TAbstractInfoColonne* homonyme = FColonnesCreation.GetColonneParNom(AColonne->Nom)) {
    RemplacerColonne(homonyme, AColonne);
    return;
  }
  FColonnesCreation.Add(AColonne);
  // Numbers count from 1: Count() is read after Add, so the first column gets 1.
  AColonne->Numero = FColonnesCreation.Count();
  FOrdreCreation.push_back(AColonne->Numero);
  // Must precede the default width, which is measured on this grid's canvas and at its dpi.
  AColonne->QOVStringList = this;
  if (!AColonne->GetLargeurLuePersistance()) AColonne->Largeur = AColonne->GetLargeurDefaultAuDPI();
  FColonnesOrdonnees.Add(AColonne);
  Signaler(kMajColonnes, &TVeskListe::AppliquerColonnes);
}

void TVeskListe::RemplacerColonne(TAbstractInfoColonne* AAncienne,
                                  TAbstractInfoColonne* ANouvelle) {
  // The number is kept, so FOrdreCreation, which lists numbers, needs no change.
  ANouvelle->Numero = AAncienne->Numero;
  ANouvelle->QOVStringList = this;
  ANouvelle->Affichee = AAncienne->Affichee;
  if (!ANouvelle->GetLargeurLuePersistance()) ANouvelle->Largeur = ANouvelle->GetLargeurDefaultAuDPI();
  FColonnesCreation.Remplacer(AAncienne, ANouvelle);
  FColonnesOrdonnees.Remplacer(AAncienne, ANouvelle);
  FColonnesAffichees.Remplacer(AAncienne, ANouvelle);
  // The title buttons go back to the grid while the column still exists and no table refers to it
  // any more.
  AAncienne->LibererObjetsColonne();
  delete AAncienne;
  Signaler(kMajColonnes, &TVeskListe::AppliquerColonnes);
}

void TVeskListe::ViderColonnes() {
  for (TAbstractInfoColonne* colonne : FColonnesCreation) colonne->LibererObjetsColonne();
  // The two tables that own nothing are emptied first; clearing the creation table deletes the
  // columns they point to.
  FColonnesAffichees.Clear();
  FColonnesOrdonnees.Clear();
  FColonnesCreation.Clear();
  FOrdreCreation.clear();
  Signaler(kMajColonnes, &TVeskListe::AppliquerColonnes);
}

void TVeskListe::SetColonneVisible(int32_t ANumero, bool AVisible) {
  TAbstractInfoColonne* colonne = FColonnesCreation.GetColonneParNumero(ANumero);
  if (!colonne || colonne->Affichee == AVisible) return;
  // Showing needs Autorisee; hiding is refused for a column marked ToujoursVisible.
  if (AVisible ? !colonne->Autorisee : colonne->ToujoursVisible) return;
  colonne->Affichee = AVisible;
  if (AVisible) MasquerColonnesInterdites();
  Signaler(kMajColonnes, &TVeskListe::AppliquerColonnes);
}

// Catches columns that lost Autorisee while still marked as shown, as when SetFixed meets a
// ToujoursVisible column and its hiding is refused.
void TVeskListe::MasquerColonnesInterdites() {
  for (TAbstractInfoColonne* colonne : FColonnesOrdonnees)
    if (!colonne->Autorisee) colonne->Affichee = false;
}

// True means only that the name exists; SetColonneVisible may still refuse or find nothing to
// change.
bool TVeskListe::SetColonneVisibleParNom(StringView ANom, bool AVisible) {
  TAbstractInfoColonne* colonne = FColonnesCreation.GetColonneParNom(ANom);
  if (!colonne) return false;
  SetColonneVisible(colonne->Numero, AVisible);
  return true;
}

void TVeskListe::DeplacerColonne(TAbstractInfoColonne* AColonne, int32_t APosition) {
  const int32_t index = FColonnesOrdonnees.IndexOf(AColonne);
  if (APosition <= 0 || index < 0) return;
  // Positions count from 1 and are capped at the end: with 5 columns, position 9 gives min(8, 4),
  // the last index.
  const int32_t cible = std::min(APosition - 1, FColonnesOrdonnees.Count() - 1);
  if (index != cible) FColonnesOrdonnees.Move(index, cible);
  MasquerColonnesInterdites();
  Signaler(kMajColonnes, &TVeskListe::AppliquerColonnes);
}

// Rebuilds the shown table from the position order, then fits the grid's column count and widths
// to it. Fixed columns are left out even when marked as shown.
void TVeskListe::AppliquerColonnes() {
  FColonnesAffichees.Clear();
  for (TAbstractInfoColonne* colonne : FColonnesOrdonnees)
    if (colonne->Affichee && !colonne->GetFixed()) FColonnesAffichees.Add(colonne);
  const int32_t nombre = FColonnesAffichees.Count();
  if (nombre != FColCount) {
    // Lowered before the resize so that the fixed columns never outnumber the new columns.
    if (FFixedCols > nombre) FFixedCols = nombre;
    ChangeSize(nombre, FRowCount);
  }
  TEtendues largeurs;
  // Column i's width goes to entry i + 1. With a minimum of 20, columns of 80 and 5 give entries
  // 80 and 20, while the column object keeps its 5.
  MettreAJourExtents(largeurs, nombre, FDefaultColWidth);
  for (int32_t i = 0; i < nombre; ++i)
    largeurs[i + 1] = std::max(FColonnesAffichees[i]->Largeur, FDefaultMinColWidth);
  FColWidths.swap(largeurs);
  AppliquerLignesGroupes();
  ReinitialiserTopLeft();
  Invalidate();
}

// The opposite direction to AppliquerColonnes: the grid's widths are copied back to the column
// objects, then the host is told. Both counts bound the loop, as the shown table and the grid may
// differ in size.
void TVeskListe::AppliquerLargeursColonnes() {
  for (int32_t i = 0; i < FColonnesAffichees.Count() && i < FColCount; ++i)
    FColonnesAffichees[i]->Largeur = GetColWidths(i);
  FListeHote->ColWidthsChanged();
}
