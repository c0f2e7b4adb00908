/*
 * Checks what a block works out from its tag, its style and its parents, then how it records
 * aligned lines. The first tests parse a snippet and pick a node by its rank in document order,
 * text nodes included, so a change to a snippet can shift the rank. The last test skips layout and
 * feeds line rectangles to the block by hand, then reads the records back.
 */
#include "CommunProduits/Affichage/Dessin/Html/BlocHtml.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "tests/CommunProduits/Affichage/Dessin/Html/HtmlEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

class BlocHtml : public TBoucleFichesEssai {};

TEST_F(BlocHtml, HeadingsAndKindDefaults) {
  THtmlDocument document;
  const THtmlBlock& h1 = NoeudAnalyse<THtmlBlock>(document, u"<h1>t</h1>", 0);
  // The heading stores a difference from the document's font size, so only the sum is fixed at 16.
  // An h6 has a difference of 0.
  EXPECT_EQ(document.GetFontSize() + h1.GetDeltaFtSize(), 16);
  EXPECT_TRUE(h1.GetFontStyles() & fsBold);
  EXPECT_EQ(NoeudAnalyse<THtmlBlock>(document, u"<h6>t</h6>", 0).GetDeltaFtSize(), 0);
  EXPECT_EQ(NoeudAnalyse<THtmlBlock>(document, u"<table><tr><th>t</th></tr></table>", 2).GetHAlign(), haCenter);
  const THtmlBlock& fieldset = NoeudAnalyse<THtmlBlock>(document, u"<fieldset>t</fieldset>", 0);
  EXPECT_EQ(fieldset.GetBorderPixels(), (TBorderPixels{1, 1, 1, 1}));
  EXPECT_EQ(fieldset.GetBorderColors()[bTop], GetCouleurTrait());
  // Sides run top, right, bottom, left, so the right side is the one without padding.
  EXPECT_EQ(fieldset.GetPaddingPixels(), (TBorderPixels{7, 0, 7, 7}));
  EXPECT_EQ(fieldset.TableLayout(), tlFixed);
}

TEST_F(BlocHtml, TableCellsInheritColoursAndPadding) {
  THtmlDocument document;
  const String ligneColoree =
      u"<table cellpadding=\"5\"><tr style=\"background-color: red\"><th>h</th><td>d</td></tr></table>";
  // Ranks here are table 0, tr 1, th 2, its text 3 and td 4.
  const THtmlBlock& th = NoeudAnalyse<THtmlBlock>(document, ligneColoree, 2);
  EXPECT_EQ(th.GetColorBack(), clRed);
  EXPECT_EQ(th.GetColorFont(), GetCouleurTexte(true));
  const THtmlBlock& td = NoeudAnalyse<THtmlBlock>(document, ligneColoree, 4);
  // The cell of the coloured row has a padding of 1 although the table asks for 5. The bordered
  // table without a background below keeps its 5.
  EXPECT_EQ(td.CellPadding(), 1);
  EXPECT_EQ(td.PaddingTop(), 1);
  const THtmlBlock& sansFond =
      NoeudAnalyse<THtmlBlock>(document,
           u"<table cellpadding=\"5\" border=\"4\"><tr><td>d</td></tr></table>",
           2);
  EXPECT_EQ(sansFond.CellPadding(), 5);
  EXPECT_EQ(sansFond.PaddingLeft(100), 5);
  const THtmlBlock& entete = NoeudAnalyse<THtmlBlock>(document, u"<table><tr><th>h</th></tr></table>", 2);
  EXPECT_EQ(entete.GetColorBack(), GetCouleurCadre());

  const THtmlBlock& cellule =
      NoeudAnalyse<THtmlBlock>(document, u"<table><tr><td rowspan=\"1\" colspan=\"3\">d</td></tr></table>", 2);
  // A rowspan of 1 spans nothing more and is stored as 0, whereas a colspan of 3 is stored as it
  // is.
  EXPECT_EQ(cellule.RowSpan(), 0);
  EXPECT_EQ(cellule.ColSpan(), 3);
}

TEST_F(BlocHtml, BlockProperties) {
  THtmlDocument document;
  // 450 degrees wrap to 450 - 360 = 90. 1234 gives 123 and not 154, its remainder by 360, because
  // the fourth digit is not read. A transform other than a rotation leaves the angle at 0.
  const struct {
    const char16_t* Transformation;
    int32_t Angle;
  } rotations[] = {{u"rotate(90deg)", 90}, {u"rotate(-90deg)", -90}, {u"rotate(450deg)", 90},
                   {u"rotate(1234deg)", 123}, {u"scale(2)", 0}};
  for (const auto& c : rotations)
    EXPECT_EQ(NoeudAnalyse<THtmlBlock>(document, u"<div style=\"transform: " + String(c.Transformation) + u"\">x</div>", 0)
                  .GetTextAngle(),
              c.Angle)
        << EnUtf8(c.Transformation);
  // The angle set on the div reaches the paragraph inside it.
  EXPECT_EQ(NoeudAnalyse<THtmlBlock>(document, u"<div style=\"transform: rotate(90deg)\"><p>x</p></div>", 1).GetTextAngle(),
            90);
  EXPECT_EQ(NoeudAnalyse<THtmlBlock>(document, u"<caption style=\"text-align: left\">x</caption>", 0).GetHAlign(),
            haCenter)
      << "caption takes no style";
}

TEST_F(BlocHtml, LineRecordsOfAlignedBlocks) {
  THtmlDocument document;
  THtmlBlock& justifie =
      NoeudAnalyse<THtmlBlock>(document, u"<table><tr><td style=\"text-align: justify\">x</td></tr></table>", 2);
  justifie.ResetLinesInfo(true);
  justifie.WordsCount() = 5;
  // The line leaves 113 - 100 = 13 pixels free. Five words have four gaps, so each gets 13 / 4 = 3
  // pixels and 1 pixel remains in the modulo.
  justifie.AddLineInfo(nullptr, TRect{0, 0, 113, 20}, TPoint{100, 0});
  justifie.WordsCount() = 5;
  justifie.EndingBlock() = true;
  justifie.AddLineInfo(nullptr, TRect{0, 20, 113, 40}, TPoint{100, 20});
  const std::vector<TypeLineInfo> lignes = justifie.LinesInfo();
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_EQ(lignes[0].WordSpacingX, 3);
  EXPECT_EQ(lignes[0].LineModulo, 1);
  EXPECT_EQ(lignes[0].TmpLineModulo, 1);
  EXPECT_EQ(lignes[1].WordSpacingX, 0) << "the block's last line is not justified";
  EXPECT_EQ(lignes[1].LineModulo, 0);

  THtmlBlock& centre =
      NoeudAnalyse<THtmlBlock>(document, u"<table><tr><td style=\"text-align: center\">x</td></tr></table>", 2);
  centre.ResetLinesInfo(true);
  centre.AddLineInfo(nullptr, TRect{0, 0, 113, 20}, TPoint{100, 0});
  // Centring shifts the line by half the free width: 13 / 2 = 6, rounded down.
  EXPECT_EQ(centre.NextLineInfo().LineOffsetX, 6);
  EXPECT_EQ(centre.NextLineInfo().LineOffsetX, 0) << "past the last record";
  // With false the records are kept and reading starts again at the first one.
  centre.ResetLinesInfo(false);
  EXPECT_EQ(centre.NextLineInfo().LineOffsetX, 6) << "the drawing pass replays the records";
}

}  // namespace
