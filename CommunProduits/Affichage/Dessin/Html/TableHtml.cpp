/*
 * Lays out and draws HTML tables. A manager, built on first request, turns the rows into a
 * rectangular grid where positions covered by a span are entries without a block. DrawTable runs
 * CalcLayout in measuring mode when needed: natural widths, shrinking or stretching to the room,
 * then heights, which depend on the final widths, and finally cell rectangles. PaintTable then
 * shifts those rectangles into place and draws, so it relies on an earlier CalcLayout; a zero
 * WidthFinal tells it there is nothing to draw. The steps share OrigSize, FinalSize and the cached
 * widths, heights and offsets.
 */
#include "CommunProduits/Affichage/Dessin/Html/TableHtml.h"

#include <algorithm>
#include <numeric>

#include "CommunProduits/Affichage/Dessin/Html/PasseMiseEnPageHtml.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"

namespace {

// A placeholder stands for a position covered by a neighbour's span, or for filler at the end of a
// short row.
bool EstPlace(const TypeCellSizes& ACell) { return ACell.Block == nullptr; }

}  // namespace

TTableManager::TTableManager(THtmlBlock& ATable) : Table(ATable) { BuildCells(); }

// Keeps the delete expression in a place where TTableManager is a complete type, which delete
// needs in order to run its destructor.
void THtmlBlock::TLiberationTable::operator()(TTableManager* AGestion) const { delete AGestion; }

// Asking for the layout does not create the manager; a table without one answers tlFixed.
TypeTableLayout THtmlBlock::TableLayout() const { return FTM != nullptr ? FTM->Layout : tlFixed; }

// Created on first use from the rows present at that moment, since the constructor reads the
// table's children straight away.
TTableManager& THtmlBlock::TableManager() {
  if (FTM == nullptr) FTM.reset(new TTableManager(*this));
  return *FTM;
}

// At least 1, so neighbouring cells stay one pixel apart even in a table without a border.
int32_t TTableManager::Spacing() const { return std::max(1, Table.BorderWidth()); }

THtmlBlock* TTableManager::Caption() const {
  for (const auto& enfant : Table.FChildNodes)
    if (TestBlockType(enfant.get(), TypeHtmlsBlock{hbCaption}))
      return static_cast<THtmlBlock*>(enfant.get());
  return nullptr;
}

// Takes the direct hbTr children that have content; FRows and Cells receive one entry together for
// each, so the same index means the same row in both. Empty rows stay out of the grid, and
// CalcLayout accounts for their height separately.
void TTableManager::BuildCells() {
  for (const auto& enfant : Table.FChildNodes)
    if (TestBlockType(enfant.get(), TypeHtmlsBlock{hbTr}) && !enfant->FChildNodes.empty()) {
      auto* ligne = static_cast<THtmlBlock*>(enfant.get());
      FRows.push_back(ligne);
      std::vector<TypeCellSizes> cellules;
      // Children of a row that are not blocks get no column.
      for (const auto& cellule : ligne->FChildNodes)
        if (auto* bloc = dynamic_cast<THtmlBlock*>(cellule.get())) cellules.push_back({{}, {}, bloc});
      Cells.push_back(std::move(cellules));
    }
  MaxRows = static_cast<int32_t>(Cells.size());
  for (const auto& ligne : Cells) MaxCols = std::max(MaxCols, static_cast<int32_t>(ligne.size()));
  // A table without cells ends with MaxCols at 0, which makes CalcLayout return false at once.
  if (MaxRows == 0 || MaxCols == 0) {
    Cells.clear();
    MaxRows = MaxCols = 0;
    return;
  }
  BuildSpans();
  ClassifyColumns();
}

