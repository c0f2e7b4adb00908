#include "CommunProduits/Objets/Balisage/FragmentSgml.h"

#include <gtest/gtest.h>

#include "tests/Support/Support.h"

namespace {

TEST(FragmentSgml, EscapingTouchesTheXmlSpecialsButNeverTheApostrophe) {
  EXPECT_EQ(EchapperTexteXml(u"<a href=\"x\">&</a>'", true),
            u"&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;'");
  EXPECT_EQ(EchapperTexteXml(u"\"", false), u"\"");
  EXPECT_EQ(DesechapperTexteXml(u"&amp;lt; &quot;&lt;", true), u"&lt; \"<");
  EXPECT_EQ(DesechapperTexteXml(u"&quot;", false), u"&quot;");
}

TEST(FragmentSgml, ReferencesDecodeOnceAndAmpDecodesLast) {
  const TEntitesHtml& html = CreerEntitesHtmlParDefaut();
  EXPECT_EQ(DecoderEntitesNommees(u"a &lt;b&gt; &amp;lt; &#233;", html, false), u"a <b> &lt; é");
  EXPECT_EQ(DecoderEntitesNommees(u"a &lt;b&gt; &amp;lt; &#233;", html, true),
            u"a &lt;b&gt; &amp;lt; é");
  EXPECT_EQ(DecoderEntitesNommees(u"&#38;lt; &euro;", html, false), u"&lt; €");
  EXPECT_EQ(DecoderEntitesNommees(u"sans entité", html, false), u"sans entité");
}

TEST(FragmentSgml, EveryAmpersandMustOpenAKnownReference) {
  const TEntitesHtml& html = CreerEntitesHtmlParDefaut();
  EXPECT_RAISES_MESSAGE(DecoderEntitesNommees(u"x & y;", html, false), Exception,
                        u"L'entité ' y' est inconnue");
  EXPECT_RAISES_MESSAGE(DecoderEntitesNommees(u"x & y", html, false), Exception,
                        u"Une entité n'est pas terminée dans la chaîne \"x & y\".");
}

TEST(FragmentSgml, NonEncodableCharactersBecomeReferences) {
  const TEntitesHtml& html = CreerEntitesHtmlParDefaut();
  EXPECT_EQ(RemplacerCaracteresNonEncodables(u"café €", TEncodageTexte::ASCII(), html),
            u"caf&eacute; &euro;");
  EXPECT_EQ(RemplacerCaracteresNonEncodables(u"Ω 😀", TEncodageTexte::ASCII(), html),
            u"&Omega; &#128512;");
  EXPECT_EQ(RemplacerCaracteresNonEncodables(u"café €", TEncodageTexte::ANSI(), html), u"café €");
  // A combining mark alone cannot be carried either.
  EXPECT_EQ(RemplacerCaracteresNonEncodables(u"e\u0301", TEncodageTexte::ASCII(), html),
            u"e&#769;");
}

TEST(FragmentSgml, LongLinesAreCutWithoutLosingACharacter) {
  // A word of 2,500 letters: 998, 998 and 504, every letter kept.
  String mot;
  for (int i = 0; i < 2500; ++i) mot += static_cast<char16_t>(u'a' + i % 26);
  const String coupe = CouperLignesLongues(mot, 998);
  EXPECT_EQ(coupe,
            mot.substr(0, 998) + u"\r\n" + mot.substr(998, 998) + u"\r\n" + mot.substr(1996));

  struct TCas {
    const char16_t* Texte;
    size_t Maximum;
    const char16_t* Attendu;
  };
  const TCas cas[] = {
      // After the last blank within the maximum; the blank stays at the end of its line.
      {u"un deux trois", 7, u"un \r\ndeux \r\ntrois"},
      {u"un\tdeux", 5, u"un\t\r\ndeux"},
      // Existing breaks, CR LF or lone, stay; only the long line is cut.
      {u"abcdef\r\nab\nabcdef\r", 4, u"abcd\r\nef\r\nab\nabcd\r\nef\r"},
      {u"abcd", 4, u"abcd"},
      {u"", 4, u""},
      {u"abc", 0, u"abc"},
      // A surrogate pair is never split.
      {u"ab\U0001F600c", 3, u"ab\r\n\U0001F600c"},
  };
  for (const TCas& c : cas)
    EXPECT_EQ(CouperLignesLongues(c.Texte, c.Maximum), c.Attendu) << c.Maximum;
}

TEST(FragmentSgml, TagsBecomeBlanksAndCompactingTrims) {
  EXPECT_EQ(SupprimerBalises(u"<p>Bonjour <b>toi</b></p>", true), u"Bonjour toi");
  EXPECT_EQ(SupprimerBalises(u"<p>Bonjour <b>toi</b></p>", false), u" Bonjour  toi  ");
  EXPECT_EQ(SupprimerBalises(u"a < b et c > d <1> <br/>", false), u"a < b et c > d    ");
  EXPECT_EQ(SupprimerBalises(u"<a", true), u"<a");
}

TEST(FragmentSgml, ALargeTagSoupIsHandledInLinearTime) {
  String soupe;
  for (int i = 0; i < 200000; ++i) soupe += u"<a";
  EXPECT_EQ(SupprimerBalises(soupe, false), soupe);
  soupe += u">";
  EXPECT_EQ(SupprimerBalises(soupe, false), u" ");
  String ouvrantes;
  for (int i = 0; i < 100000; ++i) ouvrantes += u"<a>x";
  EXPECT_EQ(SupprimerBalises(ouvrantes, false).size(), 200000u);
}

}  // namespace
