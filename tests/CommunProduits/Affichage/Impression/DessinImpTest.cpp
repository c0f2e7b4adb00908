/*
 * Checks the drawing helpers for printed pages: frames, shrunk rectangles, text cut, broken or
 * fitted to a width, font resolution and images. Frames are checked on a canvas that only notes
 * pen moves. Text is measured on a 600-dpi metafile canvas, with limits taken from the measured
 * widths of sample strings. The last test draws everything on one sheet, replays it at a smaller
 * size and saves the picture.
 */
#include "CommunProduits/Affichage/Impression/DessinImp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Impression/ConvertisseurUnites.h"
#include "CommunProduits/Affichage/Impression/TraceDebug.h"
#include "CommunProduits/Affichage/Plateforme/Metafichiers.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

// Records the pen's moves and lines as "M x,y" and "L x,y", drawing nothing.
class TCanvasTraits final : public TCanvas {
 public:
  void MoveTo(int32_t AX, int32_t AY) override {
    Traits.push_back("M " + std::to_string(AX) + "," + std::to_string(AY));
  }
  void LineTo(int32_t AX, int32_t AY) override {
    Traits.push_back("L " + std::to_string(AX) + "," + std::to_string(AY));
  }
  std::vector<std::string> Traits;
};

TEST(DessinImp, FramesDrawTheirLinesInOrder) {
  const TRect r{1, 2, 10, 20};
  TCanvasTraits canvas;
  // Sides drawn separately each get their own pen move. The top comes before the left although the
  // flags name the left first, and the left side is drawn upwards from 1,20.
  TDessinImp::EncadrerRect(&canvas, r, Trait(impTraitGauche) | Trait(impTraitHaut));
  EXPECT_EQ(canvas.Traits, (std::vector<std::string>{"M 1,2", "L 10,2", "M 1,20", "L 1,2"}));
  canvas.Traits.clear();
  TDessinImp::EncadrerRect(&canvas, r, Trait(impTraitBas) | Trait(impTraitDroite));
  EXPECT_EQ(canvas.Traits, (std::vector<std::string>{"M 10,2", "L 10,20", "M 10,20", "L 1,20"}));
  canvas.Traits.clear();
  // The full frame is one closed path with a single pen move; asking for the top as well adds no
  // second line.
  TDessinImp::EncadrerRect(&canvas, r, Trait(impTraitCadre) | Trait(impTraitHaut));
  EXPECT_EQ(canvas.Traits,
            (std::vector<std::string>{"M 1,2", "L 10,2", "L 10,20", "L 1,20", "L 1,2"}));
}

TEST(DessinImp, ShrunkRectangles) {
  const TRect r{0, 0, 100, 50};
  EXPECT_EQ(TDessinImp::ReduireRect(r, 1), r);
  // The rectangle shrinks around its centre, so a factor of 0 leaves the point 50,25 and not the
  // origin.
  EXPECT_EQ(TDessinImp::ReduireRect(r, 0), (TRect{50, 25, 50, 25}));
  // Half of 100 by 50 leaves margins of 25 and 12.5. The top edge 12.5 goes to 12 and the bottom
  // edge 37.5 to 38, so the height becomes 26 and not 25.
  EXPECT_EQ(TDessinImp::ReduireRect(r, 0.5), (TRect{25, 12, 75, 38}));  // 12.5 to even
}

