/*
 * Paints small tables and checks the column and row figures that their TTableManager worked out:
 * percentages, spans, widths, positions and heights. Gestion paints the document and returns the
 * manager, which belongs to that document, so each TDessinHtml stays in a variable while its
 * manager is read. Expected sizes are built from the padding and spacing read back from the cells,
 * so a change of those defaults does not upset most of the arithmetic.
 */
#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Dessin/Html/TableHtml.h"
#include "tests/CommunProduits/Affichage/Dessin/Html/DessinHtmlEssai.h"

namespace {

// The manager of the first table of AEssai once it is painted.
TTableManager& Gestion(TDessinHtml& AEssai) {
  // Painting comes first because the figures read by the tests are computed during it.
  AEssai.Dessiner();
  for (THtmlContent* noeud : AEssai.Document.FlatChildNodes())
    if (auto* bloc = dynamic_cast<THtmlBlock*>(noeud); bloc != nullptr && bloc->BlockType() == hbTable)
      return bloc->TableManager();
  throw std::runtime_error("no table");
}

// An index out of range throws through at(), but Block is dereferenced as it is, so the slot must
// hold a cell.
THtmlBlock& Cellule(TTableManager& AGestion, size_t ARow, size_t ACol) {
  return *AGestion.Cells.at(ARow).at(ACol).Block;
}

}  // namespace

TEST(TableHtml, PerCentWidthsAreNormalisedFirstColumnFirst) {
  TDessinHtml essai(
      u"<table><tr><td style=\"width:50%\">a</td><td style=\"width:50%\">b</td><td style=\"width:50%\">c</td></tr>"
      u"</table>");
  TTableManager& gestion = Gestion(essai);
  // The three widths add up to 150 and are scaled to 100: 33 each, and the first column takes the
  // remaining 1.
  EXPECT_EQ(gestion.ColPerCentWidth, (std::vector<int32_t>{34, 33, 33}));
  EXPECT_EQ(gestion.SizePerCentColCnt, 3);

  TDessinHtml mixte(u"<table><tr><td style=\"width:80px\">a</td></tr><tr><td style=\"width:30%\">b</td></tr>"
                    u"</table>");
  TTableManager& g = Gestion(mixte);
  // One column has 80px in one row and 30% in the other; the fixed width wins and the percentage
  // stays 0.
  EXPECT_EQ(g.ColFixedWidth, (std::vector<int32_t>{80}));
  EXPECT_EQ(g.ColPerCentWidth, (std::vector<int32_t>{0}));
  EXPECT_EQ(g.SizePxColCnt, 1);
}

TEST(TableHtml, SpansAreCutAndEmptyColumnsRemoved) {
  TDessinHtml coupe(u"<table><tr><td>a</td><td>b</td></tr><tr><td colspan=\"3\">c</td></tr>"
                    u"<tr><td colspan=\"1\">d</td><td>e</td></tr></table>");
  TTableManager& g = Gestion(coupe);
  // The colspan of 3 does not create a third column; it is cut to the two that real cells define.
  EXPECT_EQ(g.MaxCols, 2);
  EXPECT_EQ(Cellule(g, 1, 0).ColSpan(), 2);
  // A span of one column is stored as 0, the same as no span at all.
  EXPECT_EQ(Cellule(g, 2, 0).ColSpan(), 0);

  // The middle column is only ever covered by spans: it goes and the spans shrink.
  TDessinHtml vide(u"<table><tr><td colspan=\"2\">a</td><td>b</td></tr>"
                   u"<tr><td colspan=\"2\">c</td><td>d</td></tr></table>");
  TTableManager& v = Gestion(vide);
  EXPECT_EQ(v.MaxCols, 2);
  EXPECT_EQ(Cellule(v, 0, 0).ColSpan(), 0);
  EXPECT_EQ(Cellule(v, 1, 1).GetDepth().empty(), false);

  TDessinHtml rien(u"<table><tr></tr><tr></tr></table>");
  TTableManager& r = Gestion(rien);
  // Rows without cells must give a table of no width rather than a failure.
  EXPECT_EQ(r.MaxCols, 0);
  EXPECT_EQ(r.WidthFinal, 0);
}

