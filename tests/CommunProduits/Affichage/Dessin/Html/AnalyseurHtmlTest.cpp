/*
 * Checks the tree that the HTML parser builds from ordinary, malformed, huge and deeply nested
 * text. Small cases are compared in a one-line notation, the sample files through full dumps
 * stored beside them. Cost is measured by the parser's own step counter, not by a clock, so the
 * result does not depend on the machine. A callback called during the parse lets the index of open
 * nodes be checked against a plain scan at each lookup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "tests/CommunProduits/Affichage/Dessin/Ecran144Essai.h"
#include "tests/CommunProduits/Affichage/Dessin/Html/HtmlEssai.h"

namespace {

class AnalyseurHtml : public TBoucleFichesEssai {};

std::vector<std::filesystem::path> Echantillons() {
  std::vector<std::filesystem::path> fichiers;
  for (const auto& entree : std::filesystem::directory_iterator(DossierEchantillons()))
    if (entree.path().extension() == ".html") fichiers.push_back(entree.path());
  // directory_iterator gives no set order; sorting makes failures appear in the same order on each
  // run.
  std::sort(fichiers.begin(), fichiers.end());
  return fichiers;
}

void ComparerEchantillons(const char* ASuffixe) {
  const auto fichiers = Echantillons();
  // A wrong or emptied folder fails here, where the loop alone would pass without comparing
  // anything.
  ASSERT_GE(fichiers.size(), 12u);
  for (const auto& fichier : fichiers) {
    ComparerReference(Arbre(LireFichierUtf8(fichier)),
                      fichier.parent_path() / (fichier.stem().string() + ASuffixe + ".txt"));
  }
}

// The tree in short: each node's tag, a text run's text after ":", children in brackets.
String Structure(const THtmlContent& ANoeud) {
  String texte;
  for (const auto& enfant : ANoeud.GetChildNodes()) {
    if (!texte.empty()) texte += u" ";
    texte += enfant->TypeToString();
    if (const auto* enLigne = dynamic_cast<const THtmlInLine*>(enfant.get()))
      if (enLigne->InLineType() == hiText || enLigne->InLineType() == hiOption)
        texte += u":" + enLigne->GetClearText();
    // Brackets appear only around children, so an element left empty by blank text shows as its
    // bare tag.
    if (!enfant->GetChildNodes().empty()) texte += u"[" + Structure(*enfant) + u"]";
  }
  return texte;
}

String Structure(StringView AHtml) {
  THtmlDocument document;
  document.SetHTMLString(AHtml);
  document.PrepareDocument();
  return Structure(document);
}

// The expected trees fix the parser's own rules. A line feed is dropped while a run of spaces and
// tabs becomes one space, so "a", line feed, "b", blanks, "c" gives "ab c". Entities are decoded
// once: an escaped ampersand followed by "lt;" stays a readable entity. Text in a table row but
// outside its cells moves in front of the table, and a paragraph opened inside a bold run ends up
// after it.
TEST_F(AnalyseurHtml, AnyTextMakesATree) {
  const struct {
    const char16_t* Html;
    const char16_t* Arbre;
  } cas[] = {
      {u"<p>a</p></p><p>b", u"p[txt:a]"},
      {u"x & y", u"txt:"},
      {u"&inconnue; z", u"txt:"},
      {u"&amp;lt; &#65;", u"txt:&lt; A"},
      {u"a < b", u"txt:a < b"},
      {u"a <3 b", u"txt:a <3 b"},
      {u"a<", u"txt:a"},
      {u"<foo x=\"1\">gard\u00e9</foo>", u"txt:gard\u00e9"},
      {u"<b>x</b> y", u"b[txt:x] txt: y"},
      {u"<pre>a\nb\rc\td</pre>", u"pre[txt:ab\rc\td]"},
      {u"a\nb  \t c", u"txt:ab c"},
      {u"<p>  \r\n </p>", u"p"},
      {u"<textarea>a\tb\nc\rd</textarea>", u"textarea[txt:abc\rd]"},
      {u"<select><option>a</option><option>b<i></i>c</option></select>",
       u"select[option:a option:c[i]]"},
      {u"<P>x</P><B>y</b>", u"p[txt:x] b[txt:y]"},
      {u"<p\n>x</p>", u"txt:x"},
      {u"<p\tclass=\"c\">x</p>", u"txt:x"},
      {u"<b><p>x</p>y</b>", u"b[txt:y] p[txt:x]"},
      {u"<div><span>a</div>b", u"div[span[txt:a]] txt:b"},
      {u"</b>x<br>y<br/>z", u"txt:x br txt:y br txt:z"},
      {u"<div/>x", u"div[txt:x]"},
      {u"<!-- c > d -->e", u"txt: d -->e"},
      {u"<<!x>!y>z", u"txt:z"},
      {u"<!x", u"txt:<!x"},
      {u"<table>t<tr>r<td>d</td>s</tr></table>", u"txt:r txt:s table[tr[td[txt:d]]]"},
      {u"<table><tr><td><table>s<tr>u<td>i</td></tr></table></td></tr></table>",
       u"txt:s table[tr[td[txt:u table[tr[td[txt:i]]]]]]"},
      {u"<table><tr><td>a</td></tr><p>b<b>c</b></p></table>x", u"table[tr[td[txt:a]]] txt:x"},
      {u"<table><caption>c</caption><tr><th>h</th></tr></table>",
       u"table[caption[txt:c] tr[th[txt:h]]]"},
      {u"<table><tr><table><tr><td>i</td></tr></table></tr></table>",
       u"table[tr[td[txt:i]]] table[tr]"},
  };
  for (const auto& c : cas) EXPECT_EQ(EnUtf8(Structure(c.Html)), EnUtf8(c.Arbre)) << EnUtf8(c.Html);
}

TEST_F(AnalyseurHtml, SourceLosesItsDeclarations) {
  THtmlDocument document;
  document.SetHTMLString(u"<!DOCTYPE html><p>a<!-- x -->b</p><!-- c > d -->");
  EXPECT_TRUE(document.PrepareDocument());
  // The parse rewrites the stored source. A declaration ends at the first closing angle bracket,
  // even inside a comment, so the rest of the last one remains as text.
  EXPECT_EQ(document.GetHTMLString(), u"<p>ab</p> d -->");
  document.SetHTMLString(u"");
  EXPECT_FALSE(document.PrepareDocument());
  // An unknown element holding only a blank yields no content, and the result is false as for an
  // empty source.
  document.SetHTMLString(u"<unknown> </unknown>");
  EXPECT_FALSE(document.PrepareDocument());
}

// The parse of AHtml checked by its step counter: a quadratic path would visit far more.
void AnalyserEnTempsLineaire(const String& AHtml, size_t ANoeudsMin) {
  THtmlDocument document;
  document.SetHTMLString(AHtml);
  document.PrepareDocument();
  EXPECT_GE(document.FlatChildNodes().size(), ANoeudsMin);
  // The limit is four steps for each character of the source. The node count above guards against
  // a parse that stays cheap by giving up early.
  EXPECT_LT(document.Statistiques().PasAnalyse, 4 * static_cast<int64_t>(AHtml.size()));
}

String Repeter(StringView AMotif, size_t AFois) {
  String texte;
  texte.reserve(AMotif.size() * AFois);
  for (size_t i = 0; i < AFois; ++i) texte += AMotif;
  return texte;
}

TEST_F(AnalyseurHtml, AdversarialTextsStayLinear) {
  AnalyserEnTempsLineaire(Repeter(u"<span>", 100000) + u"x", kProfondeurMaxHtml);
  // One div, then a bold node and a text run for each of the 100000 repeats: 1 + 2 * 100000 =
  // 200001 nodes.
  AnalyserEnTempsLineaire(u"<div>" + Repeter(u"<b>x</b>", 100000), 200001);
  AnalyserEnTempsLineaire(Repeter(u"<!-- c -->", 50000) + u"<p>x</p>", 2);
  // Removing the inner declaration joins the remaining characters into a new one. A parser that
  // restarted from the beginning after each removal would take quadratic time.
  AnalyserEnTempsLineaire(Repeter(u"<<!-->!-->", 50000) + u"<p>x</p>", 2);
  AnalyserEnTempsLineaire(u"<span data=\"" + String(1 << 20, u'a') + u"\">x</span>", 2);
  AnalyserEnTempsLineaire(Repeter(u"</div>", 100000) + u"x", 0);
  AnalyserEnTempsLineaire(u"<table>" + Repeter(u"x<b>y</b>", 50000) + u"</table>", 0);
}

TEST_F(AnalyseurHtml, DepthIsLimited) {
  THtmlDocument document;
  document.SetHTMLString(Repeter(u"<span>", 300) + u"x" + Repeter(u"</span>", 300) + u"<p>y</p>");
  EXPECT_TRUE(document.PrepareDocument());
  EXPECT_EQ(document.FlatChildNodes().size(), static_cast<size_t>(kProfondeurMaxHtml));
  // A last node at the deepest level, with a node count equal to that level, means a single chain
  // with one node per level.
  EXPECT_EQ(document.FlatChildNodes().back()->Level(), kProfondeurMaxHtml);

  // One span fewer than the limit puts the textarea on the deepest level allowed, so the text run
  // that SetClearText would add falls just below it.
  document.SetHTMLString(Repeter(u"<span>", kProfondeurMaxHtml - 1) + u"<textarea>a</textarea>");
  document.PrepareDocument();
  auto& zone = dynamic_cast<THtmlInLine&>(*document.FlatChildNodes().back());
  ASSERT_EQ(zone.Level(), kProfondeurMaxHtml);
  zone.SetClearText(u"b");
  EXPECT_TRUE(zone.GetChildNodes().empty()) << "no text run below the limit, and no exception";
}

// The open-node index against the backward scan of the flat list that it replaces.
void ComparerIndex(StringView AHtml) {
  THtmlDocument document;
  int32_t consultations = 0;
  document.TemoinAnalyse = [&](const THtmlContent* ABloc, const THtmlContent* AConteneur) {
    // Counts the lookups, so that a callback that is never called fails the test at the end
    // instead of passing unnoticed.
    ++consultations;
    const THtmlContent* bloc = nullptr;
    const THtmlContent* conteneur = nullptr;
    const auto& plat = document.FlatChildNodes();
    // The reference answer is the last node still open in the flat list: a block for the first
    // scan, and for the second a node that can hold children, which excludes text runs and inputs.
    for (auto noeud = plat.rbegin(); noeud != plat.rend() && bloc == nullptr; ++noeud)
      if ((*noeud)->GetState() == opened && dynamic_cast<const THtmlBlock*>(*noeud) != nullptr)
        bloc = *noeud;
    for (auto noeud = plat.rbegin(); noeud != plat.rend() && conteneur == nullptr; ++noeud)
      if ((*noeud)->GetState() == opened &&
          !TestInLineType(*noeud, TypeHtmlsInLine{hiText, hiInput}))
        conteneur = *noeud;
    // ASSERT returns from the lambda only; the parse itself goes on after a mismatch.
    ASSERT_EQ(ABloc, bloc) << EnUtf8(AHtml);
    ASSERT_EQ(AConteneur, conteneur) << EnUtf8(AHtml);
  };
  document.SetHTMLString(AHtml);
  document.PrepareDocument();
  EXPECT_GT(consultations, 0) << EnUtf8(AHtml);
}

TEST_F(AnalyseurHtml, OpenNodeIndexAgreesWithTheBackwardScan) {
  const std::filesystem::path racine = std::filesystem::path(KZ_DOSSIER_IMAGES) / ".." / ".." /
                                       ".." / ".." / "..";
  // The sample folder also holds the reference dumps, so .txt files are skipped; files with other
  // extensions are taken as HTML.
  for (const auto& dossier :
       {DossierEchantillons(), racine / "fuzz" / "regressions" / "document_html"})
    for (const auto& entree : std::filesystem::directory_iterator(dossier))
      if (entree.path().extension() != ".txt") ComparerIndex(LireFichierUtf8(entree.path()));

  static constexpr std::array<StringView, 16> kMorceaux{
      u"<div>", u"</div>", u"<p>", u"</p>", u"<b>", u"</b>", u"<span>", u"</span>",
      u"<table>", u"<tr>", u"<td>", u"</td>", u"</tr>", u"</table>", u"<textarea>", u"x"};
  // The fixed seed and the plain modulo give the same 200 texts everywhere, since the standard
  // defines the sequence of mt19937 but not the results of its distributions. Pieces are drawn
  // without regard to nesting, so closings often meet no matching opening.
  std::mt19937 hasard(65);
  for (int texte = 0; texte < 200; ++texte) {
    String html;
    for (int morceau = 0; morceau < 60; ++morceau) html += kMorceaux[hasard() % kMorceaux.size()];
    ComparerIndex(html);
  }
}

TEST_F(AnalyseurHtml, SamplesParseToTheirGoldenDumps) {
  ComparerEchantillons("-96");
  // The main form made here keeps the dpi at 144 until the fixture ends, so the 96-dpi dumps have
  // to be compared first.
  PasserEcran144();
  ComparerEchantillons("-144");
}

}  // namespace
