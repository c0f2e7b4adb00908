/*
 * Checks conversions between physical units, printer pixels and screen pixels, and where each kind
 * of converter gets its resolution. A converter's kind is fixed when it is built and decides
 * whether the resolution may be set later. The current converter is a shared pointer, so a test
 * that sets it must clear it again.
 */
#include "CommunProduits/Affichage/Impression/ConvertisseurUnites.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/Metafichiers.h"

namespace {

TEST(ConvertisseurUnites, ConversionsAt600DpiAndOnA96DpiScreen) {
  TConvertisseurUnitesImp convertisseur(ghcManuel);
  EXPECT_EQ(convertisseur.GetPixelsPerInchPrinter(), (TSize{600, 600}));
  EXPECT_EQ(convertisseur.GetPixelsPerInchScreen(), (TSize{96, 96}));
  // One centimetre is 600 / 2.54 = 236.2 pixels, hence 236. Below, 12 picas at 72 to the inch give
  // 100 pixels, and 210 mm give 4960.6, rounded up to 4961.
  EXPECT_EQ(convertisseur.CentimetresEnPixelsX(1), 236);
  EXPECT_EQ(convertisseur.PicasEnPixelsY(12), 100);
  EXPECT_DOUBLE_EQ(convertisseur.PixelsEn10eMillimetresX(600), 254);
  EXPECT_EQ(convertisseur.Convert10eMillimetresEnPixelsX(2100), 4961);
  EXPECT_EQ(convertisseur.MillimetresEnPixelsEcranX(210), 794);
  EXPECT_EQ(convertisseur.InchesEnPixelsY(0.5), 300);
  EXPECT_EQ(convertisseur.PixelsEnPixelsEcranX(600), 96);
  EXPECT_NEAR(convertisseur.PixelsEcranXEnMillimetres(96), 25.4, 1e-9);
}

TEST(ConvertisseurUnites, RoundingTiesGoToEven) {
  EXPECT_EQ(ArrondiPair(2.5), 2);
  EXPECT_EQ(ArrondiPair(3.5), 4);
  EXPECT_EQ(ArrondiPair(-2.5), -2);
  TConvertisseurUnitesImp convertisseur(ghcManuel);
  // Two pixels per inch turn quarter inches into exact halves. Both lengths are exact in binary,
  // so real ties reach the rounding.
  convertisseur.SetPixelsPerInchPrinter({2, 2});
  EXPECT_EQ(convertisseur.InchesEnPixelsX(1.25), 2);  // 2.5
  EXPECT_EQ(convertisseur.InchesEnPixelsX(1.75), 4);  // 3.5
}

TEST(ConvertisseurUnites, OnlyAManualConverterChangesItsResolution) {
  TMetafile page;
  page.SetSize(10, 10);
  TMetafileCanvas canvas(page, {300, 200});
  struct TCas {
    TypeGenreHandleConvertisseur Genre;
    TSize Attendue;
  };
  // All four get the same 300 by 200 canvas handle and the same request for 72; the first three
  // keep the canvas's resolution.
  for (const TCas& cas : {TCas{ghcImprimante, {300, 200}}, TCas{ghcEcran, {300, 200}},
                          TCas{ghcSpecifique, {300, 200}}, TCas{ghcManuel, {72, 72}}}) {
    TConvertisseurUnitesImp convertisseur(cas.Genre, canvas.GetHandle());
    convertisseur.SetPixelsPerInchPrinter({72, 72});
    EXPECT_EQ(convertisseur.GetPixelsPerInchPrinter(), cas.Attendue) << int(cas.Genre);
  }
  EXPECT_EQ(TConvertisseurUnitesImp(ghcEcran).GetPixelsPerInchPrinter(), (TSize{96, 96}));
}

TEST(ConvertisseurUnites, APrinterConverterWithoutPrinterUses600Dpi) {
  TConvertisseurUnitesImp convertisseur(ghcImprimante, nullptr);
  EXPECT_EQ(convertisseur.GetPixelsPerInchPrinter(), (TSize{600, 600}));
}

TEST(ConvertisseurUnites, TheCurrentConverterIsSetAndCleared) {
  EXPECT_EQ(ConvertisseurCourant(), nullptr);
  TConvertisseurUnitesImp convertisseur(ghcManuel);
  DefinirConvertisseurCourant(&convertisseur);
  EXPECT_EQ(ConvertisseurCourant(), &convertisseur);
  // The converter is local, so the shared pointer is cleared before it dangles.
  DefinirConvertisseurCourant(nullptr);
}

}  // namespace
