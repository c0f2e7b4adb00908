/*
 * Holds the grid's dimensions and the rules on what may be done with its cells. New counts pass
 * through ChangeSize, which resizes the size lists, corrects the scroll position and, on request,
 * restores the selection. New widths and heights pass through Signaler, which applies them at once
 * or, between DebutModifColonnes and FinModifColonnes, records them for the release. An empty size
 * list means the default size everywhere; in a filled one, entry 0 is not a size and column or row
 * n sits at n + 1. The host receives the notifications and has the last word on creating,
 * modifying, deleting and moving.
 */
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/ObjetsGraphiques.h"
#include "CommunProduits/Xi/RangsIndex.h"

TVeskListe::TVeskListe(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner),
      FixedColor(GetCouleurFond()),
      FCouleurFixe(GetCouleurFond()),
      FCouleurLignes(GetCouleurTrait()),
      FCouleurLignesFixes(GetCouleurTrait()),
      JeuCouleurs(JeuxCouleursPredefinis().front()) {
  SetColor(GetCouleurFond());
  FCouleurCreation = JeuCouleurs.GetCouleur(fcClaire);
  FCouleurTitre = JeuCouleurs.GetCouleur(fcMoyen);
  // The starting size holds all the cells at their default width and height, line thickness not
  // counted.
  SetBounds(GetLeft(), GetTop(), FColCount * FDefaultColWidth, FRowCount * FDefaultRowHeight);
  ReinitialiserTopLeft();
}

// The columns go with the grid, without the re-layout their removal would ask.
TVeskListe::~TVeskListe() {
  FColonnesAffichees.Clear();
  FColonnesOrdonnees.Clear();
  FColonnesCreation.Clear();
}

void TVeskListe::AvantDestruction() {
  // The grid's own helpers are released before the inherited step, while the rest of the object is
  // still in place.
  LibererInterfaceur();
  ViderControles();
  LibererListeDeroulanteCombos();
  TImplemente::AvantDestruction();
}

// A negative count becomes 1, but 0 is accepted and removes the fixed columns too. Otherwise at
// least one column stays unfixed: 3 columns with 5 fixed leave 2 fixed.
void TVeskListe::SetColCount(int32_t AValeur) {
  if (AValeur == FColCount) return;
  if (AValeur < 0) AValeur = 1;
  if (AValeur == 0)
    FFixedCols = 0;
  else if (FFixedCols >= AValeur)
    FFixedCols = AValeur - 1;
  ChangeSize(AValeur, FRowCount, true);
}

// Unlike columns, rows never go down to 0, and all of them may be fixed: 2 rows with 3 fixed leave
// 2 fixed.
void TVeskListe::SetRowCount(int32_t AValeur) {
  if (AValeur == FRowCount) return;
  if (AValeur <= 0) AValeur = 1;
  if (AValeur < FFixedRows) FFixedRows = AValeur;
  ChangeSize(FColCount, AValeur, true);
}

void TVeskListe::SetFixedCols(int32_t AValeur) {
  AValeur = std::max(AValeur, 0);
  // The count grows first, so that it is never below the number of fixed columns.
  if (FColCount < AValeur) ChangeSize(AValeur, FRowCount);
  FFixedCols = AValeur;
  // The scroll position may not lie inside the fixed part, whose size has just changed.
  ReinitialiserTopLeft();
  Invalidate();
}

void TVeskListe::SetFixedRows(int32_t AValeur) {
  AValeur = std::max(AValeur, 0);
  if (FRowCount < AValeur) ChangeSize(FColCount, AValeur);
  FFixedRows = AValeur;
  ReinitialiserTopLeft();
  Invalidate();
}

void TVeskListe::SetDefaultColWidth(int32_t AValeur) {
  FDefaultColWidth = std::max(AValeur, FDefaultMinColWidth);
  // Emptying the list drops the widths set one by one, so each column returns to the default.
  TEtendues().swap(FColWidths);
  Signaler(kMajLargeurs, &TVeskListe::AppliquerLargeursColonnes);
  Invalidate();
}

void TVeskListe::SetDefaultRowHeight(int32_t AValeur) {
  // Heights have no lower bound here, unlike widths.
  FDefaultRowHeight = AValeur;
  TEtendues().swap(FRowHeights);
  Signaler(kMajHauteurs, &TVeskListe::RowHeightsChanged);
  Invalidate();
}