// A 600-dpi recording canvas with a pinned 10-point font.
struct TPageTexte : ::testing::Test {
  TMetafile Page;
  // Declared after Page so that it is destroyed first: the canvas must not outlive the metafile it
  // records into.
  std::unique_ptr<TMetafileCanvas> Canvas;
  TPageTexte() {
    Page.SetSize(2000, 2000);
    Canvas = std::make_unique<TMetafileCanvas>(Page);
    Canvas->GetFont()->SetName(u"Liberation Sans");
    Canvas->GetFont()->SetSize(10);
  }
  // Width of a text in the page's font. Limits built from it hold whatever the exact glyph widths
  // are.
  int32_t L(StringView ATexte) { return Canvas->TextWidth(ATexte); }
  // Breaks the text at spaces and hands back the lines, with the function's own answer in
  // AReponse, so that a test can check both. ACouper chooses whether a word wider than the line
  // goes on over the next lines.
  std::vector<String> Decomposer(StringView ATexte, int32_t ALargeur, bool ACouper,
                                 bool* AReponse) {
    std::vector<String> lignes;
    *AReponse = TDessinImp::DecomposerTexte(Canvas.get(), ATexte, ALargeur, u" ", &lignes, ACouper);
    return lignes;
  }
};

TEST_F(TPageTexte, CutTextsKeepWhatFitsWithTheMark) {
  EXPECT_EQ(TDessinImp::CouperTexte(Canvas.get(), L(u"Bonjour"), u"Bonjour", u"..."), u"Bonjour");
  EXPECT_EQ(TDessinImp::CouperTexte(Canvas.get(), L(u"Bon..."), u"Bonjour", u"..."), u"Bon...");
  // One pixel cannot hold even the mark, yet the mark comes back whole, so the result may be wider
  // than the width asked for.
  EXPECT_EQ(TDessinImp::CouperTexte(Canvas.get(), 1, u"Bonjour", u"..."), u"...");
}

TEST_F(TPageTexte, BrokenIntoLines) {
  bool reponse = false;
  // Two words, one a line.
  EXPECT_EQ(Decomposer(u"aaaa bbbb", L(u"aaaa") + 2, false, &reponse),
            (std::vector<String>{u"aaaa", u"bbbb"}));
  EXPECT_TRUE(reponse);
  // A word twice the line: cut, the line one character too wide for the mark...
  const int32_t ligne = L(u"abcdef");
  // The limit holds exactly six letters and the word has twelve without a space, so no break
  // between words is possible.
  const std::vector<String> coupe = Decomposer(u"abcdefabcdef", ligne, false, &reponse);
  // Stops the test here if the count is wrong, as the next check indexes the first line.
  ASSERT_EQ(coupe.size(), 1u);
  EXPECT_EQ(coupe[0], u"abcdefa");
  EXPECT_TRUE(reponse);
  // ...or continued on the next lines.
  EXPECT_EQ(Decomposer(u"abcdefabcdef", ligne, true, &reponse),
            (std::vector<String>{u"abcdef", u"abcdef"}));
  EXPECT_TRUE(reponse);
  // One character wider than the line: nothing.
  EXPECT_TRUE(Decomposer(u"W", L(u"W") - 1, false, &reponse).empty());
  EXPECT_FALSE(reponse);
  // An empty text: one empty line.
  EXPECT_EQ(Decomposer(u"   ", 100, false, &reponse), (std::vector<String>{u""}));
  EXPECT_TRUE(reponse);
  // With no list to fill the answer is false, even for a text that would fit.
  EXPECT_FALSE(TDessinImp::DecomposerTexte(Canvas.get(), u"x", 100, u" ", nullptr, false));
  std::vector<String> paragraphes;
  // A width of 1000 holds the whole text, so the split comes from the line break alone. CR and LF
  // together count as one break, with no empty line between them.
  EXPECT_TRUE(TDessinImp::DecomposerTexteAvecRetourChariot(Canvas.get(), u"un\r\ndeux", 1000, u" ",
                                                           &paragraphes, false));
  EXPECT_EQ(paragraphes, (std::vector<String>{u"un", u"deux"}));
}