TEST(TableHtml, ColumnsShrinkAboveTheAverageAndExpandFromTheFirstCells) {
  // Two narrow columns of 20 and one of 200 in 150 pixels: only the wide one shrinks.
  TDessinHtml etroit(u"<table><tr><td style=\"width:20px;height:10px\"></td><td style=\"width:20px;height:10px\">"
                     u"</td><td style=\"width:200px;height:10px\"></td></tr></table>",
                     150, 100);
  TTableManager& g = Gestion(etroit);
  EXPECT_EQ(g.Layout, tlCollapsed);
  const int32_t s = g.Spacing();
  EXPECT_EQ(s, 1) << "a borderless table still spaces its cells";
  // A declared width covers the content only, so both side paddings are added to get the column
  // width.
  const int32_t pad = Cellule(g, 0, 0).PaddingLeft(0) + Cellule(g, 0, 0).PaddingRight(0);
  EXPECT_EQ(g.CacheColWidths[0], 20 + pad);
  EXPECT_EQ(g.CacheColWidths[1], 20 + pad);
  // Three columns cost three spacings. With a spacing of 1, the wide column gets 107 minus twice
  // the padding.
  EXPECT_EQ(g.CacheColWidths[2], 150 - 3 * s - 2 * (20 + pad));
  EXPECT_EQ(g.CacheLefts, (std::vector<int32_t>{0, 20 + pad + s, 2 * (20 + pad + s)}));

  // 100% of 200: the two free columns share the rest, the first one pixel more.
  TDessinHtml large(u"<table style=\"width:100%\"><tr><td style=\"width:10px;height:10px\"></td>"
                    u"<td style=\"width:11px;height:10px\"></td></tr></table>",
                    200, 100);
  TTableManager& l = Gestion(large);
  EXPECT_EQ(l.Layout, tlExpanded);
  // With a spacing of 1 this is 177 minus twice the padding, which is odd, so there is a spare
  // pixel for the first column. A padding of 2 gives 173, shared as 87 and 86.
  const int32_t libre = 200 - 2 * s - (10 + pad) - (11 + pad);
  EXPECT_EQ(l.CacheColWidths[0], 10 + pad + libre / 2 + libre % 2);
  EXPECT_EQ(l.CacheColWidths[1], 11 + pad + libre / 2);

  TDessinHtml naturel(u"<table><tr><td style=\"width:10px;height:10px\"></td></tr></table>", 200, 100);
  EXPECT_EQ(Gestion(naturel).Layout, tlFixed);
}

TEST(TableHtml, RowSpanningCellEnlargesItsRowsLastTakesTheRemainder) {
  TDessinHtml essai(u"<table><tr><td rowspan=\"2\" style=\"width:10px;height:100px\"></td>"
                    u"<td style=\"width:10px;height:10px\"></td></tr>"
                    u"<tr><td style=\"width:10px;height:20px\"></td></tr></table>",
                    200, 300);
  TTableManager& g = Gestion(essai);
  const int32_t pv = Cellule(g, 0, 1).PaddingTop() + Cellule(g, 0, 1).PaddingBottom();
  const int32_t h0 = 10 + pv, h1 = 20 + pv;
  // The tall cell also covers the spacing between its two rows, so the rows themselves only have
  // to supply the rest.
  const int32_t d = 100 + pv - g.Spacing();
  // The height is shared in proportion to the natural heights, rounded down. With a padding of 2
  // and a spacing of 1, 101 is shared between 12 and 22 as 35 and 66.
  EXPECT_EQ(g.CacheRowHeights[0], h0 * d / (h0 + h1));
  EXPECT_EQ(g.CacheRowHeights[1], d - h0 * d / (h0 + h1));
  const TRect& haut = Cellule(g, 0, 0).Rects().at(0);
  EXPECT_EQ(haut.Height(), 100 + pv);
  // Both cells end on the same line only because the last row takes the rounding remainder.
  EXPECT_EQ(Cellule(g, 1, 1).Rects().at(0).Bottom, haut.Bottom);
}
