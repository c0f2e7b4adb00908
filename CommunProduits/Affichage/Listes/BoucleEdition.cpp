// The in-place editing loop: a cell is edited, then the key that ended the edit leads to the next
// editable cell; and the context menu over the selection.
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include <algorithm>
#include <cstdlib>

#include "CommunProduits/Affichage/Listes/GardeLiberation.h"
#include "CommunProduits/Affichage/Plateforme/MenusSurgissants.h"

namespace {

// Turns the key that ended an edit into a column and row step. With ANouvelleLigne only Return and
// forward Tab move, one column to the right. Other keys then give {0, 0}, a step that
// ProchaineCelluleEdition refuses, which ends the loop.
TPoint DeplacementParDefaut(TypeToucheDeValidation AFin, bool ANouvelleLigne) {
  if (ANouvelleLigne)
    return AFin == tvRetour || AFin == tvTabulationAvant ? TPoint{1, 0} : TPoint{0, 0};
  switch (AFin) {
    case tvRetour:
    case tvFlecheBas:
    case tvPageBas:
      return {0, 1};
    case tvTabulationAvant:
    case tvFin:
    case tvFlecheDroite:
      return {1, 0};
    case tvFlecheHaut:
    case tvPageHaut:
      return {0, -1};
    case tvTabulationArriere:
    case tvDebut:
    case tvFlecheGauche:
      return {-1, 0};
    default:
      return {0, 0};
  }
}

}  // namespace

// Returns true when the last edit ended on tvRetour, and also when no edit ran, for instance
// because the first column is not editable. A refused modification or a grid freed on the way
// returns false.
bool TVeskListe::EditerCellules(TListCoord ACell, int32_t AMode, TPoint APoint) {
  TListCoord cellule = DebutSpan(ACell);
  if (!RequeteModification(cellule)) return false;
  // A message handled by an editor may free the grid.
  const TGardeLiberation garde(this);
  if (CanFocus()) SetFocus();
  // The walk from cell to cell may scroll sideways, so the first scrollable column is kept here
  // and put back once the loop is over.
  const int32_t premiereDefilante = FTopLeft.X;
  if (cellule.X < FColCount - 1 && FOptions.Contient(goColSizing)) {
    RendreCelluleVisible(cellule);
    FListeHote->Reagencer();
  }
  FModeInteraction = 16;
  FElementsEdites.clear();
  bool resultat = true;
  bool continuer = ColonneEditable(cellule.X);
  while (continuer && Showing()) {
    AllerCellule(cellule);
    TypeToucheDeValidation fin = tvAucune;
    CommencerEditionCellule(cellule);
    ExecuterEditeurCellule(GetInfoColonneAffichee(cellule.X), cellule.X, cellule.Y, fin, continuer,
                           AMode, APoint);
    // The guard is a local, so it can be asked even when the grid is gone. It has to be tested
    // before the next member is touched.
    if (garde.Liberee()) return false;
    TerminerEditionCellule();
    resultat = fin == tvRetour;
    if (FListeHote->NombreLignesFixesBas() > 0 || FListeHote->NombreColonnesFixesDroite() > 0)
      Invalidate();
    // Mode 1 serves the first cell only; the cells reached from it are edited in mode 2.
    if (AMode == 1) AMode = 2;
    if (!continuer) break;
    const TPoint deplacement = ContinuerEdition(cellule, fin);
    if (garde.Liberee()) return false;
    if (!ProchaineCelluleEdition(cellule, deplacement)) break;
    if (FOptions.Contient(goCellSelect)) {
      SelectionnerCelluleUnique(cellule);
      if (IndexLigneVisible(cellule.Y) < 0) RendreCelluleVisible(cellule);
    } else {
      SelectionnerLigneUnique(cellule);
      RendreCelluleVisible(cellule);
    }
  }
  TerminerEdition();
  if (garde.Liberee()) return false;
  if (FTopLeft.X != premiereDefilante) SetLeftCol(premiereDefilante);
  Invalidate();
  FModeInteraction = 0;
  return resultat;
}