TEST_F(TPageTexte, FontSizeFittedToTheRectangle) {
  const int32_t hauteur = std::abs(Canvas->GetFont()->GetHeight());
  const String texte = u"Un texte assez long";
  // A rectangle without width gives 0, unlike a merely narrow one, which must still give at least
  // 1.
  EXPECT_EQ(TDessinImp::CalculerTaillePolice(Canvas.get(), {0, 0, 0, 100}, texte), 0);
  // Ample room does not enlarge the text: the font's own height is the upper limit.
  EXPECT_EQ(TDessinImp::CalculerTaillePolice(Canvas.get(), {0, 0, 2000, 2000}, texte), hauteur);
  const int32_t moitie =
      TDessinImp::CalculerTaillePolice(Canvas.get(), {0, 0, L(texte) / 2, 2000}, texte);
  // Half the width calls for about half the height. The tolerance allows for text widths that do
  // not shrink in exact proportion to the height.
  EXPECT_NEAR(moitie, hauteur / 2, 3);
  EXPECT_GE(moitie, 1);
  EXPECT_EQ(std::abs(Canvas->GetFont()->GetHeight()), hauteur);  // restored
  // A rectangle lower than the font takes its height.
  EXPECT_EQ(TDessinImp::CalculerTaillePolice(Canvas.get(), {0, 0, 2000, 20}, texte), 20);
}

TEST_F(TPageTexte, MultilineIntoARectangleLowerThanALineDrawsNothing) {
  const int32_t hauteur = std::abs(Canvas->GetFont()->GetHeight());
  // One pixel less than the font height is enough to refuse. The next call has ample room but only
  // blanks to write, which also gives false.
  EXPECT_FALSE(TDessinImp::EcrireTexteMultiligne(Canvas.get(), {0, 0, 500, hauteur - 1}, u"texte",
                                                 ahGauche, avHaut, 0, u" ", u"...", false));
  EXPECT_FALSE(TDessinImp::EcrireTexteMultiligne(Canvas.get(), {0, 0, 500, 500}, u"  ", ahGauche,
                                                 avHaut, 0, u" ", u"...", false));
  EXPECT_TRUE(TDessinImp::EcrireTexteMultiligne(Canvas.get(), {0, 0, L(u"aaaa") + 2, 500},
                                                u"aaaa bbbb", ahGauche, avHaut, 0, u" ", u"...",
                                                false));
}

TEST(DessinImp, FontsFollowTheResolution) {
  TFont police;
  police.SetPixelsPerInch(96);
  police.SetSize(12);
  // The font is already at 96 dpi, so false reports that nothing had to change.
  EXPECT_FALSE(TDessinImp::AdapterResolutionFont(96, &police));
  EXPECT_TRUE(TDessinImp::AdapterResolutionFont(600, &police));
  EXPECT_EQ(police.GetSize(), 12);
  // The point size is kept and the height recomputed: 12 points at 600 dpi are 12 * 600 / 72 = 100
  // pixels. The minus sign marks a character height, as in Windows fonts.
  EXPECT_EQ(police.GetHeight(), -100);
  police.SetColor(clMaroon);
  // Orientation is counted in tenths of a degree, so 900 is a quarter turn. The copy must keep the
  // height and colour of its model.
  const std::unique_ptr<TFont> inclinee = TDessinImp::CreerPoliceInclinee(police, 900);
  EXPECT_EQ(inclinee->GetOrientation(), 900);
  EXPECT_EQ(inclinee->GetHeight(), -100);
  EXPECT_EQ(inclinee->GetColor(), clMaroon);
  TConvertisseurUnitesImp convertisseur(ghcManuel);
  // The 600-dpi converter is current only around FixerPolice and is withdrawn before it goes out
  // of scope.
  DefinirConvertisseurCourant(&convertisseur);
  TDessinImp::FixerPolice(&police, u"Liberation Serif", 12);
  DefinirConvertisseurCourant(nullptr);
  EXPECT_EQ(police.GetName(), u"Liberation Serif");
  EXPECT_EQ(police.GetHeight(), -100);
}

