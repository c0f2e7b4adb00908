// The charts write their labels in the icon font, which has no letters: the letters must come from
// the default face, not as boxes nor from whatever face the system falls back on.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/PoliceIcones.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"

namespace {

constexpr int kLargeur = 300;
constexpr int kHauteur = 60;

// The text's ink, cropped to its bounds: the two faces' cells differ in height, their glyphs not.
std::vector<std::vector<TColor>> EncreDuTexte(StringView AFamille, StringView ATexte) {
  TBitmap feuille;
  feuille.SetSize(kLargeur, kHauteur);
  TCanvas& canvas = *feuille.GetCanvas();
  canvas.GetFont()->SetName(AFamille);
  canvas.GetFont()->SetSize(12);
  canvas.GetBrush()->SetStyle(bsClear);
  canvas.TextOut(4, 4, ATexte);
  int haut = kHauteur, bas = -1, gauche = kLargeur, droite = -1;
  for (int y = 0; y < kHauteur; ++y)
    for (int x = 0; x < kLargeur; ++x)
      if (canvas.GetPixel(x, y) != clWhite) {
        haut = std::min(haut, y);
        bas = std::max(bas, y);
        gauche = std::min(gauche, x);
        droite = std::max(droite, x);
      }
  std::vector<std::vector<TColor>> encre;
  for (int y = haut; y <= bas; ++y) {
    encre.emplace_back();
    for (int x = gauche; x <= droite; ++x) encre.back().push_back(canvas.GetPixel(x, y));
  }
  return encre;
}

TEST(PoliceLibelles, IconFontLettersComeFromTheDefaultFace) {
  ASSERT_NE(ChargerPoliceIcones(), 0);
  for (StringView texte : {StringView(u"Valeurs nulles 7 séries"), StringView(u"Écart (25,0%)")}) {
    const auto icones = EncreDuTexte(kPoliceIcones, texte);
    ASSERT_FALSE(icones.empty());
    EXPECT_EQ(icones, EncreDuTexte(u"Liberation Sans", texte)) << EnUtf8(texte);
  }
}

}  // namespace