// Works in four passes: placeholders for column spans, placeholders for row spans, removal of
// columns that hold no cell, and a recount of the spans that remain. Afterwards a span of 0 means
// that the cell does not span, and the later width and height passes test for exactly that.
void TTableManager::BuildSpans() {
  for (auto& ligne : Cells)
    for (size_t c = 0; c < ligne.size(); ++c) {
      THtmlBlock* cellule = ligne[c].Block;
      if (cellule == nullptr || cellule->FColSpan <= 0) continue;
      // A span reaching past the longest row is cut: with MaxCols at 4, a span of 5 at column 2
      // becomes 2.
      if (static_cast<int32_t>(c) + cellule->FColSpan > MaxCols)
        cellule->FColSpan = MaxCols - static_cast<int32_t>(c);
      if (cellule->FColSpan == 1) cellule->FColSpan = 0;
      if (cellule->FColSpan > 1)
        ligne.insert(ligne.begin() + static_cast<ptrdiff_t>(c) + 1,
                     static_cast<size_t>(cellule->FColSpan - 1), TypeCellSizes{});
    }
  const auto plusLongue = [this] {
    size_t n = 0;
    for (const auto& ligne : Cells) n = std::max(n, ligne.size());
    return static_cast<int32_t>(n);
  };
  MaxCols = plusLongue();
  // Each row below receives placeholders at the cell's own column, as many as the cell is wide,
  // and its cells from there on move right. A cell at column 1 spanning 2 columns and 3 rows puts
  // two placeholders into each of the next two rows.
  for (int32_t r = MaxRows - 1; r >= 0; --r)
    for (size_t c = 0; c < Cells[r].size(); ++c) {
      THtmlBlock* cellule = Cells[r][c].Block;
      if (cellule == nullptr || cellule->FRowSpan <= 0) continue;
      if (r + cellule->FRowSpan > MaxRows) cellule->FRowSpan = MaxRows - r;
      const size_t largeur = static_cast<size_t>(std::max(1, cellule->FColSpan));
      for (int32_t rr = r + 1; rr < r + cellule->FRowSpan; ++rr) {
        auto& dessous = Cells[rr];
        // A row too short to reach column c is filled up first, otherwise the insertion point
        // would lie beyond its end.
        if (dessous.size() < c) dessous.resize(c);
        dessous.insert(dessous.begin() + static_cast<ptrdiff_t>(c), largeur, TypeCellSizes{});
      }
    }
  MaxCols = plusLongue();
  bool retiree = false;
  // Goes from right to left so that erasing a column does not shift those still to be examined.
  for (int32_t c = MaxCols - 1; c >= 0; --c) {
    const bool occupee = std::any_of(Cells.begin(), Cells.end(), [c](const auto& L) {
      return static_cast<size_t>(c) < L.size() && L[c].Block != nullptr;
    });
    if (occupee) continue;
    retiree = true;
    for (auto& ligne : Cells)
      if (static_cast<size_t>(c) < ligne.size()) ligne.erase(ligne.begin() + c);
  }
  MaxCols = plusLongue();
  for (int32_t r = 0; r < MaxRows; ++r)
    for (size_t c = 0; c < Cells[r].size(); ++c) {
      THtmlBlock* cellule = Cells[r][c].Block;
      if (cellule == nullptr) continue;
      // The span becomes the number of placeholders actually following the cell, plus the cell
      // itself. This has to happen before short rows are filled up below, or the filler would
      // count as spanned.
      if (retiree && cellule->FColSpan > 0) {
        size_t n = 0;
        while (c + 1 + n < Cells[r].size() && EstPlace(Cells[r][c + 1 + n])) ++n;
        cellule->FColSpan = n == 0 ? 0 : static_cast<int32_t>(n) + 1;
      }
      // Recounted downwards in the same way: two placeholders below give 3, none gives 0, so a
      // declared span of 1 normally ends as 0.
      if (cellule->FRowSpan > 0) {
        int32_t n = 0;
        while (r + 1 + n < MaxRows && c < Cells[r + 1 + n].size() && EstPlace(Cells[r + 1 + n][c]))
          ++n;
        cellule->FRowSpan = n == 0 ? 0 : n + 1;
      }
    }
  // Short rows end with placeholders, so that every row has every column.
  for (auto& ligne : Cells) ligne.resize(static_cast<size_t>(MaxCols));
}

// Sorts each column into one of three kinds, set in pixels, set in percent or not set, and Expand
// chooses who receives spare width from those counts. Run once from BuildCells; the counters are
// added to, not reset.
void TTableManager::ClassifyColumns() {
  const auto colonnes = static_cast<size_t>(MaxCols);
  ColFixedWidth.assign(colonnes, 0);
  ColPerCentWidth.assign(colonnes, 0);
  CellWPaddings.assign(colonnes, 0);
  for (const auto& ligne : Cells)
    for (size_t c = 0; c < colonnes; ++c) {
      const THtmlBlock* cellule = ligne[c].Block;
      if (cellule == nullptr) continue;
      ColFixedWidth[c] = std::max(ColFixedWidth[c], cellule->FWidth);
      // A cell's percentage counts only when that cell has no pixel width.
      if (cellule->FWidth <= 0)
        ColPerCentWidth[c] = std::max(ColPerCentWidth[c], cellule->FWidthPerCent);
      CellWPaddings[c] = std::max(CellWPaddings[c], cellule->RealDPISize(cellule->FCellPadding));
    }
  const int32_t somme = std::accumulate(ColPerCentWidth.begin(), ColPerCentWidth.end(), 0);
  // Percentages adding up to more than 100 are scaled down, and what rounding loses goes to the
  // first percent column: 80 and 70 become 53 and 46, then 54 and 46. The cells are updated to
  // match.
  if (somme > 100) {
    for (int32_t& pc : ColPerCentWidth) pc = pc * 100 / somme;
    const int32_t nouvelle = std::accumulate(ColPerCentWidth.begin(), ColPerCentWidth.end(), 0);
    const auto premiere = std::find_if(ColPerCentWidth.begin(), ColPerCentWidth.end(),
                                       [](int32_t P) { return P > 0; });
    if (nouvelle < 100 && premiere != ColPerCentWidth.end()) *premiere += 100 - nouvelle;
    for (auto& ligne : Cells)
      for (size_t c = 0; c < colonnes; ++c)
        if (ligne[c].Block != nullptr && ligne[c].Block->FWidthPerCent > 0)
          ligne[c].Block->FWidthPerCent = ColPerCentWidth[c];
  }
  ReservedWidth = 0;
  for (size_t c = 0; c < colonnes; ++c) {
    if (ColFixedWidth[c] > 0) {
      ColFixedWidth[c] = std::max(ColFixedWidth[c], ColPerCentWidth[c]);
      ColPerCentWidth[c] = 0;
      ++SizePxColCnt;
    } else if (ColPerCentWidth[c] > 0) {
      ++SizePerCentColCnt;
    } else {
      ++NoSizeDefinedColCnt;
    }
    ReservedWidth += ColFixedWidth[c] + 2 * CellWPaddings[c];
  }
}

