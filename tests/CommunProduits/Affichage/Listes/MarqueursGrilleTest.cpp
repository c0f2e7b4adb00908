// The sizing line and the moving markers over a frame of coloured columns, against golden images,
// and their wiping by presenting the frame again.
#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"

namespace {

constexpr TColor kCouleurs[] = {0xE0E0E0, 0xC0E0FF, 0xC0FFC0, 0xFFE0C0, 0xE0C0FF, 0xC0FFFF};

class MarqueursGrille : public TBoucleFichesEssai {
 protected:
  // Six columns of 50 and rows of 20 on a 300 x 120 client; the frame shows each column in its
  // colour with its number in each cell.
  MarqueursGrille() {
    FGrille = GrilleSurFiche(100, nullptr);
    FGrille->SetBounds(0, 0, 300, 120);
    FGrille->SetColCount(6);
    FGrille->SetRowCount(8);
    FGrille->SetDefaultColWidth(49);
    FGrille->SetDefaultRowHeight(19);
    FGrille->CalcDrawInfo(FGrille->FDrawInfo);
    TBitmap& trame = FGrille->GetTrame();
    PreparerBitmap(trame, 300, 120, clWhite);
    TCanvas& canvas = *trame.GetCanvas();
    for (int32_t col = 0; col < 6; ++col)
      for (int32_t ligne = 0; ligne < 6; ++ligne) {
        const TRect rect = FGrille->CellRect(col, ligne);
        canvas.GetBrush()->SetColor(kCouleurs[col]);
        canvas.FillRect(rect);
        canvas.TextOut(rect.Left + 4, rect.Top + 3,
                       String(1, static_cast<char16_t>(u'A' + col)) +
                           String(1, static_cast<char16_t>(u'0' + ligne)));
      }
  }
  // The frame with the marker of the grid's state drawn over it.
  std::string Comparer(const std::string& ANom) {
    TBitmap image;
    PreparerBitmap(image, 300, 120, clWhite);
    image.GetCanvas()->CopyRect({0, 0, 300, 120}, FGrille->GetTrame().GetCanvas(),
                                {0, 0, 300, 120});
    FGrille->DessinerMarqueurs(*image.GetCanvas());
    return ComparerImageReference(Capturer(image, ANom), ANom, 40);
  }

  TVeskListe* FGrille = nullptr;
};

TEST_F(MarqueursGrille, SizingLinesAndMovedRowsAndColumnsMatchTheirGoldenImages) {
  FGrille->SetRedimensionnement(1, 2, 60);
  EXPECT_EQ(Comparer("marqueur-ligne.png"), "");
  FGrille->SetRedimensionnement(2, 2, 130);
  EXPECT_EQ(Comparer("marqueur-colonne.png"), "");
  // Row 2 moved below row 4, then column 1 moved right of column 3 and column 4 left of 2.
  FGrille->SetDeplacement(3, 2, 4, FGrille->CellRect(0, 2));
  EXPECT_EQ(Comparer("deplacement-ligne.png"), "");
  FGrille->SetDeplacement(4, 1, 3, {50, 0, 99, 120});
  EXPECT_EQ(Comparer("deplacement-colonne-droite.png"), "");
  FGrille->SetDeplacement(4, 4, 2, {200, 0, 249, 120});
  EXPECT_EQ(Comparer("deplacement-colonne-gauche.png"), "");
}

TEST_F(MarqueursGrille, AShownMarkerIsWipedOnceByPresentingTheFrame) {
  FGrille->SetRedimensionnement(2, 2, 130);
  EXPECT_FALSE(FGrille->MarqueurAffiche());
  FGrille->DessinerLigneRedimensionnement();
  EXPECT_TRUE(FGrille->MarqueurAffiche());
  FGrille->EffacerMarqueurs();
  EXPECT_FALSE(FGrille->MarqueurAffiche());
  // An empty band draws nothing.
  FGrille->SetRedimensionnement(2, 2, 0);
  TBitmap image;
  PreparerBitmap(image, 300, 120, clWhite);
  FGrille->DessinerMarqueurs(*image.GetCanvas());
  EXPECT_EQ(BornesEncre(image, clWhite), TRect{});
}

}  // namespace
