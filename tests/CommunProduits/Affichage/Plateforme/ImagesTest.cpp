/*
 * Builds tiny images in memory and checks their bytes or colours after saving, loading, scaling or
 * drawing. Two orders of channels meet here: ScanLine gives blue, green, red, alpha, while a
 * TColor holds red in its low byte. RemplirDegrade makes the scaling sources and EmpreintePixels
 * reduces a result to one number, so a whole image can be compared at once. Files go to the
 * capture folder, and streams are rewound between writing and reading.
 */
#include "CommunProduits/Affichage/Plateforme/Images.h"

#include <gtest/gtest.h>

#include <array>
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
  // The height is 2, so the rows are 0 and 1; the one just past the end gives null.
  EXPECT_EQ(rouge.ScanLine(2), nullptr);
}

TEST(Images, PngWithAlphaAndBmpRoundTrip) {
  TBitmap source;
  source.SetPixelFormat(pf32bit);
  source.SetSize(2, 2);
  // Two pixels per row, colours already multiplied by alpha: half-opaque red, an opaque colour, a
  // fully clear pixel and a quarter-opaque blue. PNG stores colours unmultiplied, and these values
  // come back exactly: 128 at alpha 128 becomes 255, then 128 again.
  const uint8_t pixels[2][8] = {{0, 0, 128, 128, 10, 20, 30, 255}, {0, 0, 0, 0, 64, 0, 0, 64}};
  for (int y = 0; y < 2; ++y) std::memcpy(source.ScanLine(y), pixels[y], 8);
  TPngImage png, relue;
  png.Assign(source);
  TFluxMemoire flux;
  png.SaveToStream(flux);
  // Writing leaves the position at the end, where a load would find nothing to read.
  flux.SetPosition(0);
  relue.LoadFromStream(flux);
  TBitmap retour;
  retour.Assign(relue);
  ASSERT_EQ(retour.GetPixelFormat(), pf32bit);
  for (int y = 0; y < 2; ++y)
    EXPECT_EQ(std::memcmp(retour.ScanLine(y), pixels[y], 8), 0) << "row " << y;

  TBitmap bmp, bmpRelu;
  bmp.SetSize(3, 2);
  // Three different channel values, off the first row and column, so a swap of channels or of rows
  // would show. The width of 3 also makes 9 bytes a row, which BMP pads to 12.
  bmp.GetCanvas()->SetPixel(1, 1, 0x123456);
  const std::filesystem::path chemin = DossierCaptures() / "aller-retour.bmp";
  bmp.SaveToFile(String(chemin.u16string()));
  bmpRelu.LoadFromFile(String(chemin.u16string()));
  EXPECT_EQ(bmpRelu.GetPixelFormat(), pf24bit);
  EXPECT_EQ(bmpRelu.GetCanvas()->GetPixel(1, 1), 0x123456);
  EXPECT_EQ(bmpRelu.GetCanvas()->GetPixel(0, 0), clWhite);

  // Three bytes that are no PNG: loading must throw.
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
  // JPEG is lossy, so each channel may differ by 2. Red is 0xA0, the low byte of 0x3060A0.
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
  // The transparent colour is read from the pixel at (0, 1), still lime; the red one at (1, 0)
  // does not affect it.
  EXPECT_EQ(motif.GetTransparentColor(), clLime) << "the bottom-left pixel";
  motif.SetTransparent(true);
  // Offset by (1, 1): the lime pixel at (0, 0) leaves the blue at (1, 1), while the red one lands
  // at (2, 1).
  fond.GetCanvas()->Draw(1, 1, &motif);
  EXPECT_EQ(fond.GetCanvas()->GetPixel(1, 1), clBlue);
  EXPECT_EQ(fond.GetCanvas()->GetPixel(2, 1), clRed);
}

}  // namespace