// Measures a cell by running its content through the pass from a local origin, within AWidth.
// CalcLayout calls it with the full room to find natural widths, and RowHeights calls it again
// with the final width to find heights. A placeholder or a width of zero or less gives an empty
// size.
TSize TTableManager::MeasureCell(TPasseMiseEnPageHtml& APasse, int32_t AWidth, int32_t ARow,
                                 int32_t ACol, bool AForHeights) {
  THtmlBlock* cellule = Cells[ARow][ACol].Block;
  if (AWidth <= 0 || cellule == nullptr) return {};
  const int32_t ph = cellule->PaddingLeft(0) + cellule->PaddingRight(0);
  const int32_t pv = cellule->PaddingTop() + cellule->PaddingBottom();
  const int32_t w = cellule->RealSize(cellule->FWidth) + ph;
  const int32_t h = cellule->RealSize(cellule->FHeight) + pv;
  APasse.ApplyNodeFont(*cellule);
  // The declared size holds only if both dimensions are set and the cell either clips what
  // overflows or is offered enough width.
  const bool fixe = cellule->FWidth > 0 && cellule->FHeight > 0 &&
                    (cellule->ClipsOverflow() || AWidth >= w);
  const bool fixeAligne = fixe && cellule->IsHAligned();
  const bool aligneV =
      fixe && (cellule->FVAlign == vaAlignCenter || cellule->FVAlign == vaAlignBottom);
  // With no alignment to work out, the declared size is enough and the content need not be run
  // through.
  if (fixe && !fixeAligne && !aligneV) return {w, h};
  if ((AForHeights && fixeAligne) || (cellule->FWidth > 0 && AWidth >= w)) AWidth = w;

  // As high as the whole destination, so that the content shows its own height instead of being
  // limited by the cell.
  const TRect zone{cellule->PaddingLeft(AWidth), cellule->PaddingTop(),
                   AWidth - cellule->PaddingRight(AWidth),
                   cellule->PaddingTop() + APasse.FDestRect.Height()};
  TPoint p{zone.Left, zone.Top};
  int32_t maxX = 0;
  const bool enregistre = AForHeights && cellule->IsHAligned();
  // Lines are recorded only in the height pass, because that is when the width they are aligned in
  // is final.
  if (enregistre) {
    cellule->ResetLinesInfo(APasse.EnMesure());
    cellule->LinesRecording() = true;
  }
  bool complet = false;
  try {
    complet = APasse.DrawChildNodes(*cellule, zone, p, maxX);
  } catch (...) {
    // The flag must not stay raised after a failure, or later drawing in this cell would find it
    // still recording.
    cellule->LinesRecording() = false;
    throw;
  }
  if (enregistre) {
    // The line still current when the content ends is added here, provided the content was
    // completed.
    if (complet && APasse.FCurrInline != nullptr && APasse.FCurrInline->IsHAligned())
      cellule->AddLineInfo(APasse.FCurrInline, zone, p);
    cellule->LinesRecording() = false;
  }
  int32_t bas = p.Y + cellule->PaddingBottom();
  // A position to the right of the start means the last line has content, and its height is not
  // yet included in p.Y.
  if (p.X > zone.Left) bas += APasse.LineHeight();
  APasse.ResetLine();
  // Gives the height of the content, at most the declared one. RowHeights then finds OrigSize
  // smaller than FinalSize, and that gap is what PlaceRows uses to centre the cell.
  if (complet && aligneV) return {w, std::min(h, bas)};
  if (fixeAligne) return {w, h};
  TSize taille{std::max(maxX + cellule->PaddingRight(AWidth), w), bas};
  // A clipping cell does not grow beyond the dimensions it declares.
  if (cellule->ClipsOverflow()) {
    if (cellule->FWidth > 0) taille.cx = std::min(taille.cx, w);
    if (cellule->FHeight > 0) taille.cy = std::min(taille.cy, h);
  }
  return taille;
}

