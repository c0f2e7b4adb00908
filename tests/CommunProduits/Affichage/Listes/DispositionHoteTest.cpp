/*
 * Checks the layout of a list's host panel against a real grid, once at 96 dpi and once at 144,
 * then three small helpers: the free zone's height, the sharing of column widths and the
 * hourglass. For the layout, a test sets the grid's columns, puts footer heights and right column
 * widths into the host object the grid was created with, and passes panel sizes in an input
 * structure. The layout reads all three sources, so they must be in place before the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Listes/DispositionHote.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"

namespace {

// A panel of 600 x 400 at 96 dpi with bars 18 wide, its grid on the 96 or the 144 dpi screen.
class DispositionHote : public TBoucleFichesEssai, public testing::WithParamInterface<int32_t> {
 protected:
  // The test parameter is the dpi: 2000 puts the form on the 144 dpi screen, 100 on the 96 dpi
  // one. Rows are scaled to match, 20 becoming 30.
  void SetUp() override {
    FGrille = GrilleSurFiche(GetParam() == 144 ? 2000 : 100, &FHote);
    FGrille->SetRowCount(20);
    FGrille->SetDefaultRowHeight(V(20));
  }
  int32_t V(int32_t AValeur) const { return ValeurSelonDPI(AValeur, GetParam()); }
  // The value at 96 dpi or at 144.
  int32_t D(int32_t A96, int32_t A144) const { return GetParam() == 144 ? A144 : A96; }
  TRect R(TRect A96, TRect A144) const { return GetParam() == 144 ? A144 : A96; }
  // Sizes common to the layout tests, already scaled. The structure is returned by value, so a
  // test can change its copy freely.
  TypeEntreesDisposition Entrees() const {
    TypeEntreesDisposition e;
    e.Largeur = V(600);
    e.Hauteur = V(400);
    e.LargeurAscenseurV = V(18);
    e.HauteurAscenseurH = V(18);
    e.HauteurMinimaleV = V(100);
    return e;
  }
  void Colonnes(int32_t ANombre, int32_t ALargeur) {
    FGrille->SetColCount(ANombre);
    FGrille->SetDefaultColWidth(V(ALargeur));
  }

  THoteListeEssai FHote;
  TVeskListe* FGrille = nullptr;
};

TEST_P(DispositionHote, PlacesGridBarsFootersAndZoneWithoutOverlap) {
  // In the paired arrays, index 0 is for 96 dpi and index 1 for 144. The 144 values are written
  // out because one-pixel lines and margins do not scale: four columns of 60 end at 1 + 4 x 61 =
  // 245, four of 90 at 1 + 4 x 91 = 365, not 368.
  struct TCas {
    const char* Nom;
    int32_t Colonnes, LargeurColonne, Gauche;
    std::vector<int32_t> Pieds, Droite;
    int32_t Zone;
    bool AscenseurV, AscenseurH, BarreHActive;
    TRect Grille[2], AscenseurV_[2], AscenseurH_[2];
    bool Compact;
    // The fixed column with a pixel on either side: 1 + 60 + 1 = 62, or 1 + 90 + 1 = 92 at 144
    // dpi. It is 0 when there is no horizontal bar.
    int32_t PartieFixe[2];
  };
  // clang-format off
  const std::vector<TCas> cas = {
      {"narrow columns: the bars follow them", 4, 60, 1, {}, {}, 0, true, true, false,
       {{1, 1, 245, 382}, {1, 1, 365, 573}}, {{245, 0, 263, 383}, {365, 0, 392, 574}},
       {{0, 382, 245, 400}, {0, 573, 365, 600}}, true, {62, 92}},
      {"wide columns: cut at the last full one, bar to the right edge", 10, 100, 1, {}, {}, 0,
       true, true, true, {{1, 1, 506, 382}, {1, 1, 756, 573}},
       {{582, 0, 600, 383}, {873, 0, 900, 574}}, {{0, 382, 582, 400}, {0, 573, 873, 600}}, false,
       {102, 152}},
      {"scrolled to the last column: those on the left come back", 10, 100, 9, {}, {}, 0, true,
       true, true, {{1, 1, 506, 382}, {1, 1, 756, 573}},
       {{582, 0, 600, 383}, {873, 0, 900, 574}}, {{0, 382, 582, 400}, {0, 573, 873, 600}}, false,
       {102, 152}},
      {"footers follow the last full row", 4, 60, 1, {20, 20}, {}, 0, true, true, false,
       {{1, 1, 245, 378}, {1, 1, 365, 558}}, {{245, 0, 263, 379}, {365, 0, 392, 559}},
       {{0, 378, 245, 396}, {0, 558, 365, 585}}, true, {62, 92}},
      {"a free zone under the rows", 4, 60, 1, {}, {}, 30, true, true, false,
       {{1, 1, 245, 352}, {1, 1, 365, 528}}, {{245, 0, 263, 353}, {365, 0, 392, 529}},
       {{0, 382, 245, 400}, {0, 573, 365, 600}}, true, {62, 92}},
      {"a right column makes the bar compact", 4, 60, 1, {}, {80}, 0, true, true, true,
       {{1, 1, 325, 382}, {1, 1, 485, 573}}, {{325, 0, 343, 383}, {485, 0, 512, 574}},
       {{0, 382, 325, 400}, {0, 573, 485, 600}}, true, {62, 92}},
      {"without vertical bar the grid takes the width", 4, 60, 1, {}, {}, 0, false, true, false,
       {{1, 1, 599, 382}, {1, 1, 899, 573}}, {{}, {}}, {{0, 382, 599, 400}, {0, 573, 899, 600}},
       true, {62, 92}},
      {"without bars", 4, 60, 1, {}, {}, 0, false, false, false,
       {{1, 1, 599, 399}, {1, 1, 899, 599}}, {{}, {}}, {{}, {}}, true, {0, 0}},
  };
  // clang-format on
  for (const TCas& c : cas) {
    Colonnes(c.Colonnes, c.LargeurColonne);
    // The column count has to be set first: column 9 exists once the grid has ten columns.
    FGrille->SetLeftCol(c.Gauche);
    // The cases share one grid and one host, so the footers and right columns of the previous case
    // must be cleared.
    FHote.HauteursBas.clear();
    for (int32_t h : c.Pieds) FHote.HauteursBas.push_back(V(h));
    FHote.LargeursDroite.clear();
    for (int32_t l : c.Droite) FHote.LargeursDroite.push_back(V(l));
    TypeEntreesDisposition e = Entrees();
    e.AscenseurV = c.AscenseurV;
    e.AscenseurH = c.AscenseurH;
    e.BarreHActive = c.BarreHActive;
    // The zone's height comes from a callback, left unset when the case has no zone; the layout
    // then reports 0. The lambda refers to the loop's case and must not outlive this pass.
    if (c.Zone > 0) e.HauteurZoneLibre = [this, &c](int32_t) { return V(c.Zone); };
    const TypeDisposition d = CalculerDisposition(*FGrille, e);
    const int32_t i = GetParam() == 144 ? 1 : 0;
    EXPECT_EQ(d.Grille, c.Grille[i]) << c.Nom;
    EXPECT_EQ(d.AscenseurV, c.AscenseurV_[i]) << c.Nom;
    EXPECT_EQ(d.AscenseurH, c.AscenseurH_[i]) << c.Nom;
    EXPECT_EQ(d.Compact, c.Compact) << c.Nom;
    EXPECT_EQ(d.LargeurPartieFixe, c.PartieFixe[i]) << c.Nom;
    EXPECT_EQ(d.HauteurZoneLibre, c.Zone > 0 ? V(c.Zone) : 0) << c.Nom;
    // Nothing overlaps: the grid ends before both bars, the horizontal one before the vertical.
    if (c.AscenseurV) {
      EXPECT_LE(d.Grille.Right, d.AscenseurV.Left) << c.Nom;
      EXPECT_LE(d.AscenseurV.Right, e.Largeur) << c.Nom;
    }
    if (c.AscenseurH) {
      // The free zone lies between the grid and the horizontal bar: 352 + 30 = 382 in the zone
      // case.
      EXPECT_LE(d.Grille.Bottom + d.HauteurZoneLibre, d.AscenseurH.Top) << c.Nom;
      EXPECT_LE(d.AscenseurH.Bottom, e.Hauteur) << c.Nom;
      if (c.AscenseurV) EXPECT_LE(d.AscenseurH.Right, d.AscenseurV.Left) << c.Nom;
    }
    // Laying out again gives the same.
    const TypeDisposition encore = CalculerDisposition(*FGrille, e);
    EXPECT_EQ(encore.Grille, d.Grille) << c.Nom;
    EXPECT_EQ(encore.AscenseurV, d.AscenseurV) << c.Nom;
    EXPECT_EQ(encore.AscenseurH, d.AscenseurH) << c.Nom;
  }
}

// The least height wins over the panel's own: with 120 available and 150 required, the grid is 150
// high and runs past the panel.
TEST_P(DispositionHote, FootersKeepTheVerticalPanelsLeastHeight) {
  Colonnes(4, 60);
  FHote.HauteursBas = {V(20)};
  TypeEntreesDisposition e = Entrees();
  e.Hauteur = V(120);
  e.HauteurMinimaleV = V(150);
  const TypeDisposition d = CalculerDisposition(*FGrille, e);
  EXPECT_EQ(d.Grille.Height(), V(150));
  // The vertical bar reaches one pixel above and one below the grid, and these two pixels are not
  // scaled.
  EXPECT_EQ(d.AscenseurV.Height(), V(150) + 2);
  EXPECT_EQ(d.AscenseurH.Top, d.Grille.Bottom);
}

INSTANTIATE_TEST_SUITE_P(Dpi, DispositionHote, testing::Values(96, 144));

// The arguments are the text height, then the row height, and results are truncated: 25 x 1.5 =
// 37.5 gives 37, and 64 x 1.2 = 76.8 gives 76.
TEST(ZoneLibre, OneLineTakesOneAndAHalfRowsAWrappedTextItsHeightAndAFifth) {
  EXPECT_EQ(HauteurZoneLibre(16, 25), 37);
  EXPECT_EQ(HauteurZoneLibre(64, 25), 76);
  EXPECT_EQ(HauteurZoneLibre(0, 0), 0);
}

// The callback receives a column and a proposed width and returns the width the column accepts,
// which may be larger or smaller.
TEST(RepartirLargeurs, AColumnWhoseLeastExceedsItsShareGetsItTheOthersShareTheRest) {
  const auto minimum = [](int32_t AMinimum) {
    return [AMinimum](int32_t ACol, int32_t ALargeur) {
      return ACol == 0 ? std::max(ALargeur, AMinimum) : std::max(ALargeur, 5);
    };
  };
  // Shares 100, 200, 300 of 600: all above their least.
  EXPECT_EQ(RepartirLargeurs({10, 20, 30}, 600, minimum(50)),
            (std::vector<int32_t>{100, 200, 300}));
  // Column 0's share 100 is below its least 250: it gets 250, the others share 350 as 2 to 3.
  EXPECT_EQ(RepartirLargeurs({10, 20, 30}, 600, minimum(250)),
            (std::vector<int32_t>{250, 140, 210}));
  // Truncated shares leave pixels: the first column that takes them takes them all.
  EXPECT_EQ(RepartirLargeurs({1, 1, 1}, 100, minimum(5)), (std::vector<int32_t>{34, 33, 33}));
  // A column that takes only part of the leftover passes the rest on.
  const auto plafond = [](int32_t ACol, int32_t ALargeur) {
    return ACol == 0 ? std::min(ALargeur, 33) : ALargeur;
  };
  // The shares are 33 each with one pixel over. Column 0 refuses to go above 33, so column 1 takes
  // it.
  EXPECT_EQ(RepartirLargeurs({1, 1, 1}, 100, plafond), (std::vector<int32_t>{33, 34, 33}));
  // With weights that add up to zero there is nothing to share in proportion: the widths stay 0,
  // despite the least width of 5.
  EXPECT_EQ(RepartirLargeurs({0, 0}, 100, minimum(5)), (std::vector<int32_t>{0, 0}));
  EXPECT_TRUE(RepartirLargeurs({}, 100, minimum(5)).empty());
}

TEST(Sablier, ShowsOnlyAfterHalfASecondCentredOnTheGrid) {
  EXPECT_FALSE(SablierAttendu(1000, 1400));
  EXPECT_TRUE(SablierAttendu(1000, 1600));
  EXPECT_TRUE(SablierAttendu(1000, 1500));
  // The second argument is half the side: around the centre (300, 200), 60 gives 240 to 360 and
  // 140 to 260. The next grid is 100 high, and there the half side drops to 25, a quarter of that
  // height.
  EXPECT_EQ(RectSablier({0, 0, 600, 400}, 60), (TRect{240, 140, 360, 260}));
  EXPECT_EQ(RectSablier({10, 10, 210, 110}, 60), (TRect{85, 35, 135, 85}));
}

}  // namespace