namespace {

// A 32x16 premultiplied gradient, its right half at half opacity.
void RemplirDegrade(TBitmap& ABitmap, int32_t ALargeur, int32_t AHauteur) {
  // Four bytes a pixel, as the writes below assume.
  ABitmap.SetPixelFormat(pf32bit);
  ABitmap.SetSize(ALargeur, AHauteur);
  for (int y = 0; y < AHauteur; ++y) {
    uint8_t* ligne = ABitmap.ScanLine(y);
    for (int x = 0; x < ALargeur; ++x) {
      // The division rounds down, so an image one pixel wide has no opaque half and is wholly at
      // alpha 128.
      const int alpha = x < ALargeur / 2 ? 255 : 128;
      // In ScanLine order, each channel scaled by alpha. At x = 20, y = 3 of a 32-wide image alpha
      // is 128: blue 128 becomes 64, green 48 becomes 24 and red 160 becomes 80.
      const uint8_t pixel[4] = {static_cast<uint8_t>(128 * alpha / 255),
                                static_cast<uint8_t>((y * 16 % 256) * alpha / 255),
                                static_cast<uint8_t>((x * 8 % 256) * alpha / 255),
                                static_cast<uint8_t>(alpha)};
      std::memcpy(ligne + 4 * x, pixel, 4);
    }
  }
}

// Works on a 32-bit copy, so the argument stays untouched and different kinds of graphic compare
// alike. Each byte is xored in before a multiplication modulo 2^64, which makes the result depend
// on the order of the bytes as well as on their values.
uint64_t EmpreintePixels(const TGraphic& AImage) {
  TBitmap pixels;
  pixels.Assign(AImage);
  pixels.SetPixelFormat(pf32bit);
  uint64_t empreinte = 1469598103934665603ull;
  for (int y = 0; y < pixels.GetHeight(); ++y)
    for (int i = 0; i < 4 * pixels.GetWidth(); ++i)
      empreinte = (empreinte ^ pixels.ScanLine(y)[i]) * 1099511628211ull;
  return empreinte;
}

TEST(Images, ScalerModesOnTinyImagesAndTheirEdges) {
  TBitmap degrade;
  RemplirDegrade(degrade, 32, 16);
  // Enlarging, the high-quality cubic is the cubic.
  const uint64_t attendues[5] = {0, 13544089497938592423ull, 14264246744245041764ull,
                                 7533625316622389635ull, 14264246744245041764ull};
  for (int mode = 0; mode <= 4; ++mode) {
    TWICImage image;
    image.Assign(degrade);
    ASSERT_EQ(image.Redimensionner(64, 32, mode), S_OK);
    EXPECT_EQ(image.GetWidth(), 64);
    EXPECT_EQ(image.GetHeight(), 32);
    // Doubling in mode 0 repeats each source pixel in a 2 by 2 block, so pixel (5, 3) must equal
    // source pixel (2, 1). It is compared directly, and the first entry of the table is not read.
    if (mode == 0) {
      TBitmap grand;
      grand.Assign(image);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
          ASSERT_EQ(
              std::memcmp(grand.ScanLine(y) + 4 * x, degrade.ScanLine(y / 2) + 4 * (x / 2), 4), 0)
              << x << "," << y;
    } else {
      // Exact to the byte: a change of rounding in the scaler changes the number, even where the
      // eye would see none.
      EXPECT_EQ(EmpreintePixels(image), attendues[mode]) << "mode " << mode;
    }
  }
  // One-pixel rows and columns, as sources and as targets.
  for (const auto& [largeur, hauteur, cibleL, cibleH] :
       {std::array{1, 9, 3, 4}, std::array{9, 1, 4, 3}, std::array{8, 8, 1, 5},
        std::array{8, 8, 5, 1}})
    for (int mode = 0; mode <= 4; ++mode) {
      // Edge cases where a filter has no neighbour on one axis, or must reduce eight pixels to
      // one. Only success and size are checked.
      TBitmap source;
      RemplirDegrade(source, largeur, hauteur);
      TWICImage image;
      image.Assign(source);
      ASSERT_EQ(image.Redimensionner(cibleL, cibleH, mode), S_OK);
      EXPECT_EQ(image.GetWidth(), cibleL);
      EXPECT_EQ(image.GetHeight(), cibleH);
    }
  // An invalid size fails as the imaging component does and changes nothing.
  TWICImage image;
  EXPECT_EQ(image.Redimensionner(4, 4, 2), E_INVALIDARG) << "empty";
  image.Assign(degrade);
  // Taken before the failing calls, to show that none of them alters the pixels. They try a zero
  // width, a zero height, a width of 32768 and a mode past 4; the code expected is that of
  // E_INVALIDARG.
  const uint64_t avant = EmpreintePixels(image);
  for (const auto& [largeur, hauteur, mode] :
       {std::array{0, 4, 2}, std::array{4, 0, 2}, std::array{32768, 4, 2}, std::array{4, 4, 5}})
    EXPECT_EQ(image.Redimensionner(largeur, hauteur, mode), static_cast<HRESULT>(0x80070057u));
  EXPECT_EQ(EmpreintePixels(image), avant);
  EXPECT_EQ(image.GetWidth(), 32);
}

}  // namespace

