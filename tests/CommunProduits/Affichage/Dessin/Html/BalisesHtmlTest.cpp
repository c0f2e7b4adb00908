/*
 * Checks the markup that the tag builders return for font styles, colours, margins, escaped text,
 * pictures and glyphs, and the style and colour applied to links. Where a whole string is
 * compared, the order of the attributes and even a doubled space are part of the contract. The
 * glyph test fills one record step by step, and the picture test goes full circle: load, write as
 * a tag, decode the Base64, read the image back.
 */
#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Serialisation/Flux.h"
#include "CommunProduits/Serialisation/Textes/Base64.h"
#include "tests/CommunProduits/Affichage/Dessin/Ecran144Essai.h"

namespace {

TEST(BalisesHtml, StylesAndSpans) {
  // Style 0 is not empty: it writes explicit resets, which override what the element would
  // inherit. Style 15 sets all four bits, and each adds its own declaration.
  const struct {
    uint8_t Styles;
    const char16_t* Attendu;
  } polices[] = {
      {0, u"text-decoration:none; font-weight: normal; font-style: normal;"},
      {1, u"font-weight:bold;"},
      {2, u"font-weight:normal; font-style:italic;"},
      {15,
       u"font-weight:bold; font-style:italic; text-decoration:underline; "
       u"text-decoration:line-through;"},
  };
  for (const auto& p : polices) EXPECT_EQ(StylePoliceCss(p.Styles), p.Attendu) << int(p.Styles);

  // TColor keeps red in the low byte and blue in the high one, so 0x123456 comes out as #563412.
  EXPECT_EQ(StyleCouleursCss(CouleursCss(clYellow, clRed, 0x123456)),
            u"color: Red;background-color: Yellow;border: 1px #563412 solid;");
  EXPECT_EQ(StyleCouleursCss(CouleursVides()), u"");

  // With no style and no colour the text comes back bare, without a span, and the "<" is not
  // escaped.
  EXPECT_EQ(StyledSpan(u"a<b", 0, CouleursVides()), u"a<b");
  EXPECT_EQ(StyledSpan(u"t", 1, CouleursVides()), u"<span style=\"font-weight:bold;\">t</span>");
  // One colour is enough to create the span, and style 0 then adds its resets after it.
  EXPECT_EQ(StyledSpan(u"t", 0, CouleurCssSeule(fcsFont, clRed)),
            u"<span style=\"color: Red; text-decoration:none; font-weight: normal; font-style: "
            u"normal;\">t</span>");
  // Without a colour there is no span to carry the attributes, so they are dropped.
  EXPECT_EQ(SpanWithAttributes(u"t", CouleursVides(), u"id=\"x\""), u"t");
  EXPECT_EQ(SpanWithAttributes(u"t", CouleurCssSeule(fcsBkg, clBlue), u"id=\"x\""),
            u"<span id=\"x\" style=\"background-color: Blue;\">t</span>");
}

TEST(BalisesHtml, MarginsEscapesAndLines) {
  // The record starts with the left side and CSS with the top one, so 1, 2, 3, 4 is written 2, 3,
  // 4, 1.
  EXPECT_EQ(MarginsToCss({1, 2, 3, 4}, true), u"style=\"margin: 2px 3px 4px 1px;\"");
  EXPECT_EQ(MarginsToCss({1, 2, 3, 4}, false), u"margin: 2px 3px 4px 1px;");
  EXPECT_EQ(MarginsToCss({}, true), u"");
  EXPECT_EQ(EchapperHtml(u"a&b<c>\"d'"), u"a&amp;b&lt;c&gt;&quot;d'");
  // Both CRLF and a lone LF become a break here and the final CR vanishes, while the next function
  // replaces only the CRLF pair.
  EXPECT_EQ(TextToHtmlLines(u"a<\r\nb\nc\r"), u"a&lt;<br />b<br />c");
  EXPECT_EQ(TexteMultiligneVersHtml(u"a\r\nb\nc\r"), u"a<br />b\nc\r");
}

TEST(BalisesHtml, ImagesAndGlyphTags) {
  EXPECT_EQ(ImgTag(u"QUJD", 0, {}, {}, {}), u"<img  src=\"data:image/png;base64,QUJD\"/>");
  EXPECT_EQ(ImgTag(u"QUJD", 1, {0, 0, 0, 5}, u"a\"b", u"i1"),
            u"<img id=\"i1\" title=\"a&quot;b\" style=\"margin: 0px 0px 5px 0px;\" "
            u"src=\"data:image/jpg;base64,QUJD\"/>");

  const TypeInfoChar basique = TypeInfoChar::CreateBasic(C_icon_ok, clRed, efsNormal, rNormal);
  EXPECT_EQ(CodePictoVersHtml(C_icon_ok, clRed, u"Fait", 12, u"x:y;"),
            u"<plimfont title=\"Fait\" plimdtrclr=\"Black\" plimcode=\"\uF00C\" "
            u"style=\"font-size: 12pt;color: Red; x:y;\" />");
  EXPECT_EQ(PictoVersBaliseHtml(basique, {}, 0, {}, u"id=\"p\" "),
            u"<plimfont plimdtrclr=\"Black\" plimcode=\"\uF00C\" style=\"color: Red; \" id=\"p\" "
            u"/>");

  TypeInfoChar complet =
      TypeInfoChar::CreateFull(C_icon_lock, fsCheckAll, taAlignBottom, fcRed, efsNormal);
  complet.BkgColor = clYellow;
  complet.DetourageColor = clNone;
  complet.DetourageForce = true;
  complet.AvecRondBlancDessous = true;
  complet.FullFrameSuperpositionInfo.push_back(
      TypeFullFrameSuperpositionInfoChar::CreateFFBasic(C_icon_remove, rPetit, fcBlue));
  EXPECT_EQ(PlimFontAttributes(complet, {}, 0, {}),
            u"plimdtrfr plimblcds plimsup=\"fsCheckAll\" plimsupclr=\"fcRed\" "
            u"ffplimcode=\"\uF00D\" ffplimratio=\"rPetit\" ffplimclr=\"fcBlue\" ffplimdtr "
            u"plimcode=\"\uF023\" style=\"vertical-align:bottom;background-color:Yellow;\"");
  // An overlay text takes the place of the overlay icon, so plimsup must disappear. The overlay's
  // alignment also replaces the bottom alignment set above.
  complet.InfoSuperposition.SuperposText = u"12";
  complet.InfoSuperposition.SuperposVAlign = taVerticalCenter;
  const String avecTexte = PlimFontAttributes(complet, {}, 0, {});
  EXPECT_NE(avecTexte.find(u"plimsuptxt=\"12\" plimsupclr"), String::npos);
  EXPECT_EQ(avecTexte.find(u"plimsup=\""), String::npos);
  EXPECT_NE(avecTexte.find(u"vertical-align:center;"), String::npos);
}

class BalisesHtmlImages : public TBoucleFichesEssai {};

TEST_F(BalisesHtmlImages, PngTagCarriesTheUnscaledPicture) {
  EXPECT_EQ(PngVersBaliseImg(nullptr, 0, {}, {}, {}), u"");
  TKzPngImage vide;
  EXPECT_EQ(PngVersBaliseImg(&vide, 0, {}, {}, {}), u"");

  PasserEcran144();
  TKzPngImage source;
  source.LoadFromResourceName(HInstance, u"Large32x16");
  ASSERT_TRUE(source.GetUpscaled());
  // 32 pixels at 144 dpi make 32 * 1.5 = 48.
  ASSERT_EQ(source.GetWidth(), 48);
  const String balise = PngVersBaliseImg(&source, 0, {}, u"t", {});
  const String prefixe = u"<img title=\"t\"  src=\"data:image/png;base64,";
  ASSERT_TRUE(balise.starts_with(prefixe)) << EnUtf8(balise);
  // The 3 characters cut from the end are the closing "/> of the tag.
  const String base64 = balise.substr(prefixe.size(), balise.size() - prefixe.size() - 3);
  EXPECT_NE(base64.find(u"\r\n"), String::npos) << "lines of 76";
  EXPECT_EQ(base64.find(u"\r\n"), 76u);
  TFluxMemoire flux(DecoderBase64(base64));
  TPngImage relue;
  relue.LoadFromStream(flux);
  EXPECT_EQ(relue.GetWidth(), 32);
  EXPECT_EQ(relue.GetHeight(), 16);
}

TEST(BalisesHtml, LinkLooks) {
  EXPECT_EQ(UrlTypeFromClass(u"over"), utRollOver);
  EXPECT_EQ(UrlTypeFromClass(u"clair"), utDefaultClair);
  EXPECT_EQ(UrlTypeFromClass(u"Clair"), utDefault);
  TFontStyles styles = fsBold | fsUnderline;
  TColor couleur = clNone;
  // Styles and colour are changed in place: roll-over clears the underline but keeps bold, and the
  // next call puts the underline back.
  ApplyUrlStyle(utRollOver, styles, couleur);
  EXPECT_EQ(styles, fsBold);
  EXPECT_EQ(couleur, 0xD25214);
  ApplyUrlStyle(utDefaultClair, styles, couleur);
  EXPECT_EQ(styles, fsBold | fsUnderline);
  EXPECT_EQ(couleur, 0xFFFD74);
}

}  // namespace
