/*
 * Exercises what a document offers around its painting: hit testing, repainting one node, word
 * search, plain text and debug borders. Most tests paint their markup first through TDessinHtml,
 * because hit testing and single-node repainting work from the rectangles that a painting leaves
 * on the nodes. Expected points are taken from those rectangles, so the tests do not depend on
 * font metrics. The plain text test uses a bare THtmlDocument instead, since that service must
 * work without any painting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "tests/CommunProduits/Affichage/Dessin/Html/DessinHtmlEssai.h"

namespace {

// Integer midpoint: edges 10 and 13 give 11, which stays inside any non-empty rectangle.
TPoint Milieu(const TRect& ARect) {
  return {(ARect.Left + ARect.Right) / 2, (ARect.Top + ARect.Bottom) / 2};
}

std::vector<String> Textes(const std::vector<THtmlInLine*>& ARuns) {
  std::vector<String> textes;
  for (const THtmlInLine* run : ARuns) textes.push_back(run->GetClearText());
  return textes;
}

}  // namespace

TEST(ServicesHtml, HitTestFindsControlsBeforeTheirContainers) {
  TDessinHtml essai(u"<p>Voir <a href=\"http://exemple.fr\">le lien</a></p>"
                    u"<table border=\"1\"><tr><td><input type=\"checkbox\"> case</td></tr></table>"
                    u"<textarea style=\"width:60px;height:30px\">zone</textarea>");
  essai.Dessiner();
  THtmlContent* trouve = nullptr;
  const TPoint lien = Milieu(essai.Texte(u"le lien").Rects().at(0));
  ASSERT_TRUE(essai.Document.HitTest(lien.X, lien.Y, trouve));
  // The hit is the text run, not the link around it; the URL is reached by climbing from the run
  // with GetAHrefParent.
  EXPECT_EQ(trouve, &essai.Texte(u"le lien"));
  THtmlInLine* a = GetAHrefParent(trouve);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetURL(), u"http://exemple.fr");

  THtmlContent* caseACocher = nullptr;
  for (THtmlContent* n : essai.Document.FlatChildNodes())
    if (TestInLineType(n, TypeHtmlsInLine{hiInput})) caseACocher = n;
  ASSERT_NE(caseACocher, nullptr);
  const TPoint centre = Milieu(caseACocher->Rects().at(0));
  ASSERT_TRUE(essai.Document.HitTest(centre.X, centre.Y, trouve));
  EXPECT_EQ(trouve, caseACocher);
  THtmlBlock* bloc = nullptr;
  // Both requested types contain the point; the inner one, the cell, must win over its table.
  ASSERT_TRUE(essai.Document.HitTestBlock(centre.X, centre.Y, TypeHtmlsBlock{hbTd, hbTable}, bloc));
  EXPECT_EQ(bloc->BlockType(), hbTd);

  std::vector<THtmlBlock*> blocs;
  std::vector<THtmlInLine*> enLignes;
  essai.Document.GetContentsAt(centre, blocs, enLignes);
  // Blocks come outermost first: the table at 0, the cell at 2. The one between them is only
  // counted.
  ASSERT_EQ(blocs.size(), 3u);
  EXPECT_EQ(blocs[0]->BlockType(), hbTable);
  EXPECT_EQ(blocs[2]->BlockType(), hbTd);
  EXPECT_EQ(enLignes, (std::vector<THtmlInLine*>{static_cast<THtmlInLine*>(caseACocher)}));

  THtmlDocument vide;
  // trouve still holds the checkbox from the earlier hit, so the null check below proves that a
  // miss clears the output.
  EXPECT_FALSE(vide.HitTest(0, 0, trouve));
  EXPECT_EQ(trouve, nullptr);
}

TEST(ServicesHtml, ReDrawNodeRepaintsOnlyTheNode) {
  TDessinHtml essai(u"<p>texte <input type=\"checkbox\"> suite</p>");
  essai.Dessiner();
  // Flat order puts the paragraph at 0, its first text at 1 and the checkbox at 2.
  auto& caseACocher = static_cast<THtmlInLine&>(*essai.Document.FlatChildNodes().at(2));
  ASSERT_EQ(caseACocher.InLineType(), hiInput);
  // The snapshot has to be taken before SetChecked, or the two images could not show the change.
  const auto avant = essai.Pixels();
  caseACocher.SetChecked(true);
  essai.Document.ReDrawNode(caseACocher);
  const auto apres = essai.Pixels();
  EXPECT_NE(avant, apres);
  const int32_t largeur = essai.Bitmap.GetWidth();
  // Four bytes make a pixel and the rows follow each other without padding. With a width of 100,
  // byte 820 is pixel 205, so column 5 of row 2.
  for (size_t i = 0; i < avant.size(); i += 4)
    if (avant[i] != apres[i]) {
      const TPoint p{static_cast<int32_t>(i / 4) % largeur, static_cast<int32_t>(i / 4) / largeur};
      EXPECT_TRUE(PtInRect(caseACocher.Rects()[0], p)) << p.X << "," << p.Y;
    }
}

TEST(ServicesHtml, ReDrawNodeIgnoresAFreedCanvas) {
  TDessinHtml essai(u"<input type=\"checkbox\">");
  // The bitmap lives on the heap so that it can be destroyed while the document is still alive.
  auto bitmap = std::make_unique<TBitmap>();
  PreparerBitmap(*bitmap, 100, 40, clWhite);
  THtmlDocument::TypeDrawErrors erreurs = 0;
  essai.Document.Draw(*bitmap->GetCanvas(), TRect{0, 0, 100, 40}, 0, erreurs);
  // ReDrawNode receives no canvas and so depends on the one given to Draw; this line takes that
  // canvas away first.
  bitmap.reset();
  essai.Document.ReDrawNode(*essai.Document.FlatChildNodes().at(0));  // ASan: no use after free
}

TEST(ServicesHtml, SearchWordsHighlightsEveryMatch) {
  // Without options, case and accents are both ignored, so ETE finds Été; either option alone is
  // enough to reject the match. With a combining accent the match takes in the mark: the four
  // letters of CAFE return five code units, so no accent is left behind in the next run.
  struct {
    StringView Html;
    std::vector<String> Mots;
    TypeSearchSensitives Sensibilites;
    std::vector<String> Attendus;
  } cas[]{
      {u"un Été chaud", {u"ETE"}, {}, {u"Été"}},
      {u"un Été chaud", {u"ETE"}, {ssDiacriticsSensitive}, {}},
      {u"un Été chaud", {u"été"}, {ssCaseSensitive}, {}},
      {u"abc abc", {u"abc"}, {}, {u"abc", u"abc"}},
      {u"cafe\u0301 noir et cafe\u0301", {u"CAFE"}, {}, {u"cafe\u0301", u"cafe\u0301"}},
      {u"<span>un</span> <b>deux un</b>", {u"un"}, {}, {u"un", u"un"}},
  };
  for (const auto& c : cas) {
    TDessinHtml essai(c.Html);
    const auto runs = essai.Document.SearchWords(c.Mots, c.Sensibilites);
    EXPECT_EQ(Textes(runs), c.Attendus) << EnUtf8(c.Html);
    EXPECT_EQ(essai.Document.Statistiques().WordsSelected, !c.Attendus.empty());
    for (const THtmlInLine* run : runs) EXPECT_TRUE(run->GetInternalUse());
    // The search has restructured the tree; painting it shows that the new runs can still be laid
    // out to the end.
    essai.Dessiner();
    EXPECT_FALSE(essai.Inacheve());
  }
  // The runs come in document order; the text around them is kept.
  TDessinHtml essai(u"x abc y abc z");
  const auto runs = essai.Document.SearchWords({u"abc"}, {});
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(essai.Document.ToPlainText(false, false), u"x abc y abc z");
  // A match lies two levels below the document: its direct parent is an element added around it,
  // as the source has no tags.
  EXPECT_EQ(runs[0]->GetParent()->GetParent(), &essai.Document);
}

TEST(ServicesHtml, PlainTextIsCachedAndStripsTagsWithoutParsing) {
  THtmlDocument document;
  document.SetHTMLString(u"<p>un&nbsp;  deux</p><p>\ttrois</p>");
  const String brut = document.ToPlainText(false, false);
  // Before parsing, each tag becomes one space and white space is kept: the closing and opening p
  // give the two spaces before the tab.
  EXPECT_EQ(brut, u" un\u00A0  deux  \ttrois ");
  EXPECT_FALSE(document.DocumentReady());
  // The first result is returned although the flags differ, so the flags count only on the first
  // call.
  EXPECT_EQ(document.ToPlainText(true, true), brut) << "the cache wins";

  THtmlDocument analyse;
  analyse.SetHTMLString(u"<p>un  deux</p><ul><li>trois</li></ul>");
  // Once parsed, the double space is reduced to one, and text from separate blocks is joined with
  // nothing between.
  EXPECT_EQ(analyse.ToPlainText(true, true), u"un deuxtrois");
}

TEST(ServicesHtml, DebugBordersOnlyAfterAPainting) {
  TDessinHtml essai(u"<table><tr><td>a</td></tr></table><p>b</p>");
  // Measuring alone must not be enough: the borders drawn next have to leave the bitmap white.
  essai.Mesurer();
  essai.Document.ShowDebugBorders(essai.Canvas(), true, true);
  EXPECT_EQ(BornesEncre(essai.Bitmap, clWhite), TRect{});
  essai.Dessiner();
  essai.Document.ShowDebugBorders(essai.Canvas(), true, true);
  EXPECT_EQ(dynamic_cast<THtmlBlock&>(essai.Noeud(0)).TableLayout(), tlFixed);
  std::set<TColor> couleurs;
  for (int32_t y = 0; y < essai.Bitmap.GetHeight(); ++y)
    for (int32_t x = 0; x < essai.Bitmap.GetWidth(); ++x) couleurs.insert(essai.Canvas().GetPixel(x, y));
  for (const TColor c : {clGreen, clNavy, clAqua, clLime}) EXPECT_TRUE(couleurs.count(c)) << c;
  EXPECT_FALSE(couleurs.count(clRed));
  // The pen is shared with later drawing, so it must be left solid.
  EXPECT_EQ(essai.Canvas().GetPen()->GetStyle(), psSolid);
}