namespace {

TEST(Images, GraphicsLoadTheProgramsResources) {
  TPngImage png;
  png.LoadFromResourceName(HInstance, u"IMAGE16");
  EXPECT_EQ(png.GetWidth(), 16);
  TBitmap bitmap;
  bitmap.Assign(png);
  EXPECT_EQ(bitmap.GetPixelFormat(), pf32bit);
  // The first pixel is opaque red, in blue, green, red, alpha order.
  EXPECT_EQ((std::vector<uint8_t>(bitmap.ScanLine(0), bitmap.ScanLine(0) + 4)),
            (std::vector<uint8_t>{0, 0, 255, 255}));
  EXPECT_THROW(bitmap.LoadFromResourceName(HInstance, u"Image16"), EResNotFound) << "not a BITMAP";
}

}  // namespace

namespace {

TEST(Images, ImageListsDrawMaskedAndDisabledImages) {
  TBitmap image;
  image.SetSize(4, 4);
  image.GetCanvas()->GetBrush()->SetColor(clRed);
  image.GetCanvas()->FillRect({0, 0, 4, 4});
  image.GetCanvas()->SetPixel(0, 0, clLime);
  TDragImageList liste(4, 4);
  // Lime becomes the mask, so only the corner pixel is left out. The value returned is the index
  // of the new image.
  EXPECT_EQ(liste.AddMasked(&image, clLime), 0);
  EXPECT_EQ(liste.GetCount(), 1);
  TBitmap fond;
  fond.SetSize(10, 4);
  fond.GetCanvas()->GetBrush()->SetColor(clBlue);
  fond.GetCanvas()->FillRect({0, 0, 10, 4});
  liste.Draw(fond.GetCanvas(), 0, 0, 0);
  // The last argument draws it disabled. At x = 5 it takes columns 5 to 8, clear of the first copy
  // in columns 0 to 3.
  liste.Draw(fond.GetCanvas(), 5, 0, 0, false);
  EXPECT_EQ(fond.GetCanvas()->GetPixel(0, 0), clBlue) << "masked";
  EXPECT_EQ(fond.GetCanvas()->GetPixel(1, 1), clRed);
  // Red's luminance (76) at half opacity over blue.
  const TColor gris = fond.GetCanvas()->GetPixel(6, 1);
  // Half of 76 gives 38 in red and green; blue adds half of 255 to that, about 166.
  EXPECT_NEAR(gris & 0xFF, 38, 1);
  EXPECT_NEAR((gris >> 8) & 0xFF, 38, 1);
  EXPECT_NEAR((gris >> 16) & 0xFF, 166, 1);
  EXPECT_TRUE(liste.SetDragImage(0, 2, 3));
  EXPECT_EQ(liste.GetHotSpot(), (TPoint{2, 3}));
  // The list holds only image 0, so index 1 is refused.
  EXPECT_FALSE(liste.SetDragImage(1, 0, 0));
}

// Saves a 3x2 picture as a T under ANom, then reads it back through a TPicture.
template <class T>
void VerifierClasseDuFichier(TPicture& AImage, const char* ANom) {
  TBitmap source;
  source.SetSize(3, 2);
  const std::filesystem::path chemin = DossierCaptures() / ANom;
  T enregistree;
  enregistree.Assign(source);
  enregistree.SaveToFile(String(chemin.u16string()));
  AImage.LoadFromFile(String(chemin.u16string()));
  // The cast gives null if the picture chose another class, so this checks the type created and
  // not just that the load succeeded.
  EXPECT_NE(dynamic_cast<T*>(AImage.GetGraphic()), nullptr) << ANom;
  EXPECT_EQ(AImage.GetWidth(), 3);
  EXPECT_EQ(AImage.GetHeight(), 2);
}

TEST(Images, PicturesTakeTheClassOfTheirFile) {
  // One picture serves for every format, so each load must also replace the graphic left by the
  // one before.
  TPicture image;
  VerifierClasseDuFichier<TIcon>(image, "icone.ico");
  VerifierClasseDuFichier<TJPEGImage>(image, "image.jpeg");
  VerifierClasseDuFichier<TPngImage>(image, "image.png");
  EXPECT_THROW(image.LoadFromFile(u"image.gif"), EInvalidGraphic);
  EXPECT_EQ(image.GetWidth(), 3) << "kept";
}

}  // namespace
