/*
 * Checks how a list grid turns column widths, row heights, scrolling and host-supplied right
 * columns and bottom rows into pixels, and back into cells. Each test sets sizes on a 600 by 400
 * pixel grid, has the layout computed, then compares boundaries, visible indexes, rectangles and
 * hit results with values worked out by hand. The cases run at 96 and at 144 dpi, with most cell
 * sizes scaled and the client size fixed. A random walk also compares the last whole row with a
 * small independent model.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"

namespace {

// The grid laid out on a form of the 96 or the 144 dpi screen, sizes given at 96 dpi.
class GeometrieGrille : public TBoucleFichesEssai, public testing::WithParamInterface<int32_t> {
 protected:
  void SetUp() override {
    FGrille = GrilleSurFiche(GetParam() == 144 ? 2000 : 100, &FHote);
    // The client stays at 600 real pixels at both resolutions. The tests use that number unscaled,
    // so they stop here if it differs.
    ASSERT_EQ(FGrille->GetClientWidth(), 600);
    FGrille->SetColCount(10);
    FGrille->SetRowCount(100);
    FGrille->SetDefaultColWidth(V(100));
    FGrille->SetDefaultRowHeight(V(20));
  }
  // Scales a size given at 96 dpi: 100 stays 100 there and becomes 150 at 144 dpi.
  int32_t V(int32_t AValeur) const { return ValeurSelonDPI(AValeur, GetParam()); }
  // Computes the layout, stores it in the grid and returns it. Tests call it after changing sizes
  // and before GetCadranPoint or DetecterRedimensionnement, so that the grid holds the current
  // layout.
  TListQovDrawInfo Disposition() {
    TListQovDrawInfo info;
    FGrille->CalcDrawInfo(info);
    FGrille->FDrawInfo = info;
    return info;
  }

  // The grid is given this object's address. Tests change its right widths and bottom heights
  // directly, and the next layout takes them up.
  THoteListeEssai FHote;
  TVeskListe* FGrille = nullptr;
};

TEST_P(GeometrieGrille, PointsAndCellsMeetOnTheLineWidth) {
  // At 96 dpi column 0 covers x 0 to 99, its line is 100 and column 1 starts at 101. Rows follow
  // the same pattern: row 1 starts at y 21 and row 2 at 42.
  const int32_t l = V(100), h = V(20);
  struct TCas {
    int32_t X, Y;
    TListCoord Attendu;
  };
  const TCas cas[] = {
      {0, 0, {0, 0}},
      {l - 1, h, {0, 0}},      // the line under the title belongs to it
      {l, h + 1, {0, 1}},      // the column's own line
      {l + 1, h + 1, {1, 1}},  // right edge plus the line width: the next column
      {2 * l + 1, 2 * h + 1, {1, 1}},
      {2 * l + 2, 2 * h + 2, {2, 2}},
      {-1, 5, {-1, -1}},
      {5, 401, {-1, -1}},
      {601, 5, {-1, -1}},
  };
  for (const TCas& c : cas)
    EXPECT_EQ(FGrille->MouseCoord(c.X, c.Y), c.Attendu) << c.X << ", " << c.Y;
  // The rectangle leaves out the line: column 1 runs from 101 to 201 at 96 dpi, although a point
  // on 201 still hits it.
  EXPECT_EQ(FGrille->CellRect(1, 1), (TRect{l + 1, h + 1, 2 * l + 1, 2 * h + 1}));
  EXPECT_EQ(FGrille->CellRect(0, 0), (TRect{0, 0, l, h}));
  // The last partly visible column is cut at the client's edge.
  const TListQovDrawInfo info = Disposition();
  // This is column 5 at 96 dpi (505 to 605) and column 3 at 144 dpi (453 to 603); both cross 600.
  const int32_t partielle = info.GetIndexCol(pcLeftCenter, vPartielle);
  EXPECT_EQ(FGrille->CellRect(partielle, 1).Right, 600);
  EXPECT_EQ(info.ListBoundaryX, 600);
  // The boundary pixel itself still counts as inside: 600 is central and 601 is already to the
  // right.
  EXPECT_EQ(FGrille->GetCadranPoint({600, 10}), cCentral);
  EXPECT_EQ(FGrille->GetCadranPoint({601, 10}), cRight);
  EXPECT_EQ(FGrille->GetCadranPoint({601, 401}), cFooter);
}

TEST_P(GeometrieGrille, ColumnsSpanTheirLaidOutPartOfTheClient) {
  for (const char16_t* nom : {u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I"})
    FGrille->AjouterColonne(new TInfoColonne(nom, 100, u""));
  TInfoColonne droite(u"Droite", 50, u"");
  FHote.LargeursDroite = {V(50)};
  FHote.ColonnesDroite = {&droite};
  // Column 0 is fixed, so with column 2 as the first scrolling one, column 1 is scrolled out and C
  // lies directly after A.
  FGrille->MoveTopLeft(2, 1);
  const TListQovDrawInfo info = Disposition();
  const auto rect = [this](int32_t ACol) {
    return FGrille->GetColonnesAffichees()[ACol]->GetDisplayRect();
  };
  const int32_t l = V(100), hauteur = FGrille->GetClientHeight();
  EXPECT_EQ(rect(0), (TRect{0, 0, l, hauteur}));
  EXPECT_EQ(rect(1), TRect{});  // scrolled out
  EXPECT_EQ(rect(2), (TRect{l + 1, 0, 2 * l + 1, hauteur}));
  const int32_t partielle = info.GetIndexCol(pcLeftCenter, vPartielle);
  // The cut is at the left edge of the right column, not at the client's: 550 at 96 dpi, 525 at
  // 144.
  EXPECT_EQ(rect(partielle).Right, 600 - V(50));
  EXPECT_EQ(rect(partielle + 1), TRect{});
  EXPECT_EQ(droite.GetDisplayRect(), (TRect{600 - V(50), 0, 600, hauteur}));

  EXPECT_EQ(FGrille->GetColonneAX(0)->Nom, u"A");
  EXPECT_EQ(FGrille->GetColonneAX(l)->Nom, u"A");  // bounds included: the first one wins
  EXPECT_EQ(FGrille->GetColonneAX(l + 1)->Nom, u"C");
  EXPECT_EQ(FGrille->GetColonneAX(599), nullptr);  // the right column is not among the grid's
  // Laid out again without updating them, the rectangles stay.
  TListQovDrawInfo sans;
  FGrille->CalcDrawInfoXY(sans, 600, 400, 0);
  EXPECT_EQ(rect(2), (TRect{l + 1, 0, 2 * l + 1, hauteur}));
}

TEST_P(GeometrieGrille, BelowTheLastRowAndScrolledOutCellsAreNothing) {
  FGrille->SetRowCount(4);
  // At 96 dpi this is y 86, inside the client but below the fourth and last row.
  EXPECT_EQ(FGrille->MouseCoord(V(100) + 5, 4 * (V(20) + 1) + 2), (TListCoord{-1, -1}));
  FGrille->MoveTopLeft(3, 1);
  EXPECT_EQ(FGrille->CellRect(2, 1), TRect{});
  EXPECT_EQ(FGrille->CellRect(3, 1).Left, V(100) + 1);
  // The title row scrolls sideways with the rest: just after the fixed column it shows column 3.
  EXPECT_EQ(FGrille->MouseCoord(V(100) + 2, 5), (TListCoord{3, 0}));
}

TEST_P(GeometrieGrille, AFixedColumnWiderThanTheClientLeavesNoScrollingColumn) {
  FHote.LargeursDroite = {V(50)};
  // 900 exceeds the client, so the fixed part is cut where the right column begins and no pixel is
  // left to scroll in.
  FGrille->SetColWidths(0, 900);
  const TListQovDrawInfo info = Disposition();
  EXPECT_EQ(info.FixedBoundaryX, 600 - V(50));
  EXPECT_EQ(info.ListBoundaryX, info.FixedBoundaryX);
  EXPECT_EQ(info.GetIndexCol(pcLeft, vPartielle), 0);
  // -1 stands for no column: column 0 shows in part but never whole.
  EXPECT_EQ(info.GetIndexCol(pcLeft, vComplete), -1);
  EXPECT_EQ(info.GetIndexCol(pcLeftCenter, vPartielle), 0);
  EXPECT_EQ(info.CoinFixeDroitX, 600);
  EXPECT_EQ(info.GetIndexCol(pcRight, vComplete), 0);
}

TEST_P(GeometrieGrille, RightColumnsAndBottomRowsStandAtTheEdges) {
  // The -1 entry takes neither width nor line, yet it keeps its index: the last whole right column
  // is number 2.
  FHote.LargeursDroite = {V(60), -1, V(40)};
  FHote.HauteursBas = {V(20), V(20)};
  const TListQovDrawInfo info = Disposition();
  // Each shown right column brings one line: 60 + 40 + 2 = 102 at 96 dpi, which puts the list's
  // boundary at 498.
  EXPECT_EQ(info.FSumFixedRight, V(60) + V(40) + 2);
  EXPECT_EQ(info.CoinFixeDroitX, 600);
  EXPECT_EQ(info.ListBoundaryX, 600 - info.FSumFixedRight);
  EXPECT_EQ(info.GetIndexCol(pcRight, vComplete), 2);
  // Bottom rows have a line only between them: 20 + 20 + 1 = 41, not 42.
  EXPECT_EQ(info.FSumFixedBottom, 2 * V(20) + 1);
  EXPECT_EQ(info.ListBoundaryY, 400 - info.FSumFixedBottom);
  EXPECT_EQ(info.CoinFixeDroitY, 400);
  EXPECT_EQ(info.GetIndexRow(plBottomFixed, vComplete), 1);
  EXPECT_EQ(FGrille->GetCadranPoint({10, 400 - V(10)}), cBottom);

  // Right columns wider than the client: the grid's columns get no room, the right columns
  // start at the client's right edge and the one crossing the list's boundary shows in part.
  FHote.LargeursDroite = {400, 400};
  FHote.HauteursBas.clear();
  const TListQovDrawInfo large = Disposition();
  EXPECT_EQ(large.FixedBoundaryX, 0);
  EXPECT_EQ(large.ListBoundaryX, large.FixedBoundaryX);
  EXPECT_EQ(large.CoinFixeDroitX, 600);
  EXPECT_EQ(large.GetIndexCol(pcRight, vComplete), 0);
  // The first 400 pixels fit in 600 and the second column crosses the boundary, so it counts as
  // partial only.
  EXPECT_EQ(large.GetIndexCol(pcRight, vPartielle), 1);
  EXPECT_EQ(FGrille->GetCadranPoint({1, 10}), cRight);
}

TEST_P(GeometrieGrille, OnlyRoomAboveTheBottomRowsShowsAPartialRow) {
  struct TCas {
    int32_t HauteurLigne, Trait;
    std::vector<int32_t> Pieds;
    // Pixels left above the bottom rows once the whole rows are laid out.
    int32_t Reste;
    bool Partielle;
  };
  // The next row shows only when the remainder exceeds the line width. With a line of 1, one pixel
  // shows nothing and two do; with a line of 3 it takes four, and without a line one is enough.
  const TCas cas[] = {
      {20, 1, {20, 20}, 0, false}, {20, 1, {20, 20}, 1, false}, {20, 1, {20, 20}, 2, true},
      {22, 1, {22}, 0, false},     {17, 3, {25, 25}, 3, false}, {17, 3, {25, 25}, 4, true},
      {20, 0, {20, 20}, 0, false}, {20, 0, {20, 20}, 1, true},  {20, 1, {}, 0, false},
      {20, 1, {}, 2, true},
  };
  for (const TCas& c : cas) {
    FGrille->SetDefaultRowHeight(V(c.HauteurLigne));
    FGrille->SetListLineWidth(c.Trait);
    FHote.HauteursBas.clear();
    for (int32_t h : c.Pieds) FHote.HauteursBas.push_back(V(h));
    // Ten whole rows under the title, then the footers: the grid's height as its host sets it.
    TListQovDrawInfo mesure;
    // This first pass only supplies the title's boundary, the line width and the footers' sum,
    // none of which the tall height affects.
    FGrille->CalcDrawInfoXY(mesure, 600, 10'000, 0);
    const int32_t pas = V(c.HauteurLigne) + mesure.EffectiveVertLineWidth;
    // At 96 dpi, ten rows of 20 with a line of 1 take 210 pixels and two footers of 20 take 41.
    // The remainder is added between them.
    const int32_t hauteur = mesure.FixedBoundaryY + 10 * pas + c.Reste + mesure.FSumFixedBottom;
    TListQovDrawInfo info;
    FGrille->CalcDrawInfoXY(info, 600, hauteur, 2);
    const std::string nom = std::to_string(c.HauteurLigne) + "/" + std::to_string(c.Trait) + "/" +
                            std::to_string(c.Pieds.size()) + "/" + std::to_string(c.Reste);
    EXPECT_EQ(info.GetIndexRow(plTopFixedCenter, vComplete), FGrille->GetTopRow() + 9) << nom;
    // Without a partial row this index equals that of the last whole row, TopRow + 9; with one it
    // is one more.
    EXPECT_EQ(info.GetIndexRow(plTopFixedCenter, vPartielle),
              FGrille->GetTopRow() + (c.Partielle ? 10 : 9))
        << nom;
    EXPECT_EQ(info.ListBoundaryY, hauteur - info.FSumFixedBottom) << nom;
  }
}

TEST_P(GeometrieGrille, GrabZonesAroundColumnAndRowEdges) {
  FGrille->SetOptions(FGrille->GetOptions() + TListOptions{goColSizing, goRowSizing});
  // These sizes are raw pixels, so one table serves both resolutions: column 1 ends at 50 + 1 + 49
  // = 100 and row 1 at 20 + 1 + 29 = 50.
  FGrille->SetColWidths(0, 50);
  FGrille->SetColWidths(1, 49);
  FGrille->SetRowHeights(0, 20);
  FGrille->SetRowHeights(1, 29);
  Disposition();
  struct TCas {
    int32_t X, Y;
    uint8_t Etat;
    int32_t Index, Position;
  };
  // The column edge at 100 is caught from 96 to 106 with state 2, the row edge at 50 from 47 to 54
  // with state 1. State 0 comes with index -1.
  const TCas cas[] = {
      {95, 5, 0, -1, 0},  {96, 5, 2, 1, 100},  {106, 5, 2, 1, 100},
      {107, 5, 0, -1, 0}, {50, 5, 0, -1, 0},  // the fixed column's edge: no handler, no sizing
      {10, 46, 0, -1, 0}, {10, 47, 1, 1, 50},  {10, 54, 1, 1, 50},
      {10, 55, 0, -1, 0}, {100, 30, 0, -1, 0},  // beside the title band, right of the fixed columns
  };
  for (const TCas& c : cas) {
    // The starting 9s match no expected value, so an output left unwritten is noticed.
    uint8_t etat = 9;
    int32_t index = 9, position = 0;
    FGrille->DetecterRedimensionnement(c.X, c.Y, etat, index, position);
    EXPECT_EQ(etat, c.Etat) << c.X << ", " << c.Y;
    EXPECT_EQ(index, c.Index) << c.X << ", " << c.Y;
    if (c.Etat != 0) EXPECT_EQ(position, c.Position) << c.X << ", " << c.Y;
  }
}

// The visible window of a simple model: the last row whose bottom still fits the height.
int32_t DerniereLigneModele(const TVeskListe& AGrille, int32_t AHauteur) {
  // A fixed row of height 0 adds no line either, so hidden rows take no room at all.
  int32_t bas = 0;
  for (int32_t r = 0; r < AGrille.GetFixedRows(); ++r)
    if (AGrille.GetHauteurLigne(r) > 0) bas += AGrille.GetHauteurLigne(r) + 1;
  // The top row is the answer even when it does not fit itself.
  int32_t derniere = AGrille.GetTopRow();
  for (int32_t r = AGrille.GetTopRow(); r < AGrille.GetRowCount(); ++r) {
    const int32_t h = AGrille.GetHauteurLigne(r);
    // The very last row needs no line below it. With bas at 21 and a height of 20, it ends at 41
    // where another row needs 42. A row of height 0 adds nothing and so still counts as visible.
    const int32_t suivant = h > 0 ? bas + h + (r == AGrille.GetRowCount() - 1 ? 0 : 1) : bas;
    if (suivant > AHauteur) break;
    bas = suivant;
    derniere = r;
  }
  return derniere;
}

TEST_P(GeometrieGrille, RandomScrollingKeepsTheWindowOfTheModel) {
  // The seed is fixed, so the step number in a failure message leads back to the same state when
  // the same build runs again.
  std::mt19937 hasard(86);
  for (int pas = 0; pas < 400; ++pas) {
    const int32_t lignes = FGrille->GetRowCount(), colonnes = FGrille->GetColCount();
    switch (hasard() % 5) {
      case 0:
        FGrille->RendreCelluleVisible(
            {static_cast<int32_t>(hasard() % colonnes), static_cast<int32_t>(hasard() % lignes)});
        break;
      case 1:
        FGrille->SetBounds(0, 0, 100 + static_cast<int32_t>(hasard() % 500),
                           60 + static_cast<int32_t>(hasard() % 340));
        break;
      case 2:
        // Column 0 is left alone. About one time in three the width is only 5, which brings many
        // columns into view at once.
        FGrille->SetColWidths(1 + static_cast<int32_t>(hasard() % (colonnes - 1)),
                              hasard() % 3 == 0 ? 5 : V(100));
        break;
      case 3:
        FGrille->SetRowHeights(1 + static_cast<int32_t>(hasard() % (lignes - 1)),
                               hasard() % 4 == 0 ? 0 : V(10 + static_cast<int32_t>(hasard() % 30)));
        break;
      default:
        // Between 2 and 151 rows: with at least two, the remainder by lignes - 1 in the row height
        // case never divides by zero.
        FGrille->SetRowCount(2 + static_cast<int32_t>(hasard() % 150));
    }
    const TListQovDrawInfo info = Disposition();
    const int32_t derniere = DerniereLigneModele(*FGrille, FGrille->GetClientHeight());
    ASSERT_EQ(info.GetIndexRow(plTopFixedCenter, vComplete), derniere) << "pas " << pas;
    ASSERT_GE(FGrille->GetTopRow(), FGrille->GetFixedRows());
    ASSERT_LT(FGrille->GetTopRow(), FGrille->GetRowCount());
    // The furthest top-left that still brings the last cell fully into view, taken before the row
    // count changes below.
    const TListCoord max =
        FGrille->CalcMaxTopLeft({FGrille->GetColCount() - 1, FGrille->GetRowCount() - 1}, info);
    if (hasard() % 5 == 4) {
      // After a size change the top-left never lies beyond the maximum.
      FGrille->SetRowCount(FGrille->GetRowCount() + 1);
      FGrille->SetRowCount(FGrille->GetRowCount() - 1);
      // The maximum may lie within the fixed rows, where the top row cannot go, so the larger of
      // the two is the limit.
      ASSERT_LE(FGrille->GetTopRow(), std::max(max.Y, FGrille->GetFixedRows())) << "pas " << pas;
    }
  }
}

TEST_P(GeometrieGrille, ACellMadeVisibleLiesInTheFullyVisibleArea) {
  FGrille->RendreCelluleVisible({8, 70});
  const TListQovDrawInfo info = Disposition();
  EXPECT_LE(FGrille->GetLeftCol(), 8);
  EXPECT_GE(info.GetIndexCol(pcLeftCenter, vComplete), 8);
  EXPECT_LE(FGrille->GetTopRow(), 70);
  EXPECT_GE(info.GetIndexRow(plTopFixedCenter, vComplete), 70);
  // The largest top-left: one more row up would push row 70 out.
  EXPECT_EQ(info.GetIndexRow(plTopFixedCenter, vComplete), 70);
  const TSize page = FGrille->GetCellulesVisibles(info);
  // The page counts whole scrolling rows only. At 96 dpi, 18 rows of 21 pixels fit under the title
  // in 400, so rows 53 to 70 show.
  EXPECT_EQ(page.cy, 70 - FGrille->GetTopRow() + 1);
  FGrille->RendreCelluleVisible({1, 2});
  // Going back, the grid scrolls just until the cell becomes the first one, so the top-left is the
  // cell itself.
  EXPECT_EQ(FGrille->GetTopLeft(), (TListCoord{1, 2}));
}

// Each test runs once per value. SetUp singles out only 144, and any other value would get the
// form placement used for 96.
INSTANTIATE_TEST_SUITE_P(Dpi, GeometrieGrille, testing::Values(96, 144));

}  // namespace
