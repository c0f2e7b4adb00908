/*
 * Covers the text helpers of the HTML code, which work on strings and tables without any painting:
 * the marker that carries a width in front of the markup, the conversion to plain text, the
 * removal of spaces and characters, and the keyword tables. Cases sit in local tables, and a
 * failure prints its input in UTF-8.
 */
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Dessin/Html/VocabulaireHtml.h"

namespace {

TEST(TexteHtml, MarkAndUnmark) {
  const String marque = MarquerTexteHtml(u"<b>a</b>", 300);
  EXPECT_EQ(marque, u"<veskohtml!>[300]<b>a</b>");
  EXPECT_TRUE(EstTexteHtml(marque));
  EXPECT_FALSE(EstTexteHtml(u"<VESKOHTML!>[300]a"));
  // Empty text gets no marker, whereas a width of 0 is written out and later read back as the
  // default.
  EXPECT_EQ(MarquerTexteHtml(u"", 300), u"");
  EXPECT_EQ(MarquerTexteHtml(u"a", 0), u"<veskohtml!>[0]a");

  // 77 is the default passed in, used when the width is 0, empty or absent. Otherwise the leading
  // digits count, so 12px gives 12, and a number too large stops at 2147483647. An unclosed
  // bracket returns the text whole, marker included.
  const struct {
    const char16_t* Texte;
    const char16_t* Html;
    int32_t Largeur;
  } cas[] = {
      {u"<veskohtml!>[300]<b>a</b>", u"<b>a</b>", 300},
      {u"<veskohtml!>[0]<b>a</b>", u"<b>a</b>", 77},
      {u"<veskohtml!>[]x", u"x", 77},
      {u"<veskohtml!>[12px]x", u"x", 12},
      {u"<veskohtml!>[99999999999]x", u"x", 2147483647},
      {u"<veskohtml!><b>a</b>", u"<b>a</b>", 77},
      {u"<veskohtml!>[300<b>a</b>", u"<veskohtml!>[300<b>a</b>", 77},
      {u"<veskohtml!>", u"", 77},
      {u"court", u"", 77},
  };
  for (const auto& c : cas) {
    // Starts at a value no case expects, so an output left unset is noticed.
    int32_t largeur = -1;
    EXPECT_EQ(ExtraireTexteHtml(c.Texte, largeur, 77), c.Html) << EnUtf8(c.Texte);
    EXPECT_EQ(largeur, c.Largeur) << EnUtf8(c.Texte);
  }
}

TEST(TexteHtml, PlainText) {
  // A br with a slash gives a space when seven characters follow it but none when six do, and a br
  // without a slash gives none. Entities that are unknown, malformed, zero or unterminated stay as
  // written. A lone < swallows everything up to the next >, hence "a" for "a < b" in a span.
  const struct {
    const char16_t* Html;
    const char16_t* Texte;
  } cas[] = {
      {u"a<br/>bcdefgh", u"a bcdefgh"},
      {u"a<br/>bcdefg", u"abcdefg"},
      {u"a<br>bcdefghij", u"abcdefghij"},
      {u"<p>Un</p><p>Deux et plus</p>", u"Un  Deux et plus"},
      {u"<div class=\"x\">a</div>bcdefgh", u"a bcdefgh"},
      {u"<pre>code</pre> et la suite", u"code  et la suite"},  // "/pre" begins with "/p"
      {u"<b>gras</b> &amp; &lt;i&gt; &eacute;t&#233; &#x41;", u"gras & <i> été A"},
      {u"a&nbsp;b\u00A0c", u"a b c"},
      {u"&inconnu; & &#xZZ; &#0; &amp", u"&inconnu; & &#xZZ; &#0; &amp"},
      {u"  <span>a < b</span>  ", u"a"},
      {u"a > b", u"a > b"},
      {u"<<>>", u">"},
  };
  for (const auto& c : cas) EXPECT_EQ(HtmlToPlainText(c.Html), c.Texte) << EnUtf8(c.Html);
}

TEST(TexteHtml, SpacesAndCharacters) {
  EXPECT_EQ(CollapseSpaces(u"  a   b c  "), u"a b c");
  EXPECT_EQ(CollapseSpaces(u""), u"");
  String texte = u"a-b  c--d   e";
  // With false, runs of spaces are reduced as well, but a leading one is kept, unlike in
  // CollapseSpaces; with true, only the listed characters go.
  RemoveChars(texte, u"-", false);
  EXPECT_EQ(texte, u"ab cd e");
  texte = u"a-b  c";
  RemoveChars(texte, u"-", true);
  EXPECT_EQ(texte, u"ab  c");
  texte = u" - x";
  RemoveChars(texte, u"-", false);
  EXPECT_EQ(texte, u" x") << "the space after a deleted character follows a kept space";
}

TEST(TexteHtml, KeywordTables) {
  // The index found is used directly as the enum value, so a table and its enum must keep the same
  // order.
  EXPECT_EQ(IndexMotCle(kBalisesBloc, u"caption"), hbCaption);
  EXPECT_EQ(IndexMotCle(kBalisesEnLigne, u"plimfont"), hiPlimFont);
  EXPECT_EQ(IndexMotCle(kBalisesEnLigne, u"txt"), hiText);
  EXPECT_EQ(IndexMotCle(kProprietesCss, u"white-space"), 40);
  EXPECT_EQ(IndexMotCle(kAttributsHtml, u"tag"), 39);
  EXPECT_EQ(IndexMotCle(kAttributsHtml, u"plimsupclr"), 30);
  EXPECT_EQ(IndexMotCle(kTypesListe, u""), ulNone);
  EXPECT_EQ(IndexMotCle(kTypesListeOrdonnee, u"i"), RomanLower);
  EXPECT_EQ(IndexMotCle(kBalisesBloc, u"DIV"), -1) << "callers lower-case first";
  const TypeHtmlsInLine coupures{hiBr, hiHr};
  EXPECT_TRUE(coupures.Contient(hiHr));
  EXPECT_FALSE(coupures.Contient(hiPlimFont));
  EXPECT_TRUE(BorduresNulles(PixelsBordures(0, 0, 0, 0)));
  EXPECT_FALSE(BorduresNulles(PixelsBordures(0, 0, 1, 0)));
  EXPECT_TRUE(BorduresEgales(PixelsBordures(1, 1, 1, 1), CouleursBordures(1, 1, 1, 1),
                             StylesBordures(psDot, psDot, psDot, psDot)));
  // One differing style is enough to make the borders unequal, even with the same widths and
  // colours.
  EXPECT_FALSE(BorduresEgales(PixelsBordures(1, 1, 1, 1), CouleursBordures(1, 1, 1, 1),
                              StylesBordures(psDot, psSolid, psDot, psDot)));
  EXPECT_EQ(CouleurCssSeule(fcsFrame, clRed), (TColorsArray{clNone, clNone, clRed}));
}

}  // namespace
