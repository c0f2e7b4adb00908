/*
 * Checks the colour arithmetic on TColor values: conversion to and from hue, lightness and
 * saturation, contrast, pastel shades, darkening and lightening. Fixed cases pin exact results,
 * because the integer divisions drop fractions and a change of rounding shows there. The last test
 * sweeps both colour spaces for ranges only, not for values.
 */
#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(ArithmetiqueCouleurs, KnownConversions) {
  const struct {
    TColor Couleur;
    // Hue, lightness and saturation in that order, each from 0 to 240. A grey has no hue of its
    // own and gets 160, as black and white show.
    TypeCouleurHLS Hls;
  } cas[] = {
      {0x000000, {160, 0, 0}},    {0xFFFFFF, {160, 240, 0}},   {0x0000FF, {0, 120, 240}},
      {0x00FF00, {80, 120, 240}}, {0xFF0000, {160, 120, 240}},
  };
  for (const auto& [couleur, hls] : cas) {
    EXPECT_EQ(CouleurRGBVersHLS(couleur), hls) << std::hex << couleur;
    EXPECT_EQ(CouleurHLSVersRGB(hls), couleur) << std::hex << couleur;
  }
  // Without saturation only the lightness counts: 120 x 255 div 240 = 127, which is 0x7F in each
  // channel.
  EXPECT_EQ(CouleurHLSVersRGB({160, 120, 0}), 0x7F7F7F);
}

TEST(ArithmetiqueCouleurs, SystemColoursAreResolvedFirst) {
  EXPECT_EQ(CouleurRGBVersHLS(clBtnFace), CouleurRGBVersHLS(ColorToRGB(clBtnFace)));
  EXPECT_EQ(GetCouleurTexteContrastee(clWindowText),
            GetCouleurTexteContrastee(ColorToRGB(clWindowText)));
  EXPECT_EQ(EclaircirCouleur(clBtnFace, 0), CouleurHLSVersRGB(CouleurRGBVersHLS(clBtnFace)));
}

TEST(ArithmetiqueCouleurs, ContrastPastelAndGreys) {
  // White reaches 5.09 on this colour and black 21 / 5.09 = 4.13, so white wins. On 0x808080 white
  // has 3.95 against 5.32 for black.
  EXPECT_EQ(GetCouleurTexteContrastee(0x776E6B), clWhite);
  EXPECT_EQ(GetCouleurTexteContrastee(0x808080), clBlack);
  EXPECT_EQ(GetCouleurTexteContrastee(0xF8F8F8), clBlack);
  EXPECT_NEAR(RapportDeContraste(0x776E6B, clWhite), 5.09, 0.01);
  EXPECT_NEAR(RapportDeContraste(clWhite, 0x808080), 3.95, 0.01);
  EXPECT_DOUBLE_EQ(RapportDeContraste(clBlack, clWhite), 21.0);

  EXPECT_EQ(CouleurPastel(0x808080), 0xB4B4B4);
  EXPECT_EQ(CouleurPastel(0xF0F0F0), 0xFFFFFF);
  // Not grey: the lightness 120 of pure red becomes 160.
  EXPECT_EQ(CouleurRGBVersHLS(CouleurPastel(0x0000FF)).Luminosite, 160);

  uint8_t r, g, b;
  // A spread of 9 between the channels still counts as grey; red comes out of the low byte.
  EXPECT_TRUE(EstCouleurGrise(0x7A7F76, r, g, b));
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0x76, 0x7F, 0x7A}));
  EXPECT_FALSE(EstCouleurGrise(0x0000FF, r, g, b));

  EXPECT_EQ(AjusterLuminositeSaturation(false, 0x123456, 10, 10), 0x123456);
  // The 50 acts as a percentage: lightness 120 becomes 60.
  EXPECT_EQ(CouleurRGBVersHLS(AjusterLuminositeSaturation(true, 0x0000FF, 50, 100)).Luminosite, 60);
}

TEST(ArithmetiqueCouleurs, DarkenAndLightenStayInRange) {
  EXPECT_EQ(AssombrirCouleur(0x0000FF, 500), 0x000000);
  EXPECT_EQ(EclaircirCouleur(0x0000FF, 500), 0xFFFFFF);
  // Lightness 120 of $808080 to 100 and 140: 100 x 255 div 240 and 140 x 255 div 240.
  EXPECT_EQ(AssombrirCouleur(0x808080, 20), 0x6A6A6A);
  EXPECT_EQ(EclaircirCouleur(0x808080, 20), 0x949494);
}

// Overflow and sign faults of the integer formulas show on some colours only.
TEST(ArithmetiqueCouleurs, EveryColourConvertsWithinRange) {
  for (int32_t couleur = 0; couleur <= 0xFFFFFF; ++couleur) {
    const TypeCouleurHLS hls = CouleurRGBVersHLS(couleur);
    // A plain test with FAIL leaves at the first bad colour instead of reporting up to 16.7
    // million.
    if (hls.Teinte > 240 || hls.Luminosite > 240 || hls.Saturation > 240)
      FAIL() << std::hex << couleur << " gives " << std::dec << hls.Teinte << " " << hls.Luminosite
             << " " << hls.Saturation;
  }
  for (uint16_t h = 0; h <= 240; ++h)
    for (uint16_t l = 0; l <= 240; ++l)
      for (uint16_t s = 0; s <= 240; ++s) {
        const TColor couleur = CouleurHLSVersRGB({h, l, s});
        if (couleur < 0 || couleur > 0xFFFFFF)
          FAIL() << h << " " << l << " " << s << " gives " << std::hex << couleur;
      }
}

}  // namespace