// Makes the cells of a column equally wide, then reconciles the columns with the cells that span
// them, and derives the left offsets. AFinal selects which of the stored widths is read and
// written. Returns the sum of the column widths without the spacing, or 0 if no cell has a width.
int32_t TTableManager::ColumnWidths(bool AFinal) {
  const int32_t s = Spacing();
  CacheColWidths.assign(static_cast<size_t>(MaxCols), 0);
  const auto colonnes = [&] {
    for (int32_t c = 0; c < MaxCols; ++c) {
      int32_t largeur = 0;
      for (auto& ligne : Cells) {
        const THtmlBlock* b = ligne[c].Block;
        // A cell that spans columns but no rows is left out here, since its width does not belong
        // to a single column.
        if (b != nullptr && (b->FColSpan == 0 || b->FRowSpan > 0))
          largeur = std::max(largeur, Width(ligne[c], AFinal));
      }
      CacheColWidths[c] = largeur;
      if (largeur > 0)
        for (auto& ligne : Cells) {
          const THtmlBlock* b = ligne[c].Block;
          if (b != nullptr && (b->FColSpan == 0 || b->FRowSpan > 0)) Width(ligne[c], AFinal) = largeur;
        }
    }
  };
  colonnes();
  if (std::accumulate(CacheColWidths.begin(), CacheColWidths.end(), 0) == 0) return 0;
  for (bool recommencer = true; recommencer;) {
    recommencer = false;
    for (int32_t c = 0; c < MaxCols && !recommencer; ++c)
      for (auto& ligne : Cells) {
        THtmlBlock* b = ligne[c].Block;
        if (b == nullptr || b->FColSpan <= 1) continue;
        const int32_t n = std::min(b->FColSpan, MaxCols - c);
        const int32_t t = std::accumulate(CacheColWidths.begin() + c, CacheColWidths.begin() + c + n, 0);
        if (t <= 0) continue;
        int32_t& largeur = Width(ligne[c], AFinal);
        // When the columns already suffice, or the table is collapsed, the spanning cell follows
        // them and also takes in the gaps it covers. The placeholders get no width of their own.
        if (Layout == tlCollapsed || t >= largeur) {
          largeur = t + (n - 1) * s;
          for (int32_t k = 1; k < n; ++k) Width(ligne[c + k], AFinal) = 0;
          continue;
        }
        // The spanning cell needs more, so its columns grow in proportion. With a cell of 100,
        // spacing 2 and columns of 30 and 40, a is 98 and t is 70, which gives 42 and 56.
        const int32_t a = largeur - (n - 1) * s;
        if (a <= t) continue;
        int32_t reste = a;
        for (int32_t k = 0; k < n - 1; ++k) {
          const int32_t nouvelle = static_cast<int32_t>(static_cast<int64_t>(CacheColWidths[c + k]) * a / t);
          CacheColWidths[c + k] = nouvelle;
          reste -= nouvelle;
        }
        // The last column takes the remainder, so the widths add up to a exactly despite rounding.
        CacheColWidths[c + n - 1] = reste;
        for (int32_t k = 0; k < n; ++k)
          for (auto& autre : Cells)
            if (autre[c + k].Block != nullptr && autre[c + k].Block->FColSpan == 0)
              Width(autre[c + k], AFinal) = CacheColWidths[c + k];
        // Wider columns can change the result for spans already examined, so the scan starts
        // again. It settles because this cell then finds a equal to t and asks for nothing more.
        recommencer = true;
        break;
      }
  }
  CacheLefts.assign(static_cast<size_t>(MaxCols), 0);
  // Offsets start from the left edge of the table and include one spacing after each column.
  for (int32_t c = 1; c < MaxCols; ++c) CacheLefts[c] = CacheLefts[c - 1] + CacheColWidths[c - 1] + s;
  return std::accumulate(CacheColWidths.begin(), CacheColWidths.end(), 0);
}

// Brings the columns down to TableSize.cx. Results go into FinalSize, from which
// ColumnWidths(true) then rebuilds the cached widths.
void TTableManager::Shrink() {
  Layout = tlCollapsed;
  // Spanning cells are cleared, and ColumnWidths(true) sets them again from the columns they
  // cover.
  for (auto& ligne : Cells)
    for (auto& cellule : ligne)
      if (cellule.Block != nullptr && cellule.Block->FColSpan > 0) cellule.FinalSize.cx = 0;
  const bool egales = std::adjacent_find(CacheColWidths.begin(), CacheColWidths.end(),
                                         std::not_equal_to<>()) == CacheColWidths.end();
  if (!egales) {
    // Columns up to the average width keep their size and only the wider ones shrink. For 50, 150
    // and 200 in a room of 300, the average is 100 and the result is 50, 107 and 142. At least one
    // column is wider than the average, since the sum exceeds the room, so the divisor is not
    // zero.
    const int32_t moyenne = TableSize.cx / MaxCols;
    int32_t etroites = 0;
    for (const int32_t l : CacheColWidths)
      if (l <= moyenne) etroites += l;
    for (int32_t& l : CacheColWidths)
      if (l > moyenne)
        l = static_cast<int32_t>(static_cast<double>(TableSize.cx - etroites) /
                                 (WidthOrigine - etroites) * l);
    for (auto& ligne : Cells)
      for (int32_t c = 0; c < MaxCols; ++c)
        if (ligne[c].Block != nullptr && ligne[c].Block->FColSpan == 0)
          ligne[c].FinalSize.cx = CacheColWidths[c];
  } else {
    // Equal columns all shrink by the same ratio: four of 100 in a room of 300 become 75 each.
    for (auto& ligne : Cells)
      for (int32_t c = 0; c < MaxCols; ++c)
        if (ligne[c].Block != nullptr && ligne[c].Block->FColSpan == 0 && ligne[c].FinalSize.cx > 0)
          ligne[c].FinalSize.cx = static_cast<int32_t>(static_cast<double>(TableSize.cx) /
                                                       WidthOrigine * CacheColWidths[c]);
  }
}

