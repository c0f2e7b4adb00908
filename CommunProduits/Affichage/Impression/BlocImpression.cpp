/*
 * Turns line and column numbers into pixel rectangles inside a page area, counting from a movable
 * reference line. Reset has to come first and also drops the column layout, so SetColonnes must
 * follow it.
 */
#include "CommunProduits/Affichage/Impression/BlocImpression.h"

#include "CommunProduits/Base/Exception.h"

void TBlocImpression::Reset(TCanvas* ACanvas, const TRect& ARect) {
  FCanvas = ACanvas;
  FRect = ARect;
  FTaille = {ARect.Width(), ARect.Height()};
  InitPositions();
  FHauteurCellule = FTaille.cy;
  FColonnes = nullptr;
}

void TBlocImpression::InitPositions() {
  FNumLigneRef = 0;
  FPosLigneRef = 0;
  FReserve = 0;
}

void TBlocImpression::SetHauteurCellule(int32_t AValeur) {
  // The -1 height is computed once: with a height of 1000, a reserve of 100 and the reference line
  // at 300 it gives 600, and later moves don't update it.
  FHauteurCellule = AValeur == -1 ? FTaille.cy - FReserve - FPosLigneRef : AValeur;
}

int32_t TBlocImpression::GetNbLignesLibres() const {
  if (FHauteurCellule <= 0) return 0;
  return (FTaille.cy - FReserve - FPosLigneRef) / FHauteurCellule;
}

void TBlocImpression::AvancerLigneRef(int32_t ADeltaLignes, bool ANumeroSuit) {
  FPosLigneRef += ADeltaLignes * FHauteurCellule;
  if (ANumeroSuit) FNumLigneRef += ADeltaLignes;
}

TRect TBlocImpression::GetCellulesParNombre(int32_t ANumLigne, int32_t ANumCol, int32_t ANbLignes,
                                            int32_t ANbCols) const {
  TRect cellules;
  cellules.Top = FRect.Top + FPosLigneRef + (ANumLigne - FNumLigneRef) * FHauteurCellule;
  cellules.Bottom = cellules.Top + ANbLignes * FHauteurCellule;
  if (!FColonnes) {
    if (ANumCol != 0 || ANbCols != -1)
      throw EInvalidOperation(u"Colonnes demandées sur un bloc sans colonnes");
    cellules.Left = FRect.Left;
    cellules.Right = FRect.Right;
    return cellules;
  }
  cellules.Left = FRect.Left + FColonnes->GetOffsetColonne(ANumCol);
  cellules.Right =
      ANbCols < 0 ? FRect.Right : FRect.Left + FColonnes->GetOffsetColonne(ANumCol + ANbCols);
  return cellules;
}