// Writes ACell only on success. From column 2 with a span of 3, a step of 1 becomes 3 and leads to
// column 5, which must itself be editable. Without a span the step stays 1 and columns that are
// not editable are passed over.
bool TVeskListe::ProchaineCelluleEdition(TListCoord& ACell, TPoint ADeplacement) {
  int32_t dx = ADeplacement.X;
  // A merged cell is left by its last column.
  if (dx > 0) dx += std::max(GetColSpan(ACell), 1) - 1;
  int32_t col = ACell.X + dx;
  if (col >= FColCount) return false;
  if (ADeplacement.Y == 0 && dx == 0) return false;
  int32_t row = ACell.Y;
  // Rows without height don't count as a step: going down 1 from row 4 while row 5 is hidden lands
  // on row 6. Running into the fixed rows or past the last row ends the walk.
  for (int32_t reste = std::abs(ADeplacement.Y); reste > 0; --reste) {
    const int32_t pas = ADeplacement.Y < 0 ? -1 : 1;
    do row += pas;
    while (row >= FFixedRows && row < FRowCount && GetHauteurLigne(row) <= 0);
    if (row < FFixedRows || row >= FRowCount) return false;
  }
  // A purely vertical move has dx at 0, so it takes the second branch and needs its own column to
  // be editable.
  if (std::abs(dx) == 1) {
    while (col >= FFixedCols && col < FColCount && !ColonneEditable(col)) col += dx;
    if (col < FFixedCols || col >= FColCount) return false;
  } else if (col < FFixedCols || !ColonneEditable(col)) {
    return false;
  }
  ACell = {col, row};
  return true;
}

bool TVeskListe::ColonneEditable(int32_t ACol) const {
  TAbstractInfoColonne* colonne = GetInfoColonneAffichee(ACol);
  return colonne && colonne->EditableAvecProcedureEdition();
}

TPoint TVeskListe::ContinuerEdition(TListCoord ACell, TypeToucheDeValidation AFin) {
  TPoint deplacement = DeplacementParDefaut(AFin, FModeInteraction == 4);
  FListeHote->SurContinuerEdition(CellRect(ACell.X, ACell.Y), AFin, deplacement);
  return deplacement;
}

void TVeskListe::TerminerEdition() {
  FListeHote->SurTerminerEdition();
  FListeHote->Reagencer();
}

void TVeskListe::AllerCellule(TListCoord ACell) {
  RendreCelluleVisible(ACell);
  SetCelluleCourante(ACell);
}

// A point of (-1, -1) or outside the client area opens the menu under the first selected cell, or
// the first selected row. Otherwise the cell under the point must be selected. Returns false when
// no menu is due.
bool TVeskListe::AfficherMenuContextuel(TPoint AEcran) {
  const TPoint client = ScreenToClient(AEcran);
  TPoint point = AEcran;
  if ((AEcran.X == -1 && AEcran.Y == -1) || !PtInRect(GetClientRect(), client)) {
    TListCoord cellule;
    if (FOptions.Contient(goCellSelect)) {
      if (FCellulesSelection.empty()) return false;
      cellule = FCellulesSelection.front();
    } else {
      if (FSelection.empty()) return false;
      cellule = {0, LigneGrille(FSelection.front())};
    }
    const TRect rect = CellRect(cellule.X, cellule.Y);
    point = ClientToScreen({rect.Left, rect.Bottom});
  } else {
    const TListCoord cellule = MouseCoord(client.X, client.Y);
    const bool selectionnee =
        FOptions.Contient(goCellSelect)
            ? EstCelluleSelectionnee(cellule)
            : cellule.Y >= FFixedRows && EstLigneSelectionnee(LigneDonnees(cellule.Y));
    if (!selectionnee) return false;
  }
  return OuvrirMenuContextuel(*this, point);
}
