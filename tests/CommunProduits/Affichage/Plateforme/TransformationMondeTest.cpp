/*
 * Checks world transforms on a canvas used as a device context: pixel positions after a quarter
 * turn, the same drawing recorded in a metafile and replayed, then the mode and product rules of
 * the calls themselves. The first two tests share one drawing helper, which restores the identity
 * and a zero origin but leaves its canvas in GM_ADVANCED. A canvas can therefore go through it
 * once only, since the helper first asserts that the old mode was GM_COMPATIBLE.
 */
#include "CommunProduits/Affichage/Plateforme/TransformationMonde.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Metafichiers.h"

namespace {

// A quarter turn about the origin, then 100 pixels right: (x, y) lands at (100 - y, x).
XFORM QuartDeTour() {
  const float angle = std::numbers::pi_v<float> / 2;
  // The fields run eM11, eM12, eM21, eM22, eDx, eDy, and x' = x * eM11 + y * eM21 + eDx, so the
  // minus sign on eM21 is what gives 100 - y.
  return {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 100, 0};
}

// A red square at (10, 10)-(30, 30) under a quarter turn, then the origins' shift.
void DessinerTourne(TCanvas& ACanvas) {
  ACanvas.GetBrush()->SetColor(clWhite);
  ACanvas.FillRect({0, 0, 120, 120});
  ASSERT_EQ(SetGraphicsMode(&ACanvas, GM_ADVANCED), GM_COMPATIBLE);
  ASSERT_EQ(SetMapMode(&ACanvas, MM_TEXT), MM_TEXT);
  const XFORM quart = QuartDeTour();
  ASSERT_TRUE(SetWorldTransform(&ACanvas, &quart));
  // The viewport origin applies after the world transform, so these 5 pixels go straight down the
  // image and are not turned.
  SetViewportOrgEx(&ACanvas, 0, 5, nullptr);
  ACanvas.GetBrush()->SetColor(clRed);
  ACanvas.FillRect({10, 10, 30, 30});
  SetViewportOrgEx(&ACanvas, 0, 0, nullptr);
  ModifyWorldTransform(&ACanvas, nullptr, MWT_IDENTITY);
}

TEST(TransformationMonde, TheTransformTurnsTheDrawingBeforeTheOrigins) {
  TBitmap image;
  image.SetSize(120, 120);
  DessinerTourne(*image.GetCanvas());
  TCanvas& c = *image.GetCanvas();
  // (10..30, 10..30) turned: x in 70..90, y in 10..30, then 5 lower.
  EXPECT_EQ(c.GetPixel(80, 20), clRed);
  // Row 33 is red only if the shift was applied: without it the square ends at 30.
  EXPECT_EQ(c.GetPixel(80, 33), clRed);
  // (20, 20) lies inside the square as given, so white here proves that it was turned.
  EXPECT_EQ(c.GetPixel(20, 20), clWhite);
  EXPECT_EQ(c.GetPixel(80, 12), clWhite);
}

TEST(TransformationMonde, ARecordedPageKeepsItsTransform) {
  TBitmap direct, rejoue;
  direct.SetSize(120, 120);
  rejoue.SetSize(120, 120);
  DessinerTourne(*direct.GetCanvas());
  TMetafile page;
  page.SetSize(120, 120);
  {
    // The inner block destroys the recording canvas before the page is replayed.
    TMetafileCanvas canvas(page, {96, 96});
    DessinerTourne(canvas);
  }
  page.Draw(*rejoue.GetCanvas(), 0, 0);
  for (const auto& [x, y] : {std::pair{80, 20}, std::pair{80, 33}, std::pair{20, 20}})
    EXPECT_EQ(rejoue.GetCanvas()->GetPixel(x, y), direct.GetCanvas()->GetPixel(x, y)) << x << y;
}

TEST(TransformationMonde, ModesAndProductsAsTheDeviceContextHasThem) {
  TBitmap image;
  image.SetSize(10, 10);
  TCanvas& c = *image.GetCanvas();
  const XFORM echelle{2, 0, 0, 3, 0, 0};
  const XFORM decalage{1, 0, 0, 1, 10, 20};
  // Outside the advanced mode nothing changes.
  EXPECT_EQ(GetGraphicsMode(&c), GM_COMPATIBLE);
  EXPECT_FALSE(SetWorldTransform(&c, &echelle));
  EXPECT_FALSE(ModifyWorldTransform(&c, &echelle, MWT_LEFTMULTIPLY));
  // A refused mode returns 0 and leaves the current one in place, as the next line verifies.
  EXPECT_EQ(SetMapMode(&c, 2), 0);
  EXPECT_EQ(GetMapMode(&c), MM_TEXT);
  EXPECT_EQ(SetGraphicsMode(&c, 7), 0);
  ASSERT_EQ(SetGraphicsMode(&c, GM_ADVANCED), GM_COMPATIBLE);
  // Left: the given transform first (the shift is scaled); right: after it.
  ASSERT_TRUE(SetWorldTransform(&c, &echelle));
  ASSERT_TRUE(ModifyWorldTransform(&c, &decalage, MWT_LEFTMULTIPLY));
  XFORM lu;
  ASSERT_TRUE(GetWorldTransform(&c, &lu));
  // Shift first, then scale: 10 * 2 = 20 and 20 * 3 = 60.
  EXPECT_EQ((std::array{lu.eM11, lu.eM22, lu.eDx, lu.eDy}), (std::array{2.f, 3.f, 20.f, 60.f}));
  ASSERT_TRUE(SetWorldTransform(&c, &echelle));
  ASSERT_TRUE(ModifyWorldTransform(&c, &decalage, MWT_RIGHTMULTIPLY));
  ASSERT_TRUE(GetWorldTransform(&c, &lu));
  EXPECT_EQ((std::array{lu.eDx, lu.eDy}), (std::array{10.f, 20.f}));
  // Back to compatible only with the identity; SaveDC keeps the transform.
  EXPECT_EQ(SetGraphicsMode(&c, GM_COMPATIBLE), 0);
  // The transform still holds the shift by 10, so eDx tells the restored state from the identity
  // set in between.
  const int niveau = SaveDC(&c);
  ASSERT_TRUE(ModifyWorldTransform(&c, nullptr, MWT_IDENTITY));
  RestoreDC(&c, niveau);
  ASSERT_TRUE(GetWorldTransform(&c, &lu));
  EXPECT_EQ(lu.eDx, 10.f);
  ASSERT_TRUE(ModifyWorldTransform(&c, nullptr, MWT_IDENTITY));
  EXPECT_EQ(SetGraphicsMode(&c, GM_COMPATIBLE), GM_ADVANCED);
}

}  // namespace
