/*
 * Checks how the horizontal and vertical scroll-bar panels share out their pixels, calling the two
 * layout functions with plain numbers and no grid or window. The horizontal test fills the inputs
 * from a table of cases and compares the returned rectangles with the expected ones. The vertical
 * test compares a list of rectangles that ends with the bar when one is asked for.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CommunProduits/Affichage/Listes/DispositionAscenseurs.h"

namespace {

TEST(DispositionAscenseurs, TheHorizontalPanelKeepsItsBarsRoomAndItsChildrenInside) {
  // Compteurs_, Boutons_, Zoom and Barre_ are expected results; the other fields, apart from the
  // label, are inputs.
  struct TCas {
    const char* Nom;
    int32_t Largeur;
    std::vector<int32_t> Compteurs, Boutons;
    bool Barre, BarreActive;
    int32_t PartieFixe;
    bool Compact, ZoomAutorise;
    std::vector<TRect> Compteurs_, Boutons_;
    bool Zoom;
    TRect Barre_;
  };
  // clang-format off
  const TCas cas[] = {
      {"counters, buttons, zoom and bar", 400, {50, 60}, {18, 18}, true, true, 0, false, true,
       {{1, 1, 51, 19}, {51, 1, 111, 19}}, {{111, 1, 129, 19}, {130, 1, 148, 19}}, true,
       {188, 1, 400, 19}},
      {"crowded: the buttons overlap the counters", 150, {50, 60}, {18, 18}, true, true, 0, false,
       true, {{1, 1, 51, 19}, {51, 1, 111, 19}}, {{40, 1, 58, 19}, {59, 1, 77, 19}}, false,
       {78, 1, 150, 19}},
      {"a disabled bar keeps three heights", 150, {50, 60}, {18, 18}, true, false, 0, false, true,
       {{1, 1, 51, 19}, {51, 1, 111, 19}}, {{58, 1, 76, 19}, {77, 1, 95, 19}}, false,
       {96, 1, 150, 19}},
      {"past the fixed columns, compact", 400, {}, {}, true, true, 120, true, false, {}, {}, false,
       {120, 1, 399, 19}},
      {"the counters past the fixed part", 400, {50}, {}, true, true, 30, false, false,
       {{1, 1, 51, 19}}, {}, false, {51, 1, 400, 19}},
      {"no bar", 400, {50}, {18}, false, true, 0, false, false, {{1, 1, 51, 19}}, {{51, 1, 69, 19}},
       false, {}},
  };
  // clang-format on
  for (const TCas& c : cas) {
    TypeEntreesAscenseurH e;
    e.Largeur = c.Largeur;
    e.Hauteur = 20;
    e.Compteurs = c.Compteurs;
    e.Boutons = c.Boutons;
    e.Barre = c.Barre;
    // At width 150 this sets the room kept for the bar: 4 x 18 = 72 when enabled, so it starts at
    // 78; 3 x 18 = 54 when disabled, so it starts at 96 and the buttons sit 18 further right.
    e.BarreActive = c.BarreActive;
    e.HauteurBarre = 18;
    e.LargeurPartieFixe = c.PartieFixe;
    e.Compact = c.Compact;
    e.ZoomAutorise = c.ZoomAutorise;
    e.LargeurZoomMoins = e.LargeurZoomPlus = 18;
    const TypeDispositionAscenseurH d = DisposerAscenseurH(e);
    EXPECT_EQ(d.Compteurs, c.Compteurs_) << c.Nom;
    EXPECT_EQ(d.Boutons, c.Boutons_) << c.Nom;
    EXPECT_EQ(d.Zoom, c.Zoom) << c.Nom;
    EXPECT_EQ(d.Barre, c.Barre_) << c.Nom;
    // These literals fit the first case, the one that expects the zoom; another such case needs
    // its own rectangles.
    if (d.Zoom) {
      EXPECT_EQ(d.ZoomMoins, (TRect{150, 1, 168, 19})) << c.Nom;
      EXPECT_EQ(d.ZoomPlus, (TRect{169, 1, 187, 19})) << c.Nom;
      EXPECT_LT(d.ZoomPlus.Right, d.Barre.Left) << c.Nom;
    }
    EXPECT_LE(d.Barre.Right, c.Largeur) << c.Nom;
  }
}

// Squares are 20 - 2 = 18 wide and step by 19, so three of them put the bar at 1 + 3 x 19 = 58.
TEST(DispositionAscenseurs, TheVerticalPanelStacksSquaresThenTheBar) {
  EXPECT_EQ(
      DisposerAscenseurV(20, 200, 3, true),
      (std::vector<TRect>{{1, 1, 19, 19}, {1, 20, 19, 38}, {1, 39, 19, 57}, {1, 58, 19, 199}}));
  EXPECT_EQ(DisposerAscenseurV(20, 200, 1, false), (std::vector<TRect>{{1, 1, 19, 19}}));
  EXPECT_EQ(DisposerAscenseurV(20, 200, 0, true), (std::vector<TRect>{{1, 1, 19, 199}}));
}

}  // namespace
