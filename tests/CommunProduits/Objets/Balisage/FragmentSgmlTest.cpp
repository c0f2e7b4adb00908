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
