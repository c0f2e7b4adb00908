/*
 * Checks colour reading, writing and the round trip between the two. The reader reports success
 * and always fills its output, with the caller's default when the text is no colour. Values are
 * TColor, with red in the low byte, so they look reversed beside the HTML text.
 */
#include "CommunProduits/Affichage/Dessin/Html/CouleursHtml.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor kDefaut = 0x010203;

TEST(CouleursHtml, ReadsNamesNumbersAndFunctions) {
  const struct {
    const char16_t* Texte;
    bool Lu;
    // Components keep their low byte: 300 - 256 = 44. A point separates like a comma, so 1.5, 2, 3
    // reads as 1, 5, 2. Without the closing bracket the last component is lost. Short hexadecimal
    // is padded on the left: #fff is 000FFF, hence 0xFF0F00. Plain 255 is read as the number
    // 0000FF, which is blue.
    TColor Attendue;
  } cas[] = {
      {u"rgb(300,0,0)", true, 44},
      {u"rgb(12)", true, 12},
      {u"rgb(10,20,30", true, 0x00140A},
      {u"rgb(1.5, 2, 3)", true, 0x020501},
      {u"  rgb(99999999999999999999999,0,0)", true, 0xFF},
      {u"(1,2,3)", false, kDefaut},
      {u"ab(1,2,3)", false, kDefaut},
      {u"rg(1,2,3)", false, kDefaut},
      {u"abcd(1,2,3)", false, kDefaut},
      {u"hsl(0,100,50)", true, clRed},
      {u"hsl(120, 100%, 25%)", true, 0x008000},
      {u"hsl(0,0,100)", true, clWhite},
      {u"#FF0000", true, clRed},
      {u"#00FF0000", true, clRed},
      {u"#fff", true, 0xFF0F00},
      {u"x0000FF", true, clBlue},
      {u"255", true, clBlue},
      {u"", true, clBlack},
      {u"red", true, clRed},
      {u"Red", true, clRed},
      {u"claRed", true, clRed},
      {u"REBECCAPURPLE", true, 0x993366},
      {u"rouge", false, kDefaut},
      {u"#12G", false, kDefaut},
      {u"#", false, kDefaut},
      {u"99999999999999999999999", false, kDefaut},
  };
  for (const auto& c : cas) {
    // Starting from clNone proves that a failed read writes the default and does not just leave
    // the variable alone.
    TColor couleur = clNone;
    EXPECT_EQ(ParseHtmlColor(c.Texte, couleur, kDefaut), c.Lu) << EnUtf8(c.Texte);
    EXPECT_EQ(couleur, c.Attendue) << EnUtf8(c.Texte);
  }
  TBorderColors cotes{};
  ParseColorAllSides(u"navy", cotes, kDefaut);
  EXPECT_EQ(cotes, (TBorderColors{clNavy, clNavy, clNavy, clNavy}));
  ParseColorAllSides(u"inconnue", cotes, kDefaut);
  EXPECT_EQ(cotes, (TBorderColors{kDefaut, kDefaut, kDefaut, kDefaut}));
}

TEST(CouleursHtml, WritesTheFirstNameOrHexadecimal) {
  EXPECT_EQ(CouleurVersHtml(clNone), u"white");
  EXPECT_EQ(CouleurVersHtml(0x0000FF), u"Red");
  EXPECT_EQ(CouleurVersHtml(0x123456), u"#563412");
  EXPECT_EQ(CouleurVersHtml(0xFFFF00), u"Aqua") << "before Cyan";
  EXPECT_EQ(CouleurVersHtml(0x808080), u"Gray") << "before Grey";
  EXPECT_EQ(CouleurVersHtml(0xFFF8F0), u"Aliceblue");
  // clNone cannot be in this list: it is written as white and would read back as another value.
  for (const TColor couleur :
       {TColor{0x123456}, TColor{clRed}, TColor{0xA9A9A9}, TColor{0x0A0B0C}}) {
    TColor relue = clNone;
    EXPECT_TRUE(ParseHtmlColor(CouleurVersHtml(couleur), relue, kDefaut));
    EXPECT_EQ(relue, couleur) << "read back";
  }
}

}  // namespace
