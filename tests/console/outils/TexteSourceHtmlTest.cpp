/*
 * Checks the text functions behind an HTML source editor: layout, suggestions, colouring, the word
 * under the caret, insertion of a chosen word and export as C++ literals. They work on plain
 * strings and need no form. Ranges are 1-based with both ends included, while a caret is the
 * number of characters before it, so the two differ by one at the start of a word.
 */
#include "console/outils/TexteSourceHtml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each level indents by two spaces, and lines are joined with "\r\n" with none after the last. In
// the first case the levels run 0, 1, 2, 1, 0: a closing tag steps back before it is written.
TEST(TexteSourceHtml, FormaterHtmlPutsOneTagPerLineIndentedByLevel) {
  struct Cas {
    const char16_t* Entree;
    const char16_t* Sortie;
  };
  const Cas cas[] = {
      {u"<div><p>a</p></div>", u"<div>\r\n  <p>\r\n    a\r\n  </p>\r\n</div>"},
      // A self-closing tag opens no level; tabs go, blanks shrink, empty lines vanish.
      {u"<div>\t<br/>x  \r\n\r\n  y   z</div>", u"<div>\r\n  <br/>\r\n  x\r\n  y z\r\n</div>"},
      {u"<p><br /></p><b>c</b>", u"<p>\r\n  <br />\r\n</p>\r\n<b>\r\n  c\r\n</b>"},
      // A closing tag alone stays at the margin instead of going below it.
      {u"</p></div><i>x</i>", u"</p>\r\n</div>\r\n<i>\r\n  x\r\n</i>"},
      {u"", u""},
  };
  for (const Cas& c : cas) EXPECT_EQ(FormaterHtml(c.Entree), c.Sortie) << EnUtf8(c.Entree);
  // Blanks at either end shrink to one but are not trimmed away.
  EXPECT_EQ(CompacterEspaces(u"  a   b "), u" a b ");
}

// The positions pin the order of the joined lists, so adding a word early in the vocabulary moves
// them. Suggestions keep that order and respect case: "Ta" finds nothing.
TEST(TexteSourceHtml, TheVocabularyIsTheRenderersTablesInOrder) {
  const std::vector<String>& mots = VocabulaireEditeurHtml();
  ASSERT_EQ(mots.size(), 204u);
  EXPECT_EQ(mots.front(), u"div");
  EXPECT_EQ(mots[23], u"span");
  EXPECT_EQ(mots[51], u"font-family");
  EXPECT_EQ(mots.back(), u"inherit");
  EXPECT_EQ(SuggestionsPour(u"ta", mots), (std::vector<String>{u"table", u"tag"}));
  EXPECT_EQ(SuggestionsPour(u"Ta", mots), std::vector<String>{});
}

// "<c" is never closed and runs to the end of the line, as {7, 8}. In "<a <b>" the second "<" ends
// the first span at 3, blank included.
TEST(TexteSourceHtml, TagSpansCloseAtTheirEndOrBeforeTheNextOpening) {
  EXPECT_EQ(SpansBalises(u"<a b>x<c"), (std::vector<TypeMatch>{{1, 5}, {7, 8}}));
  EXPECT_EQ(SpansBalises(u"<a <b>"), (std::vector<TypeMatch>{{1, 3}, {4, 6}}));
  EXPECT_EQ(SpansBalises(u"x > y"), std::vector<TypeMatch>{});
}