// A higher minimum widens what is too narrow, and a lower one shrinks nothing: with 40, widths of
// 30 and 60 become 40 and 60.
void TVeskListe::SetDefaultMinColWidth(int32_t AValeur) {
  FDefaultMinColWidth = AValeur;
  if (FColWidths.empty()) MettreAJourExtents(FColWidths, FColCount, FDefaultColWidth);
  FDefaultColWidth = std::max(FDefaultColWidth, AValeur);
  // Starts at 1 because entry 0 is not a width.
  for (size_t i = 1; i < FColWidths.size(); ++i) FColWidths[i] = std::max(FColWidths[i], AValeur);
  Signaler(kMajLargeurs, &TVeskListe::AppliquerLargeursColonnes);
  Invalidate();
}

// An index out of range gives the default width, whereas SetColWidths throws for it.
int32_t TVeskListe::GetColWidths(int32_t ACol) const {
  if (ACol < 0 || ACol >= FColCount || ACol >= NombreExtents(FColWidths)) return FDefaultColWidth;
  return FColWidths[ACol + 1];
}

void TVeskListe::SetColWidths(int32_t ACol, int32_t AValeur) {
  if (ACol < 0 || ACol >= FColCount) throw EInvalidListOperation(u"Indice de grille hors limites");
  // The first width set on its own fills the list with the default, so the other columns keep
  // theirs.
  if (FColWidths.empty()) MettreAJourExtents(FColWidths, FColCount, FDefaultColWidth);
  FColWidths[ACol + 1] = std::max(AValeur, FDefaultMinColWidth);
  Signaler(kMajLargeurs, &TVeskListe::AppliquerLargeursColonnes);
  Invalidate();
}

int32_t TVeskListe::GetRowHeights(int32_t ARow) const {
  if (ARow < 0 || ARow >= FRowCount || ARow >= NombreExtents(FRowHeights)) return FDefaultRowHeight;
  return FRowHeights[ARow + 1];
}

void TVeskListe::SetRowHeights(int32_t ARow, int32_t AValeur) {
  if (ARow < 0 || ARow >= FRowCount) throw EInvalidListOperation(u"Indice de grille hors limites");
  if (FRowHeights.empty()) MettreAJourExtents(FRowHeights, FRowCount, FDefaultRowHeight);
  // Stored as given, without the minimum that widths have.
  FRowHeights[ARow + 1] = AValeur;
  Signaler(kMajHauteurs, &TVeskListe::RowHeightsChanged);
  Invalidate();
}

void TVeskListe::SetListLineWidth(int32_t AValeur) {
  FListLineWidth = std::max(AValeur, 0);
  Invalidate();
}

// Turning goCellSelect on empties the row selection, and turning it off empties the cell
// selection. This is done while FOptions still holds the old mode.
void TVeskListe::SetOptions(TListOptions AValeur) {
  const bool cellules = AValeur.Contient(goCellSelect);
  if (cellules != FOptions.Contient(goCellSelect)) {
    // One selection mode at a time.
    if (cellules)
      SetSelection({});
    else
      FCellulesSelection.clear();
  }
  FOptions = AValeur;
  Invalidate();
}

void TVeskListe::SetQovOptions(TQovOptions AValeur) {
  // SansSelection wins over AvecMultiSelec when both are asked for.
  if (AValeur.Contient(SansSelection)) AValeur.Exclure(AvecMultiSelec);
  FQovOptions = AValeur;
  // The creation row is the last fixed row.
  if (AValeur.Contient(AvecCreation) && FFixedRows == 0) SetFixedRows(1);
  Invalidate();
}

// A cell outside the grid is ignored rather than brought back to the edge.
void TVeskListe::SetCelluleCourante(TListCoord ACellule) {
  if (ACellule.X < 0 || ACellule.Y < 0 || ACellule.X >= FColCount || ACellule.Y >= FRowCount)
    return;
  FCelluleCourante = ACellule;
}

// The height on screen. 0 means hidden by the search, which spares fixed rows; LigneSelectionnable
// relies on that. Otherwise the zoom applies, rounded to nearest: 21 at 1.5 gives 32.
int32_t TVeskListe::GetHauteurLigne(int32_t ARow) const {
  if (ARow >= FFixedRows && FListeHote->RechercheAffichee() &&
      FListeHote->LigneMasqueeParRecherche(ARow))
    return 0;
  return static_cast<int32_t>(std::lround(HauteurTitre(ARow) * FRatioZoomV));
}

