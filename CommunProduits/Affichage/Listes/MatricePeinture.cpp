/*
 * Resets, grows and looks up the cells of the paint matrix. Storage may exceed what a frame uses,
 * so Cellule checks the visible counts as well as the real sizes and gives null outside either.
 */
#include "CommunProduits/Affichage/Listes/MatricePeinture.h"

void TMetaInfosCell::AssignPosCellRect(int32_t ACol, int32_t ARow, const TRect& ARect) {
  FPositionCell = {ACol, ARow};
  FCellRect = ARect;
}

void TMetaInfosCell::Invalider() {
  FInitialized = false;
  FCadran = cCentral;
  FPositionCell = {-1, -1};
  FNumeroArticle = 0;
  FResultatGetInfosCell = false;
  FInfoCol = nullptr;
  FPropagateToJ = -1;
  FLeftCol = FRightCol = -1;
  // A cumul never initialised holds nothing of a frame: left as it is.
  if (FInfosCumul.Initialized) FInfosCumul = TypeInfoCumul();
  FInfosCell = TypeInfosCell();
  FCellRect = {};
}

void TypeStructPaint::Redimensionner(int32_t ALignes, int32_t AColonnes) {
  if (static_cast<int32_t>(FMatricesInfosCells.size()) < ALignes)
    FMatricesInfosCells.resize(static_cast<size_t>(ALignes));
  // Existing rows are visited too, as a wider frame needs more cells in them. Growing can move the
  // cells in memory, so pointers from Cellule must not be kept across it.
  for (TLigneMetaInfosCells& ligne : FMatricesInfosCells)
    if (static_cast<int32_t>(ligne.Cellules.size()) < AColonnes)
      ligne.Cellules.resize(static_cast<size_t>(AColonnes));
}

TMetaInfosCell* TypeStructPaint::Cellule(int32_t AJ, int32_t AI) {
  // AI is the row although it comes second.
  if (AI < 0 || AI >= FNbRowsVisible || AI >= static_cast<int32_t>(FMatricesInfosCells.size()))
    return nullptr;
  std::vector<TMetaInfosCell>& cellules = FMatricesInfosCells[static_cast<size_t>(AI)].Cellules;
  if (AJ < 0 || AJ >= FNBColsVisible || AJ >= static_cast<int32_t>(cellules.size())) return nullptr;
  return &cellules[static_cast<size_t>(AJ)];
}
