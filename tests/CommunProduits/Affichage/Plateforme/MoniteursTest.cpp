/*
 * Checks how rectangles and points are matched to monitors, on a test screen with two of them side
 * by side: the first covers 1920 by 1080 at 96 dpi, the second starts at x = 1920, covers 1280 by
 * 800 and has 144 dpi. A table tries each default for places outside both.
 */
#include "CommunProduits/Affichage/Plateforme/Moniteurs.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/Curseurs.h"

namespace {

TEST(Moniteurs, PointsAndRectanglesFindTheirMonitorOrTheDefaultAsked) {
  TScreen& ecran = *Screen();
  ASSERT_EQ(ecran.MonitorCount(), 2);
  struct Cas {
    TRect Rectangle;
    TMonitorDefaultTo Defaut;
    int32_t Attendu;  // -1: none
  };
  for (const Cas& cas : {
           // On a rectangle that straddles both, the larger share wins: 1800 to 2100 has 120
           // columns on the first monitor and 180 on the second.
           Cas{Bounds(2000, 10, 1, 1), mdNull, 1}, Cas{Bounds(10, 10, 1, 1), mdNull, 0},
           Cas{Bounds(1800, 0, 300, 100), mdNull, 1},  // more of it on the second
           Cas{Bounds(3300, 100, 10, 10), mdNull, -1}, Cas{Bounds(3300, 100, 10, 10), mdNearest, 1},
           Cas{Bounds(3300, 100, 10, 10), mdPrimary, 0},
           Cas{Bounds(2500, 900, 10, 10), mdNearest, 1},  // below the second, beside the first
       }) {
    const TMonitor* moniteur = ecran.MonitorFromRect(cas.Rectangle, cas.Defaut);
    EXPECT_EQ(moniteur ? moniteur->MonitorNum() : -1, cas.Attendu)
        << cas.Rectangle.Left << "," << cas.Rectangle.Top << " default " << int(cas.Defaut);
  }
  EXPECT_EQ(ecran.MonitorFromPoint({2000, 10}), ecran.GetMonitors(1));
  EXPECT_EQ(ecran.GetMonitors(2), nullptr);
}

TEST(Moniteurs, GeometryDpiAndTheWorkAreaSeam) {
  TScreen& ecran = *Screen();
  const TMonitor& premier = *ecran.GetMonitors(0);
  const TMonitor& second = *ecran.GetMonitors(1);
  EXPECT_TRUE(premier.Primary());
  EXPECT_FALSE(second.Primary());
  EXPECT_EQ(second.BoundsRect(), (TRect{1920, 0, 3200, 800}));
  EXPECT_EQ(second.WorkareaRect(), second.BoundsRect()) << "no panel offscreen";
  EXPECT_EQ(second.PixelsPerInch(), 144);
  EXPECT_EQ(ecran.GetPixelsPerInch(), 96) << "the primary's";
  EXPECT_EQ(ecran.GetDesktopRect(), (TRect{0, 0, 3200, 1080}));

  const TRect zone = Bounds(0, 0, 1920, 1040);
  // A rectangle replaces the monitor's work area and null brings back its full bounds, which also
  // leaves the shared screen as the test found it.
  DefinirZoneTravailMoniteur(0, &zone);
  EXPECT_EQ(ecran.GetWorkAreaRect(), zone);
  DefinirZoneTravailMoniteur(0, nullptr);
  EXPECT_EQ(ecran.GetWorkAreaRect(), premier.BoundsRect());
}

}  // namespace