// Serves all rows, but measured heights go to title rows alone, that is the fixed rows less the
// creation row: with 3 fixed rows including it, rows 0 and 1 are titles.
int32_t TVeskListe::HauteurTitre(int32_t ARow) const {
  const int32_t titres = FFixedRows - (FQovOptions.Contient(AvecCreation) ? 1 : 0);
  // Until the host has measured its titles they keep the grid's heights.
  if (ARow >= titres || FHauteursTitres[0] <= 0 || FListeHote->HauteursTitresInterdites())
    return GetRowHeights(ARow);
  // A title row sized on its own keeps its size, and so do the others.
  for (int32_t ligne = 0; ligne < titres; ++ligne)
    if (GetRowHeights(ligne) != FDefaultRowHeight) return GetRowHeights(ARow);
  if (titres == 1) return FHauteursTitres[0];
  // With column groups the order is reversed: row 0 takes the second measure and row 1 the first.
  if (titres == 2 && !FGroupesColonnes.empty()) return FHauteursTitres[ARow == 0 ? 1 : 0];
  // In the remaining layouts a sort gives the first measure to the last title row; the others keep
  // their own height.
  if (FListeHote->NombreTris() > 0 && ARow == titres - 1) return FHauteursTitres[0];
  return GetRowHeights(ARow);
}

// A first height of 0 or less counts as not measured and leaves the grid's heights in force.
void TVeskListe::SetHauteursTitres(int32_t APremiere, int32_t ASeconde) {
  FHauteursTitres[0] = APremiere;
  FHauteursTitres[1] = ASeconde;
  Signaler(kMajHauteurs, &TVeskListe::RowHeightsChanged);
  Invalidate();
}

void TVeskListe::SetGroupesColonnes(std::vector<TGroupeColonne> AGroupes) {
  FGroupesColonnes = std::move(AGroupes);
  Signaler(kMajHauteurs, &TVeskListe::RowHeightsChanged);
  Invalidate();
}

// Sets both counts together. If a step inside the try fails, the counts and size lists go back to
// their former values and the exception goes on.
void TVeskListe::ChangeSize(int32_t ANewColCount, int32_t ANewRowCount, bool AReselect) {
  const int32_t ancienColCount = FColCount;
  const int32_t ancienRowCount = FRowCount;
  FColCount = ANewColCount;
  FRowCount = ANewRowCount;
  FFixedCols = std::min(FFixedCols, FColCount);
  // The host is told when FRowCount already has its new value, but before the fixed rows are cut
  // down to it.
  if (FRowCount != ancienRowCount) AvantChangementNombreLignes();
  FFixedRows = std::min(FFixedRows, FRowCount);
  try {
    // An empty list stays empty, as the default already covers the new columns.
    if (!FColWidths.empty()) MettreAJourExtents(FColWidths, FColCount, FDefaultColWidth);
    if (!FRowHeights.empty()) MettreAJourExtents(FRowHeights, FRowCount, FDefaultRowHeight);
    Invalidate();
    // Needs the resized lists, since the scroll limit is worked out from the sizes.
    AjusterTopLeft();
    if (FRowCount != ancienRowCount) ApresChangementNombreLignes();
    // Comes after the host has dealt with the new row count, as the ranks are read from the
    // display order.
    if (AReselect) Reselectionner();
  } catch (...) {
    FColCount = ancienColCount;
    FRowCount = ancienRowCount;
    if (!FColWidths.empty()) MettreAJourExtents(FColWidths, FColCount, FDefaultColWidth);
    if (!FRowHeights.empty()) MettreAJourExtents(FRowHeights, FRowCount, FDefaultRowHeight);
    throw;
  }
  Invalidate();
}

// Finds the selected articles again by identity, since their rows may have changed. Without a
// display order the selection ends up empty.
void TVeskListe::Reselectionner() {
  std::vector<uint32_t> rangs;
  TIndexComparaison_* ordre = FInterfaceur ? FInterfaceur->GetOrdreAffichage() : nullptr;
  if (ordre) {
    const int32_t dernier = FRowCount - FFixedRows;
    for (const auto& [ligne, article] : FArticlesSelection) {
      const int32_t rang = RangIndexDuNumero(*ordre, article);
      // Ranks start at 1 and count data rows: 12 rows with 2 fixed accept 1 to 10. Articles ranked
      // outside that are dropped.
      if (rang >= 1 && rang <= dernier) rangs.push_back(static_cast<uint32_t>(rang));
    }
  }
  SetSelection(rangs);
}