TEST(DessinImp, PureRedTurnsToGrey76) {
  TBitmap rouge, page;
  rouge.SetSize(2, 2);
  rouge.GetCanvas()->GetBrush()->SetColor(clRed);
  rouge.GetCanvas()->FillRect({0, 0, 2, 2});
  page.SetSize(8, 8);
  TDessinImp::DessinerImageSurCanvas(page.GetCanvas(), {0, 0, 8, 8}, &rouge, true);
  // Multiplying by 0x010101 puts the same value in all three colour channels, which makes a grey.
  EXPECT_EQ(page.GetCanvas()->GetPixel(4, 4), static_cast<TColor>(76 * 0x010101));
  // Drawn over the grey result, so finding red shows that the second image replaced it.
  TDessinImp::DessinerImageSurCanvas(page.GetCanvas(), {0, 0, 8, 8}, &rouge, false);
  EXPECT_EQ(page.GetCanvas()->GetPixel(4, 4), clRed);
  // A null image must be accepted; getting past this call is the whole check.
  TDessinImp::DessinerImageSurCanvas(page.GetCanvas(), {0, 0, 8, 8}, nullptr, true);
}

// A sheet of fitted, cut, multi-line, side-by-side and turned texts, recorded then replayed.
TEST(DessinImp, SheetOfTextsReplayedFromAMetafile) {
  TMetafile page;
  page.SetSize(1200, 900);
  {
    // The canvas lives only in this block, so recording is over before the page is replayed below.
    TMetafileCanvas canvas(page);
    canvas.GetFont()->SetName(u"Liberation Sans");
    canvas.GetFont()->SetSize(12);
    canvas.GetBrush()->SetColor(clWhite);
    canvas.FillRect({0, 0, 1200, 900});
    const TRect cases[] = {{50, 50, 550, 150},    {650, 50, 1150, 150},  {50, 200, 550, 500},
                           {650, 200, 1150, 300}, {650, 350, 1150, 500}, {50, 550, 300, 850}};
    // One pixel once replayed at 96 dpi: thinner pens' pixels are scaled away.
    canvas.GetPen()->SetWidth(7);
    for (const TRect& r : cases) TDessinImp::EncadrerRect(&canvas, r, Trait(impTraitCadre));
    canvas.GetPen()->SetWidth(1);
    TDessinImp::EcrireTexteAjuste(&canvas, cases[0], u"Ajusté à la case, centré", 5, ahCentre,
                                  avCentre, true, u"...");
    TDessinImp::EcrireTexte(&canvas, cases[1], u"Texte coupé à droite car bien trop long", ahGauche,
                            avCentre, true, u"...");
    TDessinImp::EcrireTexteMultiligne(&canvas, cases[2],
                                      u"Plusieurs lignes de texte réparties dans la case, "
                                      u"alignées en haut",
                                      ahGauche, avHaut, 0, u" ", u"...", false);
    TDessinImp::EcrireTextesDroiteEtGaucheAjustes(&canvas, cases[3], u"Page 1/2", u"Élève", 10,
                                                  avCentre);
    // Sets the size again whatever the fitted texts above left in the canvas, because the turned
    // font is copied from this one.
    canvas.GetFont()->SetSize(12);
    TTraceDebug::TraceZone(&canvas, cases[4], clRed, u"Zone de debogage");
    const std::unique_ptr<TFont> tournee = TDessinImp::CreerPoliceInclinee(*canvas.GetFont(), 900);
    canvas.SetFont(*tournee);
    TDessinImp::EcrireTexte(&canvas, cases[5], u"Tourné", ahCentre, avCentre, false, u"");
  }
  TBitmap image;
  image.SetSize(192, 144);
  // The scale is 192 / 1200 = 0.16, the ratio of 96 to 600 dpi. The first frame's corner at 50,50
  // lands on 8,8, and its pen of 7 becomes about one pixel.
  page.StretchDraw(*image.GetCanvas(), {0, 0, 192, 144});
  TPngImage png;
  png.Assign(image);
  png.SaveToFile(String((DossierCaptures() / "feuille-textes-impression.png").u16string()));
  EXPECT_NE(image.GetCanvas()->GetPixel(8, 8), clWhite);  // the first frame's corner
}

}  // namespace
