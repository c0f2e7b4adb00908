/*
 * Checks what a capture canvas records and measures when cell-painting calls are sent to it
 * instead of a real canvas. Each test builds a capture over the canvas of a white bitmap, opens a
 * cell, sends it texts, pictures or HTML, then reads back the width, the text, the picture or the
 * cell's description. Expected widths are measured on that same bitmap canvas, so no font metric
 * is written into the tests. The mode given at creation decides what is kept, which is why several
 * tests repeat the same calls in more than one mode. The last test checks the measure against
 * pixels really painted.
 */
#include "CommunProduits/Affichage/Listes/CanevasCapture.h"

#include <gtest/gtest.h>

#include <random>

#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Base/Format.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"

namespace {

// A capture on a bitmap's canvas (Arial 8 points at 96 dpi), the cell at (10, 5).
class CanevasCapture : public testing::Test {
 protected:
  CanevasCapture() { PreparerBitmap(FBitmap, 600, 200, clWhite); }

  TCanvas& Reel() { return *FBitmap.GetCanvas(); }
  std::unique_ptr<TCanvasExportCSV> Capture(TModeExport AMode) {
    auto capture = std::make_unique<TCanvasExportCSV>(Reel(), 4, 2, AMode);
    capture->PrepareNextCellExportCSV(kCellule);
    return capture;
  }