void TVeskListe::AjusterTopLeft() {
  // The inner max keeps the upper bound at 0 when there are no columns; std::clamp requires bounds
  // in order.
  FCelluleCourante.X = std::clamp(FCelluleCourante.X, 0, std::max(FColCount - 1, 0));
  FCelluleCourante.Y = std::clamp(FCelluleCourante.Y, 0, std::max(FRowCount - 1, 0));
  TListQovDrawInfo info;
  CalcDrawInfo(info);
  const TListCoord max = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, info);
  const TListCoord ancien = FTopLeft;
  // The fixed part has priority over the scroll limit: with 2 fixed columns, a limit of 1 still
  // gives 2, while a position of 80 with a limit of 40 gives 40.
  FTopLeft.X = std::max(std::min(FTopLeft.X, max.X), FFixedCols);
  FTopLeft.Y = std::max(std::min(FTopLeft.Y, max.Y), FFixedRows);
  if (FTopLeft != ancien) TopLeftMoved(ancien);
}

// Under the lock, repeated changes of one kind set the same bit and are applied once at the
// release.
void TVeskListe::Signaler(uint8_t AChangement, void (TVeskListe::*AAppliquer)()) {
  if (FVerrouMiseAJour)
    FChangementsEnAttente |= AChangement;
  else
    (this->*AAppliquer)();
}

// The lock does not count its callers: a second call changes nothing, and the first
// FinModifColonnes releases it.
void TVeskListe::DebutModifColonnes() {
  if (FVerrouMiseAJour) return;
  FVerrouMiseAJour = true;
  FChangementsEnAttente = 0;
}

void TVeskListe::FinModifColonnes() {
  const uint8_t changements = FChangementsEnAttente;
  FChangementsEnAttente = 0;
  if (!FVerrouMiseAJour) return;
  // Lifted before the changes are applied, otherwise their repaint requests would be dropped and
  // new changes merely recorded.
  FVerrouMiseAJour = false;
  if (changements & kMajLargeurs) AppliquerLargeursColonnes();
  if (changements & kMajHauteurs) RowHeightsChanged();
  if (changements & kMajColonnes) AppliquerColonnes();
  Invalidate();
}

// Requests made under the lock are dropped; FinModifColonnes makes one for them all.
void TVeskListe::Invalidate() {
  if (!FVerrouMiseAJour) TCustomControl::Invalidate();
}

// Scales by AM / AD under the update lock, so the host hears of the new sizes once. MulDiv rounds
// to nearest: 17 at 144 / 96 gives 26.
void TVeskListe::ChangeScale(int32_t AM, int32_t AD) {
  // Inside a caller's lock the changes stay recorded for its release.
  const bool verrouAppelant = FVerrouMiseAJour;
  DebutModifColonnes();
  // The form takes its new dpi after its controls are scaled.
  FDpiEnChangement = MulDiv(GetDPI(), AM, AD);
  try {
    TCustomControl::ChangeScale(AM, AD);
    // With goRowSizing, row heights, measured titles and the cell margin all keep their values.
    if (!FOptions.Contient(goRowSizing)) {
      for (size_t i = 1; i < FRowHeights.size(); ++i)
        FRowHeights[i] = MulDiv(FRowHeights[i], AM, AD);
      FDefaultRowHeight = MulDiv(FDefaultRowHeight, AM, AD);
      for (int32_t& hauteur : FHauteursTitres) hauteur = MulDiv(hauteur, AM, AD);
      FMargeCellule = MulDiv(FMargeCellule, AM, AD);
      FChangementsEnAttente |= kMajHauteurs;
    }
    if (FOptions.Contient(goColSizing)) {
      // A width the user chose and saved stays as it is.
      for (int32_t i = 0; i < FColonnesAffichees.Count() && i < FColCount; ++i) {
        TAbstractInfoColonne* colonne = FColonnesAffichees[i];
        if (colonne->GetLargeurLuePersistance()) continue;
        colonne->Largeur = colonne->GetLargeurDefaultAuDPI();
        SetColWidths(i, colonne->Largeur);
      }
    } else {
      for (size_t i = 1; i < FColWidths.size(); ++i) FColWidths[i] = MulDiv(FColWidths[i], AM, AD);
      FDefaultColWidth = MulDiv(FDefaultColWidth, AM, AD);
      FChangementsEnAttente |= kMajLargeurs;
    }
    FMisALEchelle = true;
  } catch (...) {
    // Back to 0, or GetDPI would go on giving the value of the failed change.
    FDpiEnChangement = 0;
    if (!verrouAppelant) FinModifColonnes();
    throw;
  }
  FDpiEnChangement = 0;
  if (!verrouAppelant) FinModifColonnes();
}

