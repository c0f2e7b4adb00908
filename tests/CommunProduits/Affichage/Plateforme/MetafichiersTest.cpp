/*
 * Records drawings into a metafile, replays them on a bitmap and compares the result with the same
 * drawing made directly, or with single pixels whose colour can be worked out by hand.
 * DessinerPage draws one page at a chosen scale and resolution, so a recording at 96 or 600 dpi
 * can face the same 96-dpi bitmap. In each test the recording canvas lives in an inner block and
 * is gone before the metafile is measured, replayed or cleared. The last tests cover scaling into
 * a rectangle, empty metafiles and thin pens.
 */
#include "CommunProduits/Affichage/Plateforme/Metafichiers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/PixelsDifferents.h"

namespace {

constexpr int32_t kLargeur = 220;
constexpr int32_t kHauteur = 160;

// A page drawn in 96-dpi units times AEchelle, fonts sized in points at the canvas's resolution:
// every piece of state a recording could lose (pen, brush, font, rotation, clip, origin, picture).
void DessinerPage(TCanvas& ACanvas, double AEchelle, int32_t AResolution) {
  // Rounds each coordinate to the nearest unit, halves away from zero: at 600 dpi the scale is
  // 6.25, so u(2) is 12.5 and gives 13, while u(1) gives 6.
  const auto u = [AEchelle](int32_t AValeur) {
    return static_cast<int32_t>(std::lround(AValeur * AEchelle));
  };
  ACanvas.GetBrush()->SetColor(clWhite);
  ACanvas.FillRect({0, 0, u(kLargeur), u(kHauteur)});
  ACanvas.GetPen()->SetColor(clRed);
  ACanvas.GetPen()->SetWidth(u(2));
  ACanvas.MoveTo(u(10), u(10));
  ACanvas.LineTo(u(200), u(60));
  ACanvas.GetPen()->SetWidth(u(1));
  ACanvas.GetPen()->SetColor(clBlue);
  ACanvas.GetBrush()->SetStyle(bsClear);
  ACanvas.Rectangle(u(5), u(5), u(215), u(155));
  ACanvas.GetBrush()->SetStyle(bsSolid);
  ACanvas.GetBrush()->SetColor(clYellow);
  ACanvas.FillRect({u(20), u(70), u(60), u(100)});
  // Green only inside the clip.
  SaveDC(&ACanvas);
  // The green fill below, 65 to 130, overflows this clip of 70 to 100 on both axes, so a clip lost
  // in the recording shows at once, for example at (66, 66).
  IntersectClipRect(&ACanvas, u(70), u(70), u(100), u(100));
  ACanvas.GetBrush()->SetColor(clLime);
  ACanvas.FillRect({u(65), u(65), u(130), u(130)});
  // -1 restores the state saved last. It must come before the purple square, which lies wholly
  // outside the clip and would otherwise vanish.
  RestoreDC(&ACanvas, -1);
  // The window's origin moved: the purple square lands at (110, 110).
  SetWindowOrgEx(&ACanvas, -u(100), -u(100), nullptr);
  ACanvas.GetBrush()->SetColor(clPurple);
  ACanvas.FillRect({u(10), u(10), u(30), u(30)});
  // The origin goes back to zero because the texts and the picture below are placed in page
  // coordinates.
  SetWindowOrgEx(&ACanvas, 0, 0, nullptr);
  // The resolution is set before the size in points, which depends on it: 12 points are 16 pixels
  // at 96 dpi and 100 at 600.
  ACanvas.GetFont()->SetPixelsPerInch(AResolution);
  ACanvas.GetFont()->SetName(u"Liberation Sans");
  ACanvas.GetFont()->SetSize(12);
  ACanvas.GetFont()->SetColor(clBlack);
  ACanvas.GetBrush()->SetStyle(bsClear);
  ACanvas.TextOut(u(70), u(20), u"Élève à l'école");
  ACanvas.GetFont()->SetOrientation(900);
  ACanvas.GetFont()->SetColor(clNavy);
  ACanvas.TextOut(u(180), u(150), u"Tourné");
  ACanvas.GetFont()->SetOrientation(0);
  TBitmap image;
  image.SetSize(4, 4);
  image.GetCanvas()->GetBrush()->SetColor(clFuchsia);
  image.GetCanvas()->FillRect({0, 0, 2, 4});
  // The 4 by 4 picture is enlarged eight times to 32 by 32; its left half is fuchsia, so a picture
  // that is lost, shifted or mirrored changes many pixels.
  ACanvas.StretchDraw({u(140), u(90), u(172), u(122)}, &image);
}

void Enregistrer(TBitmap& ABitmap, const char* ANom) {
  TPngImage png;
  png.Assign(ABitmap);
  png.SaveToFile(String((DossierCaptures() / ANom).u16string()));
}

TEST(Metafichiers, ReplayAtTheSameResolutionGivesTheDirectPixels) {
  TBitmap direct, rejoue;
  for (TBitmap* b : {&direct, &rejoue}) b->SetSize(kLargeur, kHauteur);
  DessinerPage(*direct.GetCanvas(), 1, 96);
  TMetafile page;
  page.SetSize(kLargeur, kHauteur);
  {
    // The block bounds the life of the canvas: the recording is finished by the time the page is
    // asked whether it is empty.
    TMetafileCanvas canvas(page, {96, 96});
    DessinerPage(canvas, 1, 96);
  }
  EXPECT_FALSE(page.GetEmpty());
  // The unit is a hundredth of a millimetre: 220 / 96 * 25.4 is 58.21 mm.
  EXPECT_EQ(page.GetMMWidth(), 5821);  // 220 px at 96 dpi
  page.Draw(*rejoue.GetCanvas(), 0, 0);
  Enregistrer(rejoue, "metafichier-96.png");
  // Glyph edges may be smoothed otherwise; a lost pen, brush, clip or origin costs hundreds.
  EXPECT_LT(PixelsDifferents(direct, rejoue, 48, 1), 40);
}

TEST(Metafichiers, PageRecordedAt600DpiReplaysOnA96DpiBitmapAsDrawnDirectly) {
  TBitmap direct, rejoue;
  for (TBitmap* b : {&direct, &rejoue}) b->SetSize(kLargeur, kHauteur);
  DessinerPage(*direct.GetCanvas(), 1, 96);
  TMetafile page;
  // Both divisions are exact, giving 1375 by 1000, so the page has the same physical size as the
  // one recorded at 96 dpi and the same width of 5821 is expected below.
  page.SetSize(kLargeur * 600 / 96, kHauteur * 600 / 96);
  {
    // No resolution is passed here; the check on GetResolution below expects 600 by 600 in that
    // case.
    TMetafileCanvas canvas(page);
    DessinerPage(canvas, 600.0 / 96, 600);
  }
  EXPECT_EQ(page.GetResolution(), (TSize{600, 600}));
  EXPECT_EQ(page.GetMMWidth(), 5821);
  page.StretchDraw(*rejoue.GetCanvas(), {0, 0, kLargeur, kHauteur});
  Enregistrer(direct, "metafichier-direct-96.png");
  Enregistrer(rejoue, "metafichier-600-sur-96.png");
  // Glyph edges are rasterised from another size: a few pixels, never a lost colour or clip.
  EXPECT_LT(PixelsDifferents(direct, rejoue, 48, 1), 80);
  // This point is inside the green fill but outside its clip, and no other shape covers it, so it
  // must keep the white of the page.
  EXPECT_EQ(rejoue.GetCanvas()->GetPixel(66, 66), clWhite);  // outside the clip
  EXPECT_EQ(rejoue.GetCanvas()->GetPixel(85, 85), clLime);
  EXPECT_EQ(rejoue.GetCanvas()->GetPixel(120, 120), clPurple);
}

TEST(Metafichiers, ReplayIsScaledAndPlacedInTheRectangle) {
  TMetafile page;
  page.SetSize(100, 100);
  {
    TMetafileCanvas canvas(page, {96, 96});
    canvas.GetBrush()->SetColor(clRed);
    canvas.FillRect({0, 0, 50, 50});
  }
  TBitmap cible;
  cible.SetSize(60, 60);
  // A 100 by 100 page goes into a 50 by 50 rectangle, so everything is halved: the red square of
  // 50 becomes 25 pixels and covers 10 to 35. The pixels checked sit on either side of both edges.
  page.StretchDraw(*cible.GetCanvas(), {10, 10, 60, 60});
  EXPECT_EQ(cible.GetCanvas()->GetPixel(9, 9), clWhite);
  EXPECT_EQ(cible.GetCanvas()->GetPixel(10, 10), clRed);
  EXPECT_EQ(cible.GetCanvas()->GetPixel(34, 34), clRed);
  EXPECT_EQ(cible.GetCanvas()->GetPixel(36, 36), clWhite);
}

TEST(Metafichiers, AnEmptyOrClearedMetafileDrawsNothing) {
  TMetafile page;
  page.SetSize(10, 10);
  TBitmap cible;
  cible.SetSize(10, 10);
  // The page has a size but no recording yet. The single pixel check at the end covers this replay
  // as well as the one after Clear, since neither may leave red behind.
  page.Draw(*cible.GetCanvas(), 0, 0);
  {
    TMetafileCanvas canvas(page, {96, 96});
    canvas.GetBrush()->SetColor(clRed);
    canvas.FillRect({0, 0, 10, 10});
  }
  page.Clear();
  EXPECT_TRUE(page.GetEmpty());
  page.Draw(*cible.GetCanvas(), 0, 0);
  EXPECT_EQ(cible.GetCanvas()->GetPixel(5, 5), clWhite);
}

// Pens of 1 to 5 pixels at 600 dpi are thinner than a pixel at 96 dpi: each line, horizontal,
// vertical and slanted, still shows whole, one pixel wide, as on the old platform; a pen wider
// than a pixel after scaling keeps its width.
TEST(Metafichiers, ThinPensKeepAtLeastOnePixelWhenReplayedSmaller) {
  for (const int32_t largeur : {1, 2, 3, 5, 12}) {
    TMetafile page;
    page.SetSize(600, 600);
    {
      TMetafileCanvas canvas(page);
      canvas.GetPen()->SetColor(clBlack);
      canvas.GetPen()->SetWidth(largeur);
      // On the 96-pixel target this line falls on row 16 and the next one on column 16, because
      // 100 * 96 / 600 is 16.
      canvas.MoveTo(30, 100);
      canvas.LineTo(570, 100);
      canvas.MoveTo(100, 150);
      canvas.LineTo(100, 570);
      canvas.MoveTo(150, 150);
      canvas.LineTo(570, 400);
    }
    TBitmap cible;
    cible.SetSize(96, 96);
    page.StretchDraw(*cible.GetCanvas(), {0, 0, 96, 96});
    TCanvas& c = *cible.GetCanvas();
    const auto encre = [&c](int32_t AX, int32_t AY) { return c.GetPixel(AX, AY) != clWhite; };
    const auto epaisseur = [&](int32_t AX, int32_t AY, bool AVerticale) {
      int32_t n = 0;
      // Counts the inked pixels among nine across the line, four on each side of the expected
      // position. The three lines are far enough apart for none to enter another's count within
      // the ranges scanned below.
      for (int32_t d = -4; d <= 4; ++d) n += AVerticale ? encre(AX, AY + d) : encre(AX + d, AY);
      return n;
    };
    // The minimum along the line is kept, so one gap anywhere brings it to 0. The start value 96
    // is above the nine pixels that can be counted, and the ranges scanned stop short of the line
    // ends.
    int32_t horizontale = 96, verticale = 96;
    for (int32_t x = 10; x < 85; ++x) horizontale = std::min(horizontale, epaisseur(x, 16, true));
    for (int32_t y = 30; y < 85; ++y) verticale = std::min(verticale, epaisseur(16, y, false));
    int32_t oblique = 96;
    for (int32_t x = 30; x < 85; ++x) {
      // Goes from target column to recorded units, along the slope of 250 over 420, and back to a
      // target row: x = 40 is 250 recorded, which gives 150 + 59 = 209 and row 33.
      const int32_t y = (150 + (x * 600 / 96 - 150) * 250 / 420) * 96 / 600;
      oblique = std::min(oblique, epaisseur(x, y, true));
    }
    // Width 5 scales to 0.8 and gives 1, width 1 scales to 0.16 and is raised from 0 to 1, and
    // width 12 scales to 1.92 and gives 2.
    const int32_t attendue = std::max(1, static_cast<int32_t>(std::lround(largeur * 96.0 / 600)));
    EXPECT_EQ(horizontale, attendue) << largeur;
    EXPECT_EQ(verticale, attendue) << largeur;
    EXPECT_GE(oblique, 1) << largeur;
  }
}

}  // namespace