// Only a table with a declared width or percentage is stretched; otherwise it keeps its natural
// width and stays tlFixed.
void TTableManager::Expand() {
  if (Table.FWidth <= 0 && Table.FWidthPerCent <= 0) return;
  Layout = tlExpanded;
  for (auto& ligne : Cells)
    for (auto& cellule : ligne)
      if (cellule.Block != nullptr && cellule.Block->FColSpan > 0) cellule.FinalSize.cx = 0;
  // Without percent columns, the spare width goes to the columns with no declared width, or to all
  // of them when each has a pixel width.
  if (SizePerCentColCnt == 0) {
    const bool toutesFixes = SizePxColCnt == MaxCols;
    const int32_t n = toutesFixes ? SizePxColCnt : NoSizeDefinedColCnt;
    // The remainder is handed out one pixel at a time: 103 spare pixels over 4 columns give 26,
    // 26, 26 and 25.
    const int32_t q = n == 0 ? 0 : (TableSize.cx - WidthOrigine) / n;
    const int32_t r = n == 0 ? 0 : (TableSize.cx - WidthOrigine) % n;
    for (auto& ligne : Cells) {
      int32_t servies = 0;
      for (int32_t c = 0; c < MaxCols; ++c) {
        TypeCellSizes& cellule = ligne[c];
        if (cellule.Block == nullptr || cellule.Block->FColSpan > 0 || cellule.OrigSize.cx <= 0 ||
            (!toutesFixes && ColFixedWidth[c] > 0))
          continue;
        // Starts from OrigSize, which ColumnWidths(false) has already made equal within the
        // column.
        cellule.FinalSize.cx = cellule.OrigSize.cx + q + (servies < r ? 1 : 0);
        ++servies;
      }
    }
    return;
  }
  std::vector<int32_t> restantes;
  int32_t utilise = 0;
  for (int32_t c = 0; c < MaxCols; ++c) {
    if (ColPerCentWidth[c] > 0)
      restantes.push_back(c);
    else
      utilise += CacheColWidths[c];
  }
  for (size_t i = 0; i < restantes.size();) {
    const int32_t c = restantes[i];
    // A column wider than its share keeps its width and leaves less for the others: 20 percent of
    // 400 is 80, so a column of 120 stays at 120 and utilise grows by 120.
    if (CacheColWidths[c] > ColPerCentWidth[c] * (TableSize.cx - utilise) / 100) {
      utilise += CacheColWidths[c];
      restantes.erase(restantes.begin() + static_cast<ptrdiff_t>(i));
      ++i;  // the column moving into this position is not examined
    } else {
      ++i;
    }
  }
  int32_t libre = TableSize.cx - utilise;
  for (const int32_t c : restantes) {
    CacheColWidths[c] = ColPerCentWidth[c] * libre / 100;
    libre -= CacheColWidths[c];
  }
  // Whatever is still free is divided evenly, the first columns taking the odd pixels: 7 over 3
  // columns gives 3, 2 and 2.
  if (!restantes.empty()) {
    const auto n = static_cast<int32_t>(restantes.size());
    for (int32_t k = 0; k < n; ++k) CacheColWidths[restantes[k]] += libre / n + (k < libre % n ? 1 : 0);
  }
  for (auto& ligne : Cells)
    for (int32_t c = 0; c < MaxCols; ++c)
      if (ligne[c].Block != nullptr && ligne[c].Block->FColSpan == 0)
        ligne[c].FinalSize.cx = CacheColWidths[c];
}