// The comparison covers the order of the ranges as well as their bounds. Every non-empty line
// starts with a Normal range over its whole length. An attribute range takes in the blank before
// the name and the "=" after it: in the "td" line, " class=" is 4 to 10 and its quoted value 11 to
// 13.
TEST(TexteSourceHtml, ALineIsColouredInOrderWithUnknownTagNamesAsErrors) {
  const std::vector<String>& mots = VocabulaireEditeurHtml();
  using F = TypeFormatSource;
  struct Cas {
    const char16_t* Ligne;
    std::vector<TypePlageSource> Plages;
  };
  const Cas cas[] = {
      {u"  <div>", {{1, 7, F::Normal, clBlack}, {3, 7, F::Couleur, kCouleurBaliseSource}}},
      // Unknown name: the error after the colours; a closing tag has no name to check.
      {u"<zorg>x</zorg>",
       {{1, 14, F::Normal, clBlack},
        {1, 6, F::Couleur, kCouleurBaliseSource},
        {8, 14, F::Couleur, kCouleurBaliseSource},
        {2, 5, F::Erreur, kCouleurAttributSource}}},
      {u"<td class=\"x\" id=\"y\">",
       {{1, 21, F::Normal, clBlack},
        {1, 21, F::Couleur, kCouleurBaliseSource},
        {4, 10, F::Couleur, kCouleurAttributSource},
        {14, 17, F::Couleur, kCouleurAttributSource},
        {11, 13, F::Couleur, kCouleurValeurSource},
        {18, 20, F::Couleur, kCouleurValeurSource},
        {1, 4, F::Couleur, kCouleurBaliseSource}}},
      // Without attribute names the quoted text keeps no colour of its own.
      {u"<p>\"a\"</p>",
       {{1, 10, F::Normal, clBlack},
        {1, 3, F::Couleur, kCouleurBaliseSource},
        {7, 10, F::Couleur, kCouleurBaliseSource}}},
      // Pairs count only inside one tag: the space and "=" of the text are not an attribute.
      {u"<b>a =b</b>",
       {{1, 11, F::Normal, clBlack},
        {1, 3, F::Couleur, kCouleurBaliseSource},
        {8, 11, F::Couleur, kCouleurBaliseSource}}},
      {u"texte", {{1, 5, F::Normal, clBlack}}},
      {u"", {}},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(ColorationLigneHtml(c.Ligne, mots), c.Plages) << EnUtf8(c.Ligne);
}

TEST(TexteSourceHtml, TheWordUnderTheCaretStopsAtEveryDelimiter) {
  int32_t debut = 0;
  int32_t fin = 0;
  for (const char16_t delimiteur : StringView(u"\n\r \"#(),/:;<>[]{}")) {
    // With "," the line is "ab,cd,ef": caret 4 stands between "c" and "d", and the word is
    // characters 4 to 5.
    const String ligne = String(u"ab") + delimiteur + u"cd" + delimiteur + u"ef";
    ASSERT_TRUE(BornesMotCourant(ligne, 4, debut, fin)) << static_cast<int>(delimiteur);
    EXPECT_EQ(debut, 4) << static_cast<int>(delimiteur);
    EXPECT_EQ(fin, 5) << static_cast<int>(delimiteur);
  }
  ASSERT_TRUE(BornesMotCourant(u"<ta", 3, debut, fin));
  EXPECT_EQ(std::pair(debut, fin), std::pair(2, 3));
  // Right after "<": an empty word at the caret.
  ASSERT_TRUE(BornesMotCourant(u"  <", 3, debut, fin));
  // An end one below the start marks the empty word, which is still a success. An empty line or a
  // caret among blanks returns false instead.
  EXPECT_EQ(std::pair(debut, fin), std::pair(4, 3));
  EXPECT_FALSE(BornesMotCourant(u"", 0, debut, fin));
  EXPECT_FALSE(BornesMotCourant(u"ab   ", 3, debut, fin));

  EXPECT_TRUE(DansBalise(u"<a href", 7));
  EXPECT_FALSE(DansBalise(u"<a>href", 7));
  EXPECT_FALSE(DansBalise(u"href", 4));
}

// The word replaces characters Debut to Fin, and an empty range such as 4 to 3 is a pure
// insertion. A new element leaves the caret after its closing tag: 2 blanks + 5 + 6 = 13. In the
// other cases it stops right after the word, as in "<div>" where it is 4.
TEST(TexteSourceHtml, AChosenWordOpensAnEmptyElementOnlyAsANewTag) {
  struct Cas {
    const char16_t* Ligne;
    int32_t Debut, Fin;
    const char16_t* Mot;
    const char16_t* Resultat;
    int32_t Caret;
  };
  const Cas cas[] = {
      {u"  <", 4, 3, u"div", u"  <div></div>", 13},
      {u"<d", 2, 2, u"div", u"<div></div>", 11},
      // Something already closes the tag, or the word is no tag name.
      {u"<d>", 2, 2, u"div", u"<div>", 4},
      {u"<p sty", 4, 6, u"style", u"<p style", 8},
      {u"<p c x", 4, 4, u"class", u"<p class x", 8},
  };
  for (const Cas& c : cas) {
    int32_t caret = 0;
    EXPECT_EQ(InsererSuggestion(c.Ligne, c.Debut, c.Fin, c.Mot, caret), c.Resultat)
        << EnUtf8(c.Ligne);
    EXPECT_EQ(caret, c.Caret) << EnUtf8(c.Ligne);
  }
}

// Each source line becomes its own literal and only the last takes the semicolon. The line breaks
// are not carried into the literals, and an empty source still gives one empty literal.
TEST(TexteSourceHtml, TheCppLiteralEscapesQuotesAndBackslashes) {
  EXPECT_EQ(SourceEnChaineCpp(u"<div class=\"a\">\r\n  C:\\x\r\n</div>"),
            u"  u\"<div class=\\\"a\\\">\"\r\n"
            u"  u\"  C:\\\\x\"\r\n"
            u"  u\"</div>\";");
  EXPECT_EQ(SourceEnChaineCpp(u""), u"  u\"\";");
}

}  // namespace
