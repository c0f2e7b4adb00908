/*
 * Draws small snippets of form controls and checks the rectangles they leave, and in two tests the
 * pixels as well. Each test builds a drawing, runs it, then finds its controls by kind and rank,
 * since the rectangles are read only after drawing.
 */
#include <gtest/gtest.h>

#include "tests/CommunProduits/Affichage/Dessin/Html/DessinHtmlEssai.h"

namespace {

using TDoc = THtmlDocument;

// Returns the control of the given kind at a zero-based rank in document order. The rank is tested
// last in the condition, so it counts down only on nodes of the right kind. A missing control
// throws, which ends the test instead of handing back a null.
THtmlInLine& Controle(TDessinHtml& AEssai, TypeHtmlInLine AKind, size_t ARang = 0) {
  for (THtmlContent* noeud : AEssai.Document.FlatChildNodes())
    if (auto* enLigne = dynamic_cast<THtmlInLine*>(noeud);
        enLigne != nullptr && enLigne->InLineType() == AKind && ARang-- == 0)
      return *enLigne;
  throw std::runtime_error("no such control");
}

}  // namespace

// At 144 dpi the sizes are one and a half times those at 96, rounded down: 11 gives 16.5, so 16,
// and 13 gives 19.5, so 19.
TEST(ControlesHtml, BoxSizesFollowTheResolution) {
  struct {
    int32_t Dpi;
    int32_t Case, Radio;
  } cas[]{{96, 11, 13}, {144, 16, 19}};
  for (const auto& c : cas) {
    TDessinHtml essai(u"<input type=\"checkbox\" checked><input type=\"radio\">"
                      u"<input type=\"hidden\" value=\"x\">");
    PreparerBitmap(essai.Bitmap, 300, 100, clWhite, c.Dpi);
    // Print mode takes the canvas font's resolution.
    essai.Dessiner(TDoc::Option(TDoc::doPrintMode));
    const TRect boite = Controle(essai, hiInput, 0).Rects().at(0);
    EXPECT_EQ(boite.Width(), c.Case) << c.Dpi;
    EXPECT_EQ(boite.Height(), c.Case) << c.Dpi;
    EXPECT_EQ(Controle(essai, hiInput, 1).Rects().at(0).Width(), c.Radio) << c.Dpi;
    EXPECT_TRUE(Controle(essai, hiInput, 2).Rects().empty()) << "hidden: no room";
  }
}

TEST(ControlesHtml, ButtonsKeepTheirMinimumWidths) {
  TDessinHtml essai(u"<input type=\"button\"><input type=\"button\" value=\"a\">");
  essai.Dessiner();
  const TRect vide = Controle(essai, hiInput, 0).Rects().at(0);
  // An empty button stays about square, at most 2 pixels narrower than high. A button with a short
  // text is at least as wide as two M.
  EXPECT_GE(vide.Width(), vide.Height() - 2);
  EXPECT_GE(Controle(essai, hiInput, 1).Rects().at(0).Width(),
            2 * essai.Canvas().TextWidth(u"M"));
  EXPECT_EQ(Controle(essai, hiInput, 1).Rects().size(), 2u);
}

TEST(ControlesHtml, SelectIsClippedToTheRectangle) {
  TDessinHtml essai(u"<select><option>une option bien plus large que la zone</option></select>", 80,
                    60);
  essai.Dessiner();
  const auto& rects = Controle(essai, hiSelect).Rects();
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_LE(rects[1].Right, 80);
  // The two rectangles touch: the second starts where the first ends, and it must stop at the 80
  // pixels of the zone even though the option is wider.
  EXPECT_EQ(rects[0].Right, rects[1].Left);
}

TEST(ControlesHtml, DisabledTextAreaIsGreyed) {
  TDessinHtml essai(u"<textarea disabled style=\"width:100px;height:40px\">texte</textarea>", 200,
                    100);
  essai.Dessiner();
  const TRect boite = Controle(essai, hiTextArea).Rects().at(0);
  // Three pixels in from the bottom left corner the point is clear of the border and the text, so
  // it shows the disabled background.
  EXPECT_EQ(essai.Canvas().GetPixel(boite.Left + 3, boite.Bottom - 3), TColor{0xF5F5F5});
  bool gris = false;
  for (const TRect& r : essai.Texte(u"texte").Rects())
    for (int32_t y = r.Top; y < r.Bottom; ++y)
      for (int32_t x = r.Left; x < r.Right; ++x) {
        // One pixel that is neither background nor black is enough, provided its low byte, the red
        // one, is above 0x40. This shows text lighter than black without fixing an exact shade.
        const TColor p = essai.Canvas().GetPixel(x, y);
        gris = gris || (p != 0xF5F5F5 && p != clBlack && (p & 0xFF) > 0x40);
      }
  EXPECT_TRUE(gris);
}

TEST(ControlesHtml, ToggleKeepsItsRoomButIsNotPaintedInPrintMode) {
  TDessinHtml essai(u"<input type=\"toggleswitch\" checked>");
  essai.Dessiner(TDoc::Option(TDoc::doPrintMode));
  const TRect r = Controle(essai, hiInput).Rects().at(0);
  EXPECT_EQ(r.Width(), 2 * essai.Canvas().TextHeight(u"M"));
  // Empty ink bounds mean that nothing differs from the background. The normal drawing below acts
  // as the control: the same switch then leaves ink.
  EXPECT_EQ(BornesEncre(essai.Bitmap, essai.Document.Palette().GetBackgroundColor()), TRect{});
  essai.Dessiner();
  EXPECT_NE(BornesEncre(essai.Bitmap, essai.Document.Palette().GetBackgroundColor()), TRect{});
}