void TTableManager::RowHeights(TPasseMiseEnPageHtml& APasse) {
  const int32_t s = Spacing();
  for (int32_t r = 0; r < MaxRows; ++r)
    for (int32_t c = 0; c < MaxCols; ++c) {
      TypeCellSizes& cellule = Cells[r][c];
      cellule.OrigSize.cy = MeasureCell(APasse, cellule.FinalSize.cx, r, c, true).cy;
      cellule.FinalSize.cy = cellule.Block != nullptr
                                 ? std::max(cellule.OrigSize.cy, cellule.Block->RealSize(cellule.Block->FHeight))
                                 : cellule.OrigSize.cy;
    }
  CacheRowHeights.assign(static_cast<size_t>(MaxRows), 0);
  const auto egaliser = [this](int32_t ARow) {
    for (auto& cellule : Cells[ARow])
      if (cellule.Block != nullptr && cellule.Block->FRowSpan == 0)
        cellule.FinalSize.cy = CacheRowHeights[ARow];
  };
  for (int32_t r = 0; r < MaxRows; ++r) {
    for (const auto& cellule : Cells[r])
      if (cellule.Block != nullptr && cellule.Block->FRowSpan == 0)
        CacheRowHeights[r] = std::max(CacheRowHeights[r], cellule.FinalSize.cy);
    egaliser(r);
  }
  for (bool recommencer = true; recommencer;) {
    recommencer = false;
    for (int32_t r = 0; r < MaxRows && !recommencer; ++r)
      for (int32_t c = 0; c < MaxCols; ++c) {
        TypeCellSizes& cellule = Cells[r][c];
        if (cellule.Block == nullptr || cellule.Block->FRowSpan <= 1) continue;
        const int32_t n = std::min(cellule.Block->FRowSpan, MaxRows - r);
        const int32_t somme = std::accumulate(CacheRowHeights.begin() + r, CacheRowHeights.begin() + r + n, 0);
        if (somme <= 0) continue;
        // Rows too low for a cell spanning them grow in proportion, as columns do in ColumnWidths.
        // A cell of 90 over rows of 20 and 24 with spacing 2 needs 88, which gives 40 and 48; the
        // scan then starts again.
        if (somme < cellule.FinalSize.cy) {
          const int32_t d = cellule.FinalSize.cy - (n - 1) * s;
          if (d <= somme) continue;
          int32_t reste = d;
          for (int32_t k = 0; k < n - 1; ++k) {
            CacheRowHeights[r + k] = static_cast<int32_t>(static_cast<int64_t>(CacheRowHeights[r + k]) * d / somme);
            reste -= CacheRowHeights[r + k];
          }
          CacheRowHeights[r + n - 1] = reste;
          for (int32_t k = 0; k < n; ++k) egaliser(r + k);
          recommencer = true;
          break;
        }
        // The rows are high enough, so the cell fills them together with the gaps between them.
        cellule.FinalSize.cy = somme + (n - 1) * s;
        for (int32_t k = 1; k < n; ++k) Cells[r + k][c].FinalSize.cy = 0;
      }
  }
}

// Computes all sizes and offsets for the given area. It has to run with the pass in measuring
// mode, as DrawTable arranges, because it runs caption and cells through the drawing methods.
// Returns false if the table cannot be laid out or does not fit completely.
bool TTableManager::CalcLayout(TPasseMiseEnPageHtml& APasse, const TRect& AArea,
                               TPoint& APosition) {
  const int32_t s = Spacing();
  FLastContextArea = AArea;
  // The room left for the columns alone: an area of 500 with three columns and spacing 2 leaves
  // 494.
  TableSize = TSize{AArea.Width() - s * MaxCols, AArea.Height() - s};
  // Cleared before the early returns, so that after a failed layout PaintTable draws nothing.
  WidthFinal = 0;
  if (MaxCols == 0 || TableSize.cx <= 0 || TableSize.cy < APasse.FLineSize) return false;
  for (int32_t r = 0; r < MaxRows; ++r)
    for (int32_t c = 0; c < MaxCols; ++c) {
      Cells[r][c].OrigSize = MeasureCell(APasse, TableSize.cx, r, c, false);
      Cells[r][c].FinalSize = Cells[r][c].OrigSize;
    }
  Layout = tlFixed;
  WidthOrigine = WidthFinal = ColumnWidths(false);
  if (WidthOrigine == 0) return false;
  if (TableSize.cx < WidthOrigine)
    Shrink();
  else if (WidthOrigine < TableSize.cx)
    Expand();
  // Spacing is added only now, because Shrink and Expand compare bare column widths with
  // TableSize.cx.
  WidthFinal = ColumnWidths(true) + MaxCols * s;
  WidthOrigine += MaxCols * s;
  CaptionCalcRect = TRect{};
  // Placed before the rows since it moves APosition down, and limited to the final width of the
  // table, which is known only from here on.
  if (THtmlBlock* legende = Caption()) {
    CaptionCalcRect = TRect{AArea.Left, APosition.Y, AArea.Left + WidthFinal, AArea.Bottom};
    int32_t maxX = AArea.Left;
    APasse.DrawNode(*legende, CaptionCalcRect, APosition, maxX, false);
    CaptionCalcRect.Bottom = APosition.Y + APasse.LineHeight();
  }
  APasse.FCanvas->GetPen()->SetWidth(Table.RealDPISize(1));
  APasse.FCanvas->GetBrush()->SetStyle(bsSolid);
  RowHeights(APasse);
  CacheTops.assign(static_cast<size_t>(MaxRows), 0);
  int32_t somme = 0;
  size_t r = 0;
  // Walks all the hbTr children, including those left out of the grid, whose declared height still
  // leaves a gap. Tops are relative to the first row: with spacing 2, rows of 20 and 30 put the
  // next one at 54.
  for (const auto& enfant : Table.FChildNodes) {
    if (!TestBlockType(enfant.get(), TypeHtmlsBlock{hbTr})) continue;
    const int32_t hauteurTr = enfant->RealSize(enfant->FHeight);
    if (r < FRows.size() && FRows[r] == enfant.get()) {
      CacheTops[r] = somme;
      if (hauteurTr > CacheRowHeights[r]) {
        CacheRowHeights[r] = hauteurTr;
        for (auto& cellule : Cells[r])
          if (cellule.Block != nullptr && cellule.Block->FRowSpan == 0) cellule.FinalSize.cy = hauteurTr;
      }
      somme += CacheRowHeights[r] + s;
      ++r;
    } else if (hauteurTr > 0) {
      somme += hauteurTr + s;
    }
  }
  return PlaceRows(APasse, AArea, APosition, false);
}

