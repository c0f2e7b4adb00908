/*
 * Checks how margins convert from their unit to pixels and millimetres, and what setting one side
 * in pixels does to the others. The conversions go through the current converter, which the
 * fixture installs before each test and removes afterwards.
 */
#include "CommunProduits/Affichage/Impression/Marges.h"

#include <gtest/gtest.h>

namespace {

struct TMargesEssai : ::testing::Test {
  TConvertisseurUnitesImp Convertisseur{ghcManuel};
  TMargesEssai() { DefinirConvertisseurCourant(&Convertisseur); }
  ~TMargesEssai() override { DefinirConvertisseurCourant(nullptr); }
};

TEST_F(TMargesEssai, PixelsAndMillimetresInEachUnit) {
  struct TCas {
    TypeUniteImp Unite;
    double Valeur;
    int32_t Pixels;
    double Millimetres;
  };
  // At 600 dpi on a 96-dpi screen.
  for (const TCas& cas :
       {TCas{impCentimetre, 1, 236, 10}, TCas{impInch, 0.5, 300, 12.7},
        TCas{impPixel, 600.4, 600, 25.4}, TCas{static_cast<TypeUniteImp>(9), 1, 0, 0}}) {
    // One centimetre is 600 / 2.54 = 236.2, kept as 236. The 600.4 pixels drop to 600 before
    // becoming 25.4 mm, and a unit outside the enumeration gives zero.
    TMarges marges(cas.Valeur, cas.Valeur, 0, 0);
    marges.Unite = cas.Unite;
    EXPECT_EQ(marges.GaucheEnPixels(), cas.Pixels) << int(cas.Unite);
    EXPECT_EQ(marges.HautEnPixels(), cas.Pixels) << int(cas.Unite);
    EXPECT_NEAR(marges.GaucheEnMillimetres(), cas.Millimetres, 1e-9) << int(cas.Unite);
  }
}

TEST_F(TMargesEssai, SettingPixelsTurnsTheWholeObjectToPixels) {
  TMarges marges(1, 1, 1, 1);
  marges.SetHautEnPixels(40);
  EXPECT_EQ(marges.Unite, impPixel);
  EXPECT_EQ(marges.Haut(), 40);
  // The other sides keep their number and change meaning: 1 cm becomes 1 pixel.
  EXPECT_EQ(marges.Gauche(), 1);
  EXPECT_EQ(marges.GaucheEnPixels(), 1);
}

}  // namespace
