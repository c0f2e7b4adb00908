#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Dessin/Html/BlocHtml.h"

class TPasseMiseEnPageHtml;

struct TypeCellSizes {
  TSize OrigSize{};
  TSize FinalSize{};
  // Nil for a placeholder that a span covers.
  THtmlBlock* Block = nullptr;
};

// Lays out and draws one table: the grid of its rows and cells (holes of spans filled with
// placeholders, empty columns dropped), column classes, natural sizes measured with the
// layout pass that draws the table, columns fitted to the width, row heights, cell places, then
// painting. The layout is kept until the available width changes. Owned by its table block; main
// thread.
class TTableManager {
 public:
  explicit TTableManager(THtmlBlock& ATable);

  bool LayoutChanged(const TRect& AArea) const {
    return AArea.Width() != FLastContextArea.Width() || IsRectEmpty(FLastContextArea);
  }
  bool CalcLayout(TPasseMiseEnPageHtml& APasse, const TRect& AArea, TPoint& APosition);
  // Places the cells as laid out and, unless the pass is measuring, paints them.
  bool PaintTable(TPasseMiseEnPageHtml& APasse, const TRect& AArea, TPoint& APosition);
  void AdvanceBelowTable(const TPasseMiseEnPageHtml& APasse, TPoint& APosition) const;
  // max(1, the table's border width).
  int32_t Spacing() const;

  std::vector<std::vector<TypeCellSizes>> Cells;
  int32_t MaxCols = 0, MaxRows = 0;
  std::vector<int32_t> ColFixedWidth, ColPerCentWidth, CellWPaddings;
  TypeTableLayout Layout = tlFixed;
  int32_t SizePxColCnt = 0, SizePerCentColCnt = 0, NoSizeDefinedColCnt = 0;
  int32_t ReservedWidth = 0;
  THtmlBlock& Table;
  TSize TableSize{};
  int32_t WidthOrigine = 0, WidthFinal = 0;
  TRect CaptionCalcRect{};
  std::vector<int32_t> CacheColWidths, CacheRowHeights, CacheTops, CacheLefts;

 private:
  void BuildCells();
  void BuildSpans();
  void ClassifyColumns();
  TSize MeasureCell(TPasseMiseEnPageHtml& APasse, int32_t AWidth, int32_t ARow, int32_t ACol,
                    bool AForHeights);
  int32_t ColumnWidths(bool AFinal);
  void Shrink();
  void Expand();
  void RowHeights(TPasseMiseEnPageHtml& APasse);
  // Rows placed from AArea's top-left at APosition.Y; false when one did not fit.
  bool PlaceRows(TPasseMiseEnPageHtml& APasse, const TRect& AArea, TPoint& APosition, bool APaint);
  // (did not fit, go on).
  std::pair<bool, bool> RowRoomCheck(TPasseMiseEnPageHtml& APasse, const TRect& AArea, int32_t& AY,
                                     int32_t AHeight);
  THtmlBlock* Caption() const;
  int32_t& Width(TypeCellSizes& ACell, bool AFinal) {
    return AFinal ? ACell.FinalSize.cx : ACell.OrigSize.cx;
  }

  TRect FLastContextArea{};
  // The tr block of each grid row, and the tops of rows without cells.
  std::vector<THtmlBlock*> FRows;
};
