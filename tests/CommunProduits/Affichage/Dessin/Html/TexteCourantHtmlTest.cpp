/*
 * Checks how a run of text is cut into rectangles when it is painted: wrapping, clipping, viewer
 * mode, rotation and raised or lowered words. Each test paints into a small area, finds a run by
 * its exact text and reads the rectangles left on it. Positions are compared with each other or
 * with the area's edge, since word widths depend on the font.
 */
#include <gtest/gtest.h>

#include "tests/CommunProduits/Affichage/Dessin/Html/DessinHtmlEssai.h"

namespace {
using TDoc = THtmlDocument;
}  // namespace

TEST(TexteCourantHtml, WordWiderThanTheRectangleIsCutAtTheStartOfALine) {
  TDessinHtml essai(u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bb", 60, 100);
  essai.Dessiner();
  const auto& mots = essai.Texte(u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bb").Rects();
  ASSERT_EQ(mots.size(), 2u);
  EXPECT_EQ(mots[0].Left, 0);
  EXPECT_LE(mots[0].Right, 60);
  EXPECT_EQ(mots[1].Left, 0) << "the next segment starts a new line";
  EXPECT_GT(mots[1].Top, mots[0].Top);
}

TEST(TexteCourantHtml, NoWrapStopsAtTheEdgeWhenHidden) {
  const StringView texte = u"un deux trois quatre cinq six sept huit";
  TDessinHtml cache(String(u"<div style=\"white-space:nowrap;overflow:hidden\">") + String(texte) +
                        u"</div>",
                    60, 100);
  cache.Dessiner();
  THtmlInLine& run = cache.Texte(texte);
  EXPECT_FALSE(run.GetFullyVisible());
  for (const TRect& r : run.Rects()) EXPECT_EQ(r.Top, run.Rects().front().Top) << "one line";
  // Words beyond the edge get no rectangle, so fewer than the eight words of the text remain.
  EXPECT_LT(run.Rects().size(), 8u);

  TDessinHtml visible(String(u"<div style=\"white-space:nowrap\">") + String(texte) + u"</div>", 60,
                      100);
  visible.Dessiner();
  const auto& mots = visible.Texte(texte).Rects();
  ASSERT_EQ(mots.size(), 8u);
  EXPECT_EQ(mots.back().Top, mots.front().Top);
  EXPECT_GT(mots.back().Left, 60) << "runs on past the rectangle";
}

TEST(TexteCourantHtml, ViewerModeKeepsOneWordPerRectangle) {
  TDessinHtml essai(u"un deux, trois! quatre", 300, 100);
  essai.Dessiner(TDoc::Option(TDoc::doViewerMode));
  THtmlInLine& run = essai.Texte(u"un deux, trois! quatre");
  // Each word keeps its punctuation and the space after it, and the array runs parallel to Rects.
  EXPECT_EQ(run.TextArray(), (std::vector<String>{u"un ", u"deux, ", u"trois! ", u"quatre"}));
  EXPECT_EQ(run.TextArray().size(), run.Rects().size());
  // The same document painted without the option must drop the words kept by the previous
  // painting.
  essai.Dessiner();
  EXPECT_TRUE(run.TextArray().empty());
}

TEST(TexteCourantHtml, RotatedRunStandsUp) {
  TDessinHtml essai(u"<div style=\"transform:rotate(90deg)\">Vertical</div>", 300, 200);
  essai.Dessiner();
  THtmlInLine& run = essai.Texte(u"Vertical");
  // The extent is measured upright, so a quarter turn swaps it: cx becomes the height and cy the
  // width.
  const TSize taille = essai.Canvas().TextExtent(u"Vertical");
  ASSERT_EQ(run.Rects().size(), 1u);
  EXPECT_EQ(run.Rects()[0].Width(), taille.cy);
  EXPECT_EQ(run.Rects()[0].Height(), taille.cx);
  const TRect encre = BornesEncre(essai.Bitmap, clWhite);
  const TRect boite = run.Rects()[0];
  // Without this check an empty result, all zeros, could satisfy the bounds below.
  EXPECT_FALSE(IsRectEmpty(encre));
  EXPECT_GE(encre.Left, boite.Left);
  EXPECT_GE(encre.Top, boite.Top);
  EXPECT_LE(encre.Right, boite.Right);
  EXPECT_LE(encre.Bottom, boite.Bottom) << "the text stays in its box";
}

TEST(TexteCourantHtml, SubAndSupShiftTheirWords) {
  TDessinHtml essai(u"x<sup>2</sup> y<sub>i</sub>", 300, 100);
  essai.Dessiner();
  // Tops grow downwards, so the superscript must have a smaller one and the subscript a larger
  // one.
  const int32_t base = essai.Texte(u"x").Rects().at(0).Top;
  EXPECT_LT(essai.Texte(u"2").Rects().at(0).Top, base);
  EXPECT_GT(essai.Texte(u"i").Rects().at(0).Top, base);
}
