// The sheets of colour sets and texts written to the capture folder, which CI keeps.

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tools/affichage/planches-dessin.h"

namespace {

// The expected shades come from JeuxCouleursPredefinis, so changing a colour in a set needs no
// edit here. The nuances array must keep the order in which CelluleNuance numbers its cells: cell
// (i, 0) is compared with CouleurClaire, cell (i, 3) with CouleurSombre. Reading the middle pixel
// leaves out whatever is drawn at a cell's edges.
TEST(Planches, SwatchesOfTheSeventeenSetsShowTheirShades) {
  for (const bool sombre : {false, true}) {
    // Lives for one pass of the loop: its destructor puts the light theme back, so the dark pass
    // does not carry over into later tests.
    const TThemeEssai theme(sombre);
    TBitmap bitmap;
    const TSize taille = TaillePlancheJeuxCouleurs(96);
    PreparerBitmap(bitmap, taille.cx, taille.cy, clWhite);
    TCanvas& canvas = *bitmap.GetCanvas();
    DessinerPlancheJeuxCouleurs(canvas, 96);
    Capturer(bitmap, sombre ? "jeux-couleurs-sombre.png" : "jeux-couleurs-clair.png");
    EXPECT_EQ(canvas.GetPixel(1, 1), GetCouleurFond());
    const std::vector<TJeuxCouleurs> jeux = JeuxCouleursPredefinis();
    for (size_t i = 0; i < jeux.size(); ++i) {
      const TColor nuances[4] = {jeux[i].CouleurClaire, jeux[i].CouleurMoyen, jeux[i].CouleurFoncee,
                                 jeux[i].CouleurSombre};
      for (int n = 0; n < 4; ++n) {
        const TRect cellule = CelluleNuance(i, n, 96);
        EXPECT_EQ(
            canvas.GetPixel((cellule.Left + cellule.Right) / 2, (cellule.Top + cellule.Bottom) / 2),
            nuances[n])
            << EnUtf8(jeux[i].Nom) << " shade " << n;
      }
    }
  }
}

TEST(Planches, Texts) {
  for (const int32_t dpi : {96, 144}) {
    TBitmap bitmap;
    // Size, bitmap and drawing must be given the same dpi, or the sheet would not match its
    // bitmap.
    const TSize taille = TaillePlancheTextes(dpi);
    PreparerBitmap(bitmap, taille.cx, taille.cy, clWhite, dpi);
    DessinerPlancheTextes(*bitmap.GetCanvas(), dpi);
    EXPECT_FALSE(IsRectEmpty(BornesEncre(bitmap, 0xC0C0C0)));
    Capturer(bitmap, "textes-" + std::to_string(dpi) + ".png");
  }
}

}  // namespace