// The first value says that the row does not fit, the second whether it is placed all the same.
// When drawing pages, such a row is not started; otherwise it is placed as the last one, unless
// the area already ends above it.
std::pair<bool, bool> TTableManager::RowRoomCheck(TPasseMiseEnPageHtml& APasse, const TRect& AArea,
                                                  int32_t& AY, int32_t AHeight) {
  if (!APasse.CheckVerticalRoom(AY, AY + AHeight, AArea)) return {false, true};
  if (APasse.EnPages() || AArea.Bottom < AY) return {true, false};
  AY = AArea.Bottom;
  return {true, true};
}

// Serves both modes. While measuring it stores each cell's rectangles relative to the first row;
// while painting it reuses them and draws the content. Returns false as soon as a row does not
// fit.
bool TTableManager::PlaceRows(TPasseMiseEnPageHtml& APasse, const TRect& AArea, TPoint& APosition,
                              bool APaint) {
  const int32_t y0 = APosition.Y;
  bool tout = true;
  for (int32_t r = 0; r < MaxRows; ++r) {
    int32_t y = y0 + CacheTops[r];
    int32_t hauteur = CacheRowHeights[r];
    // A cell spanning several rows counts with its whole height, so its first row needs room for
    // all of it.
    for (const auto& cellule : Cells[r]) hauteur = std::max(hauteur, cellule.FinalSize.cy);
    const auto [pasLaPlace, continuer] = RowRoomCheck(APasse, AArea, y, hauteur);
    if (!continuer) {
      tout = false;
      break;
    }
    for (int32_t c = 0; c < MaxCols; ++c) {
      TypeCellSizes& taille = Cells[r][c];
      THtmlBlock* cellule = taille.Block;
      if (cellule == nullptr) continue;
      if (!APaint) {
        const int32_t haut = CacheTops[r];
        const TRect rect{CacheLefts[c], haut, CacheLefts[c] + taille.FinalSize.cx,
                         haut + taille.FinalSize.cy};
        const TRect contenu{rect.Left + cellule->PaddingLeft(taille.FinalSize.cx),
                            rect.Top + cellule->PaddingTop(),
                            rect.Right - cellule->PaddingRight(taille.FinalSize.cx),
                            pasLaPlace ? rect.Bottom : rect.Bottom - cellule->PaddingBottom()};
        cellule->FCalcRects = {rect, contenu};
      }
      // A cell that measuring did not reach has no rectangles, so it is skipped.
      if (cellule->FCalcRects.size() < 2) continue;
      cellule->FRects.clear();
      // Shifting the stored rectangles to the current position lets a table be painted elsewhere
      // without placing its cells again.
      for (const TRect& rect : cellule->FCalcRects)
        cellule->FRects.push_back(OffsetRect(rect, AArea.Left, y0));
      if (!APaint) continue;
      const TRect contenu = cellule->FRects[1];
      if (contenu.Width() <= 0) continue;
      APasse.ApplyNodeFont(*cellule);
      if (APasse.IsPainting() && APasse.FCanvas->GetBrush()->GetStyle() != bsClear)
        APasse.FCanvas->FillRect(contenu);
      TPoint p{contenu.Left, contenu.Top};
      // Centring is also the default for an inherited alignment: a cell 60 high whose content
      // measures 40 starts its content 10 lower.
      const int32_t ecart = taille.FinalSize.cy - taille.OrigSize.cy;
      if (cellule->FVAlign == vaInherit || cellule->FVAlign == vaAlignCenter)
        p.Y += ecart / 2;
      else if (cellule->FVAlign == vaAlignBottom)
        p.Y += contenu.Height() - taille.OrigSize.cy;
      if (cellule->IsHAligned()) cellule->ResetLinesInfo(APasse.EnMesure());
      int32_t maxX = contenu.Left;
      APasse.DrawChildNodes(*cellule, contenu, p, maxX);
      APasse.ResetLine();
    }
    // Overwritten by each row, so the position ends up below the last one placed.
    APosition.Y = y0 + CacheTops[r] + hauteur + Spacing();
    if (pasLaPlace) {
      tout = false;
      break;
    }
  }
  return tout;
}

