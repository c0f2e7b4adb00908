/*
 * Draws small figures through the GDI+ layer onto a white bitmap and reads single pixels back to
 * pin down where coverage falls. TFeuilleGdiPlus pairs the bitmap with a graphics object on its
 * canvas, so whatever Graphics paints can be read through Rouge. The tests set a mode, draw once
 * or a few times, then compare chosen pixels or whole rows with results worked out by hand.
 * Hatches are also compared with those of the bitmap's own canvas.
 */
#include "CommunProduits/Affichage/Plateforme/GdiPlus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Images.h"

namespace {

constexpr ARGB kNoir = MakeColor(255, 0, 0, 0);
constexpr ARGB kBlanc = MakeColor(255, 255, 255, 255);

// A white bitmap and the anti-aliased drawing object on its canvas.
struct TFeuilleGdiPlus {
  // Declared before Graphics, whose initialiser uses it: members are built in declaration order.
  // The comma expression there sizes the bitmap first and takes the canvas handle afterwards.
  TBitmap Bitmap;
  TGPGraphics Graphics;
  TFeuilleGdiPlus(int32_t ALargeur, int32_t AHauteur)
      : Graphics((Bitmap.SetSize(ALargeur, AHauteur), Bitmap.GetCanvas()->GetHandle())) {}
  // The red channel of a pixel: 0 black, 255 white.
  int Rouge(int32_t AX, int32_t AY) { return Bitmap.GetCanvas()->GetPixel(AX, AY) & 0xFF; }
};

TEST(GdiPlus, AnAntiAliasedEllipseIsSymmetricAboutBothAxes) {
  // Within one level: the rasteriser rounds coverage a little unevenly.
  TFeuilleGdiPlus f(21, 17);
  f.Graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  // The box runs from 2 to 18 across and from 2 to 14 down, so the axes are column 10 and row 8,
  // the middle of a 21 by 17 sheet.
  f.Graphics.FillEllipse(TGPSolidBrush(kNoir), 2, 2, 16, 12);
  int gris = 0;
  for (int y = 0; y < 17; ++y)
    for (int k = 0; k <= 10; ++k) {
      EXPECT_NEAR(f.Rouge(10 - k, y), f.Rouge(10 + k, y), 1) << k << "," << y;
      // Both 0 and 255 leave no remainder, so only partly covered pixels count. Without some of
      // them, an aliased ellipse would pass the symmetry checks too.
      if (f.Rouge(10 - k, y) % 255 != 0) ++gris;
    }
  for (int x = 0; x < 21; ++x)
    for (int k = 0; k <= 8; ++k)
      EXPECT_NEAR(f.Rouge(x, 8 - k), f.Rouge(x, 8 + k), 1) << x << "," << k;
  EXPECT_GT(gris, 0) << "anti-aliased";
}

// In half mode pixel 2 spans 2 to 3, so a rectangle from 2 to 6 fills columns 2 to 5 exactly. In
// the default mode pixel centres lie on whole coordinates: pixel 2 spans 1.5 to 2.5 and pixel 6
// spans 5.5 to 6.5, each half covered.
TEST(GdiPlus, PixelOffsetModesDifferByHalfAPixel) {
  TFeuilleGdiPlus entier(10, 10), moitie(10, 10);
  for (TFeuilleGdiPlus* f : {&entier, &moitie})
    f->Graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  moitie.Graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
  entier.Graphics.FillRectangle(TGPSolidBrush(kNoir), 2, 2, 4, 4);
  moitie.Graphics.FillRectangle(TGPSolidBrush(kNoir), 2, 2, 4, 4);
  EXPECT_EQ(moitie.Rouge(2, 3), 0);
  EXPECT_EQ(moitie.Rouge(6, 3), 255);
  EXPECT_NEAR(entier.Rouge(2, 3), 128, 2) << "half covered";
  EXPECT_NEAR(entier.Rouge(6, 3), 128, 2);
  EXPECT_EQ(entier.Rouge(3, 3), 0);
}

TEST(GdiPlus, DashesAreInPenWidths) {
  TFeuilleGdiPlus f(40, 10);
  f.Graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
  TGPPen plume(kNoir, 2);
  plume.SetDashStyle(DashStyleDash);
  // A dash is three pen widths and a gap one, so a pen of 2 gives six dark pixels and two light
  // ones, a period of 8. Centred on y = 5, the line covers rows 4 and 5 and leaves row 6 white.
  f.Graphics.DrawLine(plume, 0, 5, 40, 5);
  std::string ligne;
  for (int x = 0; x < 32; ++x) ligne += f.Rouge(x, 4) == 0 ? '#' : '.';
  EXPECT_EQ(ligne, "######..######..######..######..");
  EXPECT_EQ(f.Rouge(3, 5), 0);
  EXPECT_EQ(f.Rouge(3, 6), 255);
}

TEST(GdiPlus, HatchesFollowTheirPatternsOnTheDevice) {
  // The dark upward diagonal, as the platform's style 21.
  const std::vector<std::string> sombreMontant = {"##..##..", "#..##..#", "..##..##", ".##..##.",
                                                  "##..##..", "#..##..#", "..##..##", ".##..##."};
  TFeuilleGdiPlus f(8, 8);
  f.Graphics.FillRectangle(TGPHatchBrush(HatchStyleDarkUpwardDiagonal, kNoir, kBlanc), 0, 0, 8, 8);
  for (int y = 0; y < 8; ++y) {
    std::string ligne;
    for (int x = 0; x < 8; ++x) ligne += f.Rouge(x, y) == 0 ? '#' : '.';
    EXPECT_EQ(ligne, sombreMontant[y]) << "row " << y;
  }
  // The first six are the canvas's hatches, wherever the shape starts.
  for (int style = 0; style < 6; ++style) {
    TFeuilleGdiPlus gdiPlus(16, 16);
    // This call takes a width and height while FillRect below takes edges: 3 + 13 and 5 + 11 both
    // end at 16. The corner (3, 5) is off any multiple of 8, so a pattern anchored to the shape
    // would come out shifted.
    gdiPlus.Graphics.FillRectangle(TGPHatchBrush(style, kNoir, kBlanc), 3, 5, 13, 11);
    TBitmap gdi;
    gdi.SetSize(16, 16);
    TCanvas& canevas = *gdi.GetCanvas();
    canevas.GetBrush()->SetColor(clBlack);
    canevas.GetBrush()->SetStyle(static_cast<TBrushStyle>(bsHorizontal + style));
    canevas.FillRect({3, 5, 16, 16});
    for (int y = 5; y < 16; ++y)
      for (int x = 3; x < 16; ++x)
        ASSERT_EQ(gdiPlus.Rouge(x, y) == 0, canevas.GetPixel(x, y) == clBlack)
            << "style " << style << " at " << x << "," << y;
  }
}

TEST(GdiPlus, APieTurnsClockwiseFromTheXAxis) {
  TFeuilleGdiPlus f(20, 20);
  // With y growing downward, a clockwise sweep of 90 degrees from the x axis covers the lower
  // right quarter around the centre (10, 10).
  f.Graphics.FillPie(TGPSolidBrush(kNoir), 0, 0, 20, 20, 0, 90);
  EXPECT_EQ(f.Rouge(14, 14), 0);
  EXPECT_EQ(f.Rouge(5, 14), 255);
  EXPECT_EQ(f.Rouge(14, 5), 255);
  EXPECT_EQ(f.Rouge(5, 5), 255);
  const GraphicsState etat = f.Graphics.Save();
  f.Graphics.SetSmoothingMode(SmoothingModeAntiAlias8x8);
  f.Graphics.Restore(etat);
  EXPECT_EQ(f.Graphics.GetSmoothingMode(), SmoothingModeNone);
}

TEST(GdiPlus, LinesAndArcsOfAFigureJoinUntilItCloses) {
  // An arc then a line that does not start at its end: one figure, the gap joined.
  TFeuilleGdiPlus f(40, 20);
  TGPGraphicsPath chemin;
  // Starting at 90 degrees, the arc goes from (10, 20) by the left side to (10, 0). The join then
  // runs to (30, 0), and closing returns from (30, 20) to (10, 20), so (20, 10) is inside.
  chemin.AddArc(0, 0, 20, 20, 90, 180);
  chemin.AddLine(30, 0, 30, 20);
  chemin.CloseFigure();
  // After the close a line starts a figure of its own: no segment back to the first.
  chemin.AddLine(35, 0, 35, 20);
  // Joined to the previous line, it makes an open figure that the fill closes itself, a bar from
  // 35 to 39. Column 32 stays white because nothing links the two figures.
  chemin.AddLine(39, 20, 39, 0);
  f.Graphics.FillPath(TGPSolidBrush(kNoir), chemin);
  EXPECT_EQ(f.Rouge(20, 10), 0);
  EXPECT_EQ(f.Rouge(37, 10), 0);
  EXPECT_EQ(f.Rouge(32, 10), 255);
}

}  // namespace