  // The left edge is deliberately not zero. Widths are expected from the cell's left, so a text
  // ending at x = 60 must give 50, and a capture that forgot the offset would fail.
  static constexpr TRect kCellule{10, 5, 210, 25};
  TBitmap FBitmap;
};

TEST_F(CanevasCapture, TextsAtOnePointStandSideBySide) {
  auto capture = Capture(meCalcSize);
  const TSize a = Reel().TextExtent(u"Emploi");
  const TSize b = Reel().TextExtent(u"du temps");
  EXPECT_EQ(capture->AjouterTexte(10, 5, u"Emploi").cx, a.cx);
  capture->TextOut(10, 5, u"du temps");
  // The gap between two texts laid at one point is the height of a digit, not its width. Texts 40
  // and 50 wide with a height of 14 give 104.
  const int32_t ecart = Reel().TextExtent(u"0").cy;
  EXPECT_EQ(capture->GetWidth(), a.cx + b.cx + ecart);
  EXPECT_EQ(capture->GetTexte(), u"") << "meCalcSize keeps no text";
}

TEST_F(CanevasCapture, StackedTextsCoverTheirUnion) {
  auto capture = Capture(meCalcSize);
  const TSize a = Reel().TextExtent(u"Lundi");
  const TSize b = Reel().TextExtent(u"Mercredi");
  capture->TextOut(20, 5, u"Lundi");
  capture->TextOut(14, 5 + a.cy, u"Mercredi");
  // The furthest right edge wins, whichever line it belongs to. With widths of 30 and 50 the edges
  // are 50 and 64, so the width is 64 - 10 = 54.
  EXPECT_EQ(capture->GetWidth(), std::max(20 + a.cx, 14 + b.cx) - kCellule.Left);
  // A third line is measured against the area drawn, not one shifted to the first item's corner.
  const TSize c = Reel().TextExtent(u"Mathématiques");
  capture->TextOut(17, 5 + a.cy + b.cy, u"Mathématiques");
  EXPECT_EQ(capture->GetWidth(), std::max({20 + a.cx, 14 + b.cx, 17 + c.cx}) - kCellule.Left);
}

// A blank text is no text in any mode; a picture in meCSV is only remembered.
TEST_F(CanevasCapture, BlankTextsAndPicturesPerMode) {
  TKzPngImage png;
  png.LoadFromResourceNameNoDPI(u"BouclierElevation");
  for (const TModeExport mode : {meCSV, meCalcSize, meCalcInfoCell, meInfosCell}) {
    auto capture = Capture(mode);
    EXPECT_EQ(capture->AjouterTexte(10, 5, u"   "), TSize{}) << int(mode);
    capture->TextRect({10, 5, 50, 20}, 10, 5, u" \t ");
    EXPECT_EQ(capture->GetTexte(), u"") << int(mode);
    // With nothing recorded the width is minus the cell's left, here -10, and not zero.
    EXPECT_EQ(capture->GetWidth(), -kCellule.Left) << int(mode);
    capture->Draw(10, 5, &png);
    EXPECT_EQ(capture->GetGraphic(), &png) << int(mode);
    // Only the two calculating modes count the picture, with 2 pixels added to its width. Drawn at
    // the cell's left edge, a 16-pixel picture gives 18.
    const bool mesure = mode == meCalcSize || mode == meCalcInfoCell;
    EXPECT_EQ(capture->GetWidth(), mesure ? png.GetWidth() + 2 : -kCellule.Left) << int(mode);
    EXPECT_EQ(capture->GetInfoCell().Initialized(), mesure) << int(mode);
    // Opening the next cell forgets the picture. The capture returns the very pointer it was
    // given, so the picture is declared outside the loop and outlives each capture.
    capture->PrepareNextCellExportCSV(kCellule);
    EXPECT_EQ(capture->GetGraphic(), nullptr);
  }
}

TEST_F(CanevasCapture, CsvJoinsTrimmedTextsWithOneBlank) {
  for (const TModeExport mode : {meCSV, meInfosCell}) {
    auto capture = Capture(mode);
    capture->TextOut(10, 5, u"  a  ");
    capture->TextOut(10, 5, u"b");
    EXPECT_EQ(capture->GetTexte(), u"a b");
  }
}

// Plain text met before or after HTML is escaped: a captured value never becomes markup.
TEST_F(CanevasCapture, HtmlAfterTextEscapesTheText) {
  auto capture = Capture(meCalcInfoCell);
  capture->TextOut(10, 5, u"x<y");
  const int32_t largeur = Reel().TextExtent(u"x<y").cx;
  capture->AjouterHtml(u"<b>gras</b>");
  capture->TextOut(10, 5, u"a&b");
  // The bracketed number is the width of the plain text met before the HTML, measured on its raw
  // characters and not on the escaped ones. The text that follows the HTML does not add to it.
  EXPECT_EQ(capture->GetTexte(), Format(u"<veskohtml!>[%d]x&lt;y <b>gras</b> a&amp;b", {largeur}));
  EXPECT_EQ(capture->GetInfoCell().FDrawCell, dwHtml);
  // The cell's description keeps the HTML fragment alone, while GetTexte joins it with the escaped
  // texts around it.
  EXPECT_EQ(capture->GetInfoCell().FTexte, u"<b>gras</b>");

  auto csv = Capture(meCSV);
  csv->AjouterHtml(u"<b>ignoré</b>");
  EXPECT_EQ(csv->GetTexte(), u"");
}

TEST_F(CanevasCapture, PlainTextThatLooksLikeListHtmlStaysText) {
  auto capture = Capture(meCalcInfoCell);
  capture->TextOut(10, 5, u"<veskohtml!><b>x</b>");
  // The text begins with the marker that announces HTML, so returned as it is it would read as
  // markup. It comes back behind a marker of the capture's own, with its characters escaped.
  EXPECT_EQ(capture->GetTexte(), u"<veskohtml!>[0]&lt;veskohtml!&gt;&lt;b&gt;x&lt;/b&gt;");
}

TEST_F(CanevasCapture, PngBecomesALeftOrRightElement) {
  TKzPngImage png;
  png.LoadFromResourceNameNoDPI(u"BouclierElevation");
  auto capture = Capture(meCalcInfoCell);
  capture->Draw(10, 5, &png);
  capture->TextOut(40, 5, u"Admin");
  // The second picture lies beyond the text, which starts at 40, and is expected on the right; the
  // first, at 10, on the left.
  capture->StretchDraw({80, 5, 90, 15}, &png);
  const TypeInfosCell& cellule = capture->GetInfoCell();
  EXPECT_EQ(cellule.FDrawCell, dwCustom);
  ASSERT_EQ(cellule.FLeftElementInfos.size(), 1u);
  ASSERT_EQ(cellule.FRightElementInfos.size(), 1u);
  EXPECT_EQ(cellule.FLeftElementInfos[0].FKind, pkPng);
  EXPECT_EQ(cellule.FLeftElementInfos[0].FText, u"BouclierElevation");
  EXPECT_EQ(cellule.FRightElementInfos[0].FText, u"BouclierElevation");
}

TEST_F(CanevasCapture, TextRectRecordsAtTheRectangleCorner) {
  auto capture = Capture(meCalcSize);
  // The point (500, 500) lies far outside the rectangle, so using it instead of the corner (30, 8)
  // would give a width of at least 490.
  capture->TextRect({30, 8, 100, 20}, 500, 500, u"Salle");
  EXPECT_EQ(capture->GetWidth(), 30 + Reel().TextExtent(u"Salle").cx - kCellule.Left);
}

// Fonts set on the capture do not measure: the reference font, taken at creation, does.
TEST_F(CanevasCapture, MeasuresInTheReferenceFont) {
  auto capture = Capture(meCalcSize);
  const int32_t normal = Reel().TextWidth(u"Emploi du temps");
  capture->GetFont()->SetStyle(fsBold);
  capture->GetFont()->SetSize(20);
  EXPECT_EQ(capture->TextWidth(u"Emploi du temps"), normal);
  EXPECT_EQ(capture->TextHeight(u"0"), Reel().TextHeight(u"0"));
}

// 200 generated cells painted on the bitmap and on the capture, their texts in one row or one
// above the other as the list's paint procedures lay them: the width measured is the painted one
// (the text cells filled by an opaque brush) within a pixel.
TEST_F(CanevasCapture, MeasuredWidthMatchesThePainting) {
  const char16_t* mots[] = {u"Lundi", u"8h00", u"Mathématiques",      u"Salle 12", u"M. Dupont",
                            u"WWW",   u"iii",  u"Éducation physique", u"6e B",     u"—"};
  // A fixed seed with plain remainders gives the same 200 cells at each run, so a failing cell can
  // be replayed.
  std::mt19937 alea(85);
  TCanvas& reel = Reel();
  const int32_t hauteur = reel.TextHeight(u"0");
  for (int cas = 0; cas < 200; ++cas) {
    reel.GetBrush()->SetColor(clWhite);
    reel.FillRect({0, 0, 600, 200});
    // The brush turns yellow only after the white fill. Each text then paints its whole background
    // in a colour that counts as ink, so the blank columns at a word's edges are measured too.
    reel.GetBrush()->SetColor(clYellow);
    auto capture = Capture(meCalcSize);
    const bool enLigne = alea() % 2 == 0;
    String trace;
    int32_t x = kCellule.Left + static_cast<int32_t>(alea() % 8), y = kCellule.Top;
    const int textes = 1 + static_cast<int>(alea() % 3);
    for (int t = 0; t < textes; ++t) {
      const char16_t* mot = mots[alea() % std::size(mots)];
      trace += Format(u"%s@%d,%d ", {mot, x, y});
      reel.TextOut(x, y, mot);
      capture->TextOut(x, y, mot);
      if (enLigne) {
        x += reel.TextWidth(mot) + 1 + static_cast<int32_t>(alea() % 6);
      } else {
        x = kCellule.Left + static_cast<int32_t>(alea() % 30);
        y += hauteur;
      }
    }
    const TRect encre = BornesEncre(FBitmap, clWhite);
    EXPECT_NEAR(capture->GetWidth(), encre.Right - kCellule.Left, 1)
        << "cellule " << cas << (enLigne ? " en ligne " : " empilee ") << EnUtf8(trace);
  }
}

}  // namespace