// Draws caption, cells and borders from the results of CalcLayout. DrawTable calls it while
// measuring too, in which case it stops before the borders but still moves APosition.
bool TTableManager::PaintTable(TPasseMiseEnPageHtml& APasse, const TRect& AArea,
                               TPoint& APosition) {
  if (WidthFinal < 1 || TableSize.cy < 1) return false;
  APosition.X = AArea.Left;
  if (THtmlBlock* legende = Caption(); legende != nullptr && !IsRectEmpty(CaptionCalcRect)) {
    int32_t maxX = AArea.Left;
    APasse.DrawNode(*legende, CaptionCalcRect, APosition, maxX, false);
    APosition.Y = CaptionCalcRect.Bottom;
  }
  APasse.FCanvas->GetPen()->SetWidth(Table.RealDPISize(1));
  APasse.FCanvas->GetBrush()->SetStyle(bsSolid);
  const int32_t y0 = APosition.Y;
  const bool tout = PlaceRows(APasse, AArea, APosition, true);
  if (!APasse.IsPainting()) return tout;
  const int32_t s = Spacing();
  const int32_t marge = s < 2 ? 1 : s / 2;
  if (Table.HasBorder()) {
    TRect cadre{AArea.Left - marge, y0 - marge, AArea.Left + WidthFinal + marge, APosition.Y + marge};
    // WidthFinal includes one spacing per column, so the one after the last column is taken off.
    cadre.Right -= s;
    Table.FDrawBorderRect = cadre;
    APasse.DrawBorders(Table);
    for (const auto& ligne : Cells)
      for (const auto& cellule : ligne)
        if (cellule.Block != nullptr && !cellule.Block->FRects.empty() &&
            !IsRectEmpty(cellule.Block->FRects[0])) {
          const TRect& rect = cellule.Block->FRects[0];
          // DrawBorders receives only the node, so the table's own rectangle is set to each cell
          // in turn to draw the inner lines in the table's style.
          Table.FDrawBorderRect = TRect{rect.Left - marge, rect.Top - marge, rect.Right + marge,
                                        rect.Bottom + marge};
          APasse.DrawBorders(Table);
        }
  }
  for (const auto& ligne : Cells)
    for (const auto& cellule : ligne) {
      THtmlBlock* bloc = cellule.Block;
      if (bloc == nullptr || bloc->FRects.empty() || !bloc->HasBorder()) continue;
      TRect rect = bloc->FRects[0];
      if (s > 1 && s % 2 == 0 && bloc->FRowSpan == 0) {
        --rect.Right;
        --rect.Bottom;
      }
      bloc->FDrawBorderRect = rect;
      APasse.DrawBorders(*bloc);
    }
  return tout;
}

void TTableManager::AdvanceBelowTable(const TPasseMiseEnPageHtml& APasse, TPoint& APosition) const {
  APosition.Y += APasse.FLineSpacingPx + 2 * Spacing() + Table.MarginBottom();
}

// Entry point for a table within the flow of the page. It lays the table out again when measuring
// or when the content area has changed; otherwise it paints from the stored layout. Returns false
// if no new line could be started or if the table was not drawn completely.
bool TPasseMiseEnPageHtml::DrawTable(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                                     int32_t& AMaxXPos) {
  if (!NewLineIfNotAtStart(ARect, ACurrentPos, AMaxXPos)) return false;
  if (EnMesure()) ABlock.ClearLinesInfo(true);
  const TRect contenu = ABlock.ContentRect(ARect, ACurrentPos);
  ACurrentPos = TPoint{contenu.Left, contenu.Top};
  TTableManager& gestion = ABlock.TableManager();
  if (EnMesure() || gestion.LayoutChanged(contenu)) {
    // Measured first; both modes then place the cells the same way.
    const TypeDrawOptions options = FDrawOptions;
    // The pass is switched to measuring for CalcLayout even during painting, and its options are
    // restored on failure as well as on success.
    FDrawOptions = static_cast<TypeDrawOptions>(FDrawOptions | Option(THtmlDocument::doCalcSize));
    // A copy, so that ACurrentPos is still at the top of the table when PaintTable starts.
    TPoint p = ACurrentPos;
    try {
      gestion.CalcLayout(*this, contenu, p);
    } catch (...) {
      FDrawOptions = options;
      throw;
    }
    FDrawOptions = options;
  }
  const bool resultat = gestion.PaintTable(*this, contenu, ACurrentPos);
  if (resultat) gestion.AdvanceBelowTable(*this, ACurrentPos);
  ABlock.FRects.assign(1, TRect{contenu.Left, contenu.Top, contenu.Left + gestion.WidthFinal,
                                ACurrentPos.Y});
  ABlock.FCalcRects.assign(1, TRect{contenu.Left, contenu.Top,
                                    contenu.Left + gestion.WidthOrigine, ACurrentPos.Y});
  // While measuring, a stretched table reports its natural width: 300 rather than the 500 it was
  // widened to, so the stretching does not enlarge the width measured for its surroundings.
  const int32_t droite = EnMesure() && gestion.Layout == tlExpanded
                             ? contenu.Left + gestion.WidthOrigine
                             : contenu.Left + gestion.WidthFinal;
  ACurrentPos.X = ARect.Left;
  GrowMaxX(ARect, contenu, droite, AMaxXPos);
  return resultat;
}
