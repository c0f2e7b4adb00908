#include "CommunProduits/Affichage/Plateforme/Images.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

TEST(Images, ScanLineRowsAreBlueGreenRedAlpha) {
  TBitmap rouge;
  rouge.SetPixelFormat(pf32bit);
  rouge.SetSize(3, 2);
  rouge.GetCanvas()->GetBrush()->SetColor(clRed);
  rouge.GetCanvas()->FillRect({0, 0, 3, 2});
  const uint8_t* ligne = rouge.ScanLine(0);
  ASSERT_NE(ligne, nullptr);
  EXPECT_EQ((std::vector<uint8_t>(ligne, ligne + 4)), (std::vector<uint8_t>{0, 0, 255, 255}));
  EXPECT_EQ(rouge.ScanLine(2), nullptr);
}

TEST(Images, PngWithAlphaAndBmpRoundTrip) {
  TBitmap source;
  source.SetPixelFormat(pf32bit);
  source.SetSize(2, 2);
  const uint8_t pixels[2][8] = {{0, 0, 128, 128, 10, 20, 30, 255}, {0, 0, 0, 0, 64, 0, 0, 64}};
  for (int y = 0; y < 2; ++y) std::memcpy(source.ScanLine(y), pixels[y], 8);
  TPngImage png, relue;
  png.Assign(source);
  TFluxMemoire flux;
  png.SaveToStream(flux);
  flux.SetPosition(0);
  relue.LoadFromStream(flux);
  TBitmap retour;
  retour.Assign(relue);
  ASSERT_EQ(retour.GetPixelFormat(), pf32bit);
  for (int y = 0; y < 2; ++y)
    EXPECT_EQ(std::memcmp(retour.ScanLine(y), pixels[y], 8), 0) << "row " << y;

  TBitmap bmp, bmpRelu;
  bmp.SetSize(3, 2);
  bmp.GetCanvas()->SetPixel(1, 1, 0x123456);
  const std::filesystem::path chemin = DossierCaptures() / "aller-retour.bmp";
  bmp.SaveToFile(String(chemin.u16string()));
  bmpRelu.LoadFromFile(String(chemin.u16string()));
  EXPECT_EQ(bmpRelu.GetPixelFormat(), pf24bit);
  EXPECT_EQ(bmpRelu.GetCanvas()->GetPixel(1, 1), 0x123456);
  EXPECT_EQ(bmpRelu.GetCanvas()->GetPixel(0, 0), clWhite);

  TFluxMemoire mauvais(TBytes{'n', 'o', 'n'});
  EXPECT_THROW(relue.LoadFromStream(mauvais), EInvalidGraphic);
}

TEST(Images, JpegDecodesToItsSizeAndColour) {
  TBitmap source;
  source.SetSize(16, 8);
  source.GetCanvas()->GetBrush()->SetColor(0x3060A0);
  source.GetCanvas()->FillRect({0, 0, 16, 8});
  TJPEGImage jpeg, relue;
  jpeg.Assign(source);
  TFluxMemoire flux;
  jpeg.SaveToStream(flux);
  flux.SetPosition(0);
  relue.LoadFromStream(flux);
  EXPECT_EQ(relue.GetWidth(), 16);
  EXPECT_EQ(relue.GetHeight(), 8);
  TBitmap pixels;
  pixels.Assign(relue);
  const TColor c = pixels.GetCanvas()->GetPixel(8, 4);
  EXPECT_NEAR(c & 0xFF, 0xA0, 2);
  EXPECT_NEAR((c >> 8) & 0xFF, 0x60, 2);
  EXPECT_NEAR((c >> 16) & 0xFF, 0x30, 2);
}

TEST(Images, TransparentBitmapLeavesItsTransparentColour) {
  TBitmap fond, motif;
  fond.SetSize(4, 4);
  fond.GetCanvas()->GetBrush()->SetColor(clBlue);
  fond.GetCanvas()->FillRect({0, 0, 4, 4});
  motif.SetSize(2, 2);
  motif.GetCanvas()->GetBrush()->SetColor(clLime);
  motif.GetCanvas()->FillRect({0, 0, 2, 2});
  motif.GetCanvas()->SetPixel(1, 0, clRed);
  EXPECT_EQ(motif.GetTransparentColor(), clLime) << "the bottom-left pixel";
  motif.SetTransparent(true);
  fond.GetCanvas()->Draw(1, 1, &motif);
  EXPECT_EQ(fond.GetCanvas()->GetPixel(1, 1), clBlue);
  EXPECT_EQ(fond.GetCanvas()->GetPixel(2, 1), clRed);
}

}  // namespace