int32_t TVeskListe::GetDPI() const {
  // 0 means that no scaling is under way.
  return FDpiEnChangement ? FDpiEnChangement : PPIControle(this);
}

bool TVeskListe::AvecEditionOuCreation() const {
  return FQovOptions.Contient(AvecCreation) || FQovOptions.Contient(AvecModification);
}

bool TVeskListe::EstLigneCreation(TListCoord ACell) const {
  return FQovOptions.Contient(AvecCreation) && ACell.Y == FFixedRows - 1;
}

// No creation while the search is shown, even if the host would allow it.
bool TVeskListe::RequeteCreation(TListCoord ACell) {
  if (!EstLigneCreation(ACell) || FListeHote->RechercheAffichee()) return false;
  return FListeHote->SurRequeteCreation(ACell);
}

bool TVeskListe::RequeteModification(TListCoord ACell) {
  return FQovOptions.Contient(AvecModification) && FListeHote->SurRequeteModification(ACell);
}

// Data rows alone can be deleted. A cell in a fixed column counts if AvecSelectionFixedCol is set,
// whereas RequeteDeplacement refuses it in any case.
bool TVeskListe::RequeteSuppression(TListCoord ACell) {
  if (!FQovOptions.Contient(AvecSuppression) || ACell.Y < FFixedRows) return false;
  if (ACell.X < FFixedCols && !FQovOptions.Contient(AvecSelectionFixedCol)) return false;
  return FListeHote->SurRequeteSuppression(ACell);
}

bool TVeskListe::RequeteDeplacement(TListCoord ACell) {
  if (!FQovOptions.Contient(AvecDragDrop) || ACell.Y < FFixedRows || ACell.X < FFixedCols)
    return false;
  return FListeHote->SurRequeteDeplacement(ACell);
}

bool TVeskListe::LigneSelectionnable(TListCoord ACell, bool AHorsColonnesFixes) const {
  const bool dansGrille = ACell.Y >= 0 && ACell.Y < FRowCount;
  // When the host declares all rows selectable, a visible row passes even if it is fixed or
  // SansSelection is set.
  if (dansGrille && FListeHote->ToutesLignesSelectionnables() && GetHauteurLigne(ACell.Y) > 0)
    return true;
  if (FQovOptions.Contient(SansSelection) || ACell.Y < FFixedRows || !dansGrille) return false;
  if (GetHauteurLigne(ACell.Y) == 0) return false;
  return !(AHorsColonnesFixes && ACell.X < FFixedCols &&
           !FQovOptions.Contient(AvecSelectionFixedCol));
}

// Tries the rows below in the same column and changes ACell on success alone. A row of -1 starts
// the search at row 0.
bool TVeskListe::SelectionnerLigneSuivante(TListCoord& ACell) {
  for (int32_t ligne = std::max(ACell.Y + 1, 0); ligne < FRowCount; ++ligne) {
    if (PeutSelectionner({ACell.X, ligne}, false)) {
      ACell.Y = ligne;
      return true;
    }
  }
  return false;
}

bool TVeskListe::SelectionnerLignePrecedente(TListCoord& ACell) {
  // A row beyond the end starts from the last one: with 10 rows, 500 starts at 9. The search stops
  // above the fixed rows.
  for (int32_t ligne = std::min(ACell.Y - 1, FRowCount - 1); ligne >= FFixedRows; --ligne) {
    if (PeutSelectionner({ACell.X, ligne}, false)) {
      ACell.Y = ligne;
      return true;
    }
  }
  return false;
}

void TVeskListe::RowHeightsChanged() { FListeHote->RowHeightsChanged(); }

void TVeskListe::TopLeftChanged(TListCoord AOld, TListCoord ANew) {
  FListeHote->TopLeftChanged(AOld, ANew);
}

void TVeskListe::MettreAJourAscenseurs() { FListeHote->MettreAJourAscenseurs(); }

void TVeskListe::AvantChangementNombreLignes() { FListeHote->AvantChangementNombreLignes(); }

void TVeskListe::ApresChangementNombreLignes() {
  FListeHote->ApresChangementNombreLignes();
  // The host deals with the new count first; a selection kept by reference is then reapplied to
  // the rows.
  if (FInterfaceur && FInterfaceur->AvecSelectionParReference())
    FInterfaceur->ReappliquerSelection();
}
