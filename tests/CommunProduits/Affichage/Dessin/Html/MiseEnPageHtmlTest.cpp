/*
 * Tests layout by drawing documents on bitmaps and reading back pixels, node rectangles and line
 * records. The central rule is that measuring and painting must place every node alike, checked on
 * a fixed sample and on generated texts. The other tests cover drawing areas that are too low,
 * paragraph spacing, alignment and page by page drawing. Rectangles exist only after a draw or a
 * measure, so each test does one before it looks at them.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "CommunProduits/Base/Format.h"
#include "tests/CommunProduits/Affichage/Dessin/Html/DessinHtmlEssai.h"

namespace {

using TDoc = THtmlDocument;

// One sample that mixes headings, aligned paragraphs, nested lists, a fieldset, and a table with
// column and row spans and both percentage and pixel widths, so that a measure has many ways to
// differ from a paint.
constexpr StringView kEchantillon =
    u"<h2>Titre</h2><p>Un paragraphe <b>gras</b>, <i>italique</i> et "
    u"<span style=\"color:red\">rouge</span> sur plusieurs lignes.</p>"
    u"<p style=\"text-align:center\">Centré sur deux lignes au moins pour voir.</p>"
    u"<p style=\"text-align:justify\">Justifié: un deux trois quatre cinq six sept huit neuf.</p>"
    u"<div style=\"background-color:#E0E0FF\">Fond <a href=\"x\">lien</a></div>"
    u"<ol type=\"I\"><li>un</li><li>deux</li></ol><ul><li>a<ul><li>b</li></ul></li></ul><hr>"
    u"<blockquote>citation</blockquote><fieldset><legend>Légende</legend>dedans</fieldset>"
    u"<table border=\"1\"><caption>Tableau</caption><tr><td colspan=\"2\">deux colonnes</td>"
    u"<td rowspan=\"2\" style=\"width:30%\">haute</td></tr><tr><td style=\"width:40px\">a</td>"
    u"<td>b</td></tr></table>"
    u"x<sup>2</sup> y<sub>i</sub><br>fin";

}  // namespace

TEST(MiseEnPageHtml, EmptySourcePaintsTheBackgroundOnly) {
  TDessinHtml essai(u"", 60, 40);
  // Repainted red because the constructor leaves it white: finding only the background colour
  // afterwards proves that Draw filled the whole area, although the rectangle it returns has no
  // height.
  PreparerBitmap(essai.Bitmap, 60, 40, clRed);
  const TRect r = essai.Dessiner();
  EXPECT_EQ(r, (TRect{0, 0, 60, 0}));
  EXPECT_EQ(BornesEncre(essai.Bitmap, essai.Document.Palette().GetBackgroundColor()), TRect{});
}

TEST(MiseEnPageHtml, MeasureEqualsPaintAndRepaintsTheSamePixels) {
  for (const int32_t largeur : {120, 200, 300, 600}) {
    TDessinHtml essai(kEchantillon, largeur, 900);
    const TRect mesure = essai.Mesurer();
    // Loaded stays false after a measure and turns true after a paint, so the two passes can be
    // told apart.
    EXPECT_FALSE(essai.Document.Statistiques().Loaded);
    EXPECT_EQ(BornesEncre(essai.Bitmap, clWhite), TRect{}) << "measuring paints nothing";
    // Copied now because the paint that follows lays the nodes out again.
    const auto rectsMesure = essai.TousRects();
    const TRect dessin = essai.Dessiner();
    EXPECT_TRUE(essai.Document.Statistiques().Loaded);
    EXPECT_EQ(mesure, dessin) << largeur;
    const auto rectsDessin = essai.TousRects();
    for (size_t i = 0; i < rectsMesure.size(); ++i)
      EXPECT_EQ(rectsMesure[i], rectsDessin[i])
          << largeur << " " << EnUtf8(essai.Noeud(i).DebugLine(false));
    EXPECT_FALSE(essai.Inacheve());
    // A second paint must not depend on what the first one left in the nodes or on the bitmap,
    // hence the comparison byte by byte.
    const auto pixels = essai.Pixels();
    essai.Dessiner();
    EXPECT_EQ(pixels, essai.Pixels()) << largeur;
    if (largeur == 300) Capturer(essai.Bitmap, "html-echantillon-300.png");
  }
}

// A small grammar of paragraphs, spans, tables, lists and inputs.
String TexteAuHasard(std::mt19937& AHasard) {
  // Words of different lengths, with punctuation, an accent and a hyphen, so that line breaks fall
  // in varied places.
  static constexpr StringView kMots[]{u"un", u"deux", u"trois", u"quatre-vingts", u"cinq,",
                                      u"six.", u"sept", u"huitième", u"neuf!", u"dix"};
  const auto mots = [&AHasard](int32_t ANombre) {
    String texte;
    for (int32_t i = 0; i < ANombre; ++i) texte += String(kMots[AHasard() % 10]) + u" ";
    return texte;
  };
  static constexpr StringView kAlignements[]{u"left", u"right", u"center", u"justify"};
  String html;
  // One to five blocks, each drawn from six kinds; the default case is the heading with a rule.
  const int32_t blocs = 1 + static_cast<int32_t>(AHasard() % 5);
  for (int32_t b = 0; b < blocs; ++b) {
    switch (AHasard() % 6) {
      case 0:
        // The first part has 3 to 22 words, enough to wrap at narrow widths, and is followed by
        // bold text so that a line can break around a change of style.
        html += u"<p style=\"text-align:" + String(kAlignements[AHasard() % 4]) + u"\">" +
                mots(3 + static_cast<int32_t>(AHasard() % 20)) + u"<b>" + mots(2) + u"</b>" +
                mots(4) + u"</p>";
        break;
      case 1:
        html += u"<div>" + mots(2) + u"<span style=\"color:red\">" + mots(3) + u"</span><br>" +
                mots(5) + u"</div>";
        break;
      case 2:
        html += u"<table border=\"1\"><tr><td colspan=\"2\">" + mots(2) + u"</td><td>" + mots(1) +
                u"</td></tr><tr><td>" + mots(3) + u"</td><td rowspan=\"1\">" + mots(1) + u"</td><td>" +
                mots(2) + u"</td></tr></table>";
        break;
      case 3:
        html += u"<ul><li>" + mots(3) + u"</li><li>" + mots(2) + u"<ol><li>" + mots(2) +
                u"</li></ol></li></ul>";
        break;
      case 4:
        html += mots(2) + u"<input type=\"text\" value=\"abc\"><input type=\"checkbox\">" +
                u"<select><option>" + mots(1) + u"</option></select>" + mots(1);
        break;
      default:
        html += u"<h3>" + mots(2) + u"</h3><hr>";
        break;
    }
  }
  return html;
}

TEST(MiseEnPageHtml, GeneratedTextsMeasureAsTheyPaint) {
  // The fixed seed gives the same series on each run, so a failure can be repeated; the messages
  // also print the width and the markup.
  std::mt19937 hasard(66);
  for (int32_t i = 0; i < 500; ++i) {
    const String html = TexteAuHasard(hasard);
    // Widths run from 120 to 600, since the remainder goes from 0 to 480.
    const int32_t largeur = 120 + static_cast<int32_t>(hasard() % 481);
    TDessinHtml essai(html, largeur, 1500);
    const TRect mesure = essai.Mesurer();
    const auto rectsMesure = essai.TousRects();
    const TRect dessin = essai.Dessiner();
    ASSERT_EQ(rectsMesure, essai.TousRects()) << largeur << " " << EnUtf8(html);
    // Only the bottom of the overall rectangle is compared here, while the node rectangles above
    // must match in full.
    ASSERT_EQ(mesure.Bottom, dessin.Bottom) << largeur << " " << EnUtf8(html);
    // Pixels are compared for 10 of the 500 texts, those whose rank is a multiple of 50.
    if (i % 50 == 0) {
      const auto pixels = essai.Pixels();
      essai.Dessiner();
      ASSERT_EQ(pixels, essai.Pixels()) << largeur << " " << EnUtf8(html);
    }
  }
}

// At 80 pixels wide the first paragraph wraps past the 30 pixels of height, so the walk ends
// inside it. The run and its parent are then marked as not fully visible, and the second paragraph
// gets no rectangle.
TEST(MiseEnPageHtml, TooLowRectangleStopsTheWalk) {
  TDessinHtml essai(u"<p>un deux trois quatre cinq six sept huit neuf dix onze</p><p>fin</p>", 80,
                    30);
  const TRect r = essai.Dessiner();
  EXPECT_TRUE(essai.Inacheve());
  // The returned bottom may pass the area by up to one line of text, because the walk stops after
  // the line that crosses the limit.
  EXPECT_LE(r.Bottom, 30 + essai.Canvas().TextHeight(u"M")) << "where the walk stopped";
  THtmlInLine& premier = essai.Texte(u"un deux trois quatre cinq six sept huit neuf dix onze");
  EXPECT_FALSE(premier.GetFullyVisible());
  EXPECT_FALSE(premier.GetParent()->GetFullyVisible());
  EXPECT_TRUE(essai.Texte(u"fin").Rects().empty());
}

TEST(MiseEnPageHtml, LinesAndParagraphSpacing) {
  TDessinHtml seul(u"abc");
  const TRect r = seul.Dessiner();
  const TRect mot = seul.Texte(u"abc").Rects().at(0);
  EXPECT_EQ(mot.Left, 0) << "DocMargin 0 lays the text at the edge";
  EXPECT_EQ(r.Bottom, mot.Bottom) << "the open line counts";
  const int32_t h = mot.Height();
  // A line takes the height of the text plus 3 pixels.
  const int32_t ligne = h + 3;  // lsTiny

  // Normally a paragraph opens with one blank line: a sits at one line, its text ends at two, and
  // the blank line before b puts b at three. Compact mode drops the blank lines, so a is at 0 and
  // b at one line, and an empty paragraph between them adds nothing.
  struct {
    StringView Html;
    TDoc::TypeDrawOptions Options;
    int32_t HautA, HautB;
  } cas[]{
      {u"<p>a</p><p>b</p>", 0, ligne, 3 * ligne},
      {u"<p>a</p><p>b</p>", TDoc::Option(TDoc::doCompactMode), 0, ligne},
      {u"<p>a</p><p></p><p>b</p>", TDoc::Option(TDoc::doCompactMode), 0, ligne},
  };
  for (const auto& c : cas) {
    TDessinHtml essai(c.Html);
    essai.Dessiner(c.Options);
    EXPECT_EQ(essai.Texte(u"a").Rects().at(0).Top, c.HautA) << EnUtf8(c.Html);
    EXPECT_EQ(essai.Texte(u"b").Rects().at(0).Top, c.HautB) << EnUtf8(c.Html);
  }

  TDessinHtml titre(u"<h3>T</h3>");
  titre.Dessiner();
  EXPECT_GT(titre.Texte(u"T").Rects().at(0).Top, 0) << "a heading starts with a line break";

  TDessinHtml marge(u"abc");
  // Set after construction, since the fixture forces the margin to 0; it shifts the text both
  // right and down.
  marge.Document.Reglages().DocMargin = 5;
  marge.Dessiner();
  EXPECT_EQ(marge.Texte(u"abc").Rects().at(0).TopLeft(), (TPoint{5, 5}));
}

TEST(MiseEnPageHtml, AlignedBlocksKeepTheirLineRecords) {
  // Five words, then a sixth that does not fit: 13 pixels are left on the first line.
  TDessinHtml mesure(u"aaaa bbbb cccc dddd eeee ffffffffffffffffffff");
  // This document is never drawn: its canvas only supplies text widths, at the size the layout
  // will use.
  mesure.Canvas().GetFont()->SetSize(8);
  int32_t cinqMots = 0;
  for (const StringView mot : {u"aaaa ", u"bbbb ", u"cccc ", u"dddd ", u"eeee "})
    cinqMots += mesure.Canvas().TextWidth(mot);
  // The width is exactly the five words with their spaces plus 13 pixels, too little for the long
  // sixth word, which goes to the second line.
  TDessinHtml essai(u"<div style=\"text-align:justify\">aaaa bbbb cccc dddd eeee "
                    u"ffffffffffffffffffff</div>",
                    cinqMots + 13, 200);
  essai.Dessiner();
  auto& bloc = dynamic_cast<THtmlBlock&>(essai.Noeud(0));
  const auto lignes = bloc.LinesInfo();
  ASSERT_EQ(lignes.size(), 2u);
  // The 13 free pixels are shared between the four gaps of five words: 13 = 4 × 3 + 1, so the
  // spacing is 3 and the remainder 1.
  EXPECT_EQ(lignes[0].WordSpacingX, 3);
  EXPECT_EQ(lignes[0].LineModulo, 1);
  EXPECT_EQ(lignes[1].WordSpacingX, 0) << "the last line does not stretch";
  const auto& mots = essai.Texte(u"aaaa bbbb cccc dddd eeee ffffffffffffffffffff").Rects();
  EXPECT_EQ(mots.at(1).Left - mots.at(0).Left,
            essai.Canvas().TextWidth(u"aaaa ") + 3 + 1) << "the remainder goes first";

  for (const StringView alignement : {StringView(u"right"), StringView(u"center")}) {
    TDessinHtml aligne(String(u"<div style=\"text-align:") + String(alignement) +
                           u"\">abc</div>",
                       200, 100);
    aligne.Dessiner();
    const int32_t libre = 200 - aligne.Canvas().TextWidth(u"abc");
    // Right alignment puts all the free width before the text; centring puts half of it, rounded
    // down.
    const int32_t attendu = alignement == u"right" ? libre : libre / 2;
    EXPECT_EQ(aligne.Texte(u"abc").Rects().at(0).Left, attendu) << EnUtf8(alignement);
    // Painted again at the same width, the records are replayed, not rebuilt.
    const auto avant = dynamic_cast<THtmlBlock&>(aligne.Noeud(0)).LinesInfo();
    aligne.Dessiner();
    EXPECT_EQ(aligne.Texte(u"abc").Rects().at(0).Left, attendu);
    EXPECT_EQ(dynamic_cast<THtmlBlock&>(aligne.Noeud(0)).LinesInfo().size(), avant.size());
  }
}

TEST(MiseEnPageHtml, MultiPageNeedsPageHeights) {
  TDessinHtml essai(u"<p>texte</p>");
  // An unusual brush colour, so that the checks after the exception can tell that the refused draw
  // left the canvas as it was.
  essai.Canvas().GetBrush()->SetColor(clAqua);
  try {
    essai.Dessiner(TDoc::Option(TDoc::doMultiPages));
    FAIL();
  } catch (const EMultiPageException& e) {
    EXPECT_EQ(e.Message(),
              u"Il faut d'abord faire appel à GetPagesHeights avant d'utiliser le mode multi-pages");
  }
  EXPECT_EQ(essai.Canvas().GetBrush()->GetColor(), clAqua);
  EXPECT_EQ(essai.Canvas().GetFont()->GetSize(), 8);
  EXPECT_TRUE(essai.Texte(u"texte").Rects().empty()) << "nothing was laid out";
}

TEST(MiseEnPageHtml, PagesShowEveryLineOnce) {
  String html;
  for (int32_t i = 1; i <= 60; ++i) html += u"<div>Ligne " + Format(u"%d", {i}) + u"</div>";
  TDessinHtml essai(html, 200, 100);
  const TRect zone = essai.Zone();
  // This must come before any multi-page draw, which otherwise throws; it splits the text into
  // pages of at most 100 pixels.
  const auto& hauteurs = essai.Document.GetPagesHeights(essai.Canvas(), zone, 100, 0);
  ASSERT_GE(hauteurs.size(), 9u);
  std::vector<String> vus;
  size_t pages = 0;
  // No page number is passed: each draw shows the page after the previous one, and the error bit
  // says whether more remain. The limit of 50 keeps the loop from running forever if that bit
  // never cleared.
  for (bool suite = true; suite && pages < 50; ++pages) {
    essai.Dessiner(TDoc::Option(TDoc::doMultiPages));
    suite = essai.Inacheve();
    EXPECT_EQ(suite, pages + 1 < hauteurs.size()) << pages;
    for (THtmlContent* noeud : essai.Document.FlatChildNodes()) {
      auto* run = dynamic_cast<THtmlInLine*>(noeud);
      // Runs without rectangles were not reached by this page.
      if (run == nullptr || run->InLineType() != hiText || run->Rects().empty()) continue;
      // A negative top means that the run belongs to an earlier page, laid out above the area, so
      // skipping it counts each line once.
      if (run->Rects().front().Top < 0) continue;
      EXPECT_LE(run->Rects().front().Bottom, hauteurs[pages]) << pages;
      vus.push_back(run->GetClearText());
    }
  }
  EXPECT_EQ(pages, hauteurs.size());
  ASSERT_EQ(vus.size(), 60u);
  for (int32_t i = 0; i < 60; ++i) EXPECT_EQ(vus[i], u"Ligne " + Format(u"%d", {i + 1}));

  // Laid out narrower than measured, the text needs more pages than it has heights.
  essai.Document.GetPagesHeights(essai.Canvas(), zone, 100, 0);
  TDoc::TypeDrawErrors erreurs = 0;
  const TRect etroit{0, 0, 30, 100};
  // The bound is inclusive, which makes one more draw than there are heights; the area is 30 wide
  // instead of 200, so text is still left when the heights run out.
  for (size_t page = 0; page <= hauteurs.size(); ++page)
    essai.Document.Draw(essai.Canvas(), etroit, TDoc::Option(TDoc::doMultiPages), erreurs);
  EXPECT_TRUE(erreurs & (1u << TDoc::deNotFinished)) << "Index page incorrect !";
}
