/*
 * Pins the geometry of a print block against rectangles worked out by hand. The tests reset a
 * block to a rectangle, and most then set a cell height, move the reference line or reserve room,
 * and read back lines, cells or the free line count. Positions inside the block count from its
 * top, while the rectangles returned include the block's own offset.
 */
#include "CommunProduits/Affichage/Impression/BlocImpression.h"

#include <gtest/gtest.h>

#include "CommunProduits/Base/Exception.h"

namespace {

// Columns of 30 pixels.
class TColonnesRegulieres final : public TColonnesImprimable {
 public:
  int32_t GetOffsetColonne(int32_t ACol) const override { return ACol * 30; }
  int32_t GetLargeurColonne(int32_t) const override { return 30; }
};

TEST(TBlocImpression, LinesCountFromTheReferenceLine) {
  TBlocImpression bloc;
  bloc.Reset(nullptr, {10, 20, 110, 220});
  EXPECT_EQ(bloc.GetTaille(), (TSize{100, 200}));
  EXPECT_EQ(bloc.GetHauteurCellule(), 200);
  EXPECT_EQ(bloc.GetNbLignesLibres(), 1);

  bloc.SetHauteurCellule(20);
  bloc.AvancerLigneRef(2, true);
  // Two lines of 20 put the reference line at 20 + 40 = 60, and (200 - 40) / 20 leaves 8 lines
  // free.
  EXPECT_EQ(bloc.GetLignes(2, 1), (TRect{10, 60, 110, 80}));
  EXPECT_EQ(bloc.GetNbLignesLibres(), 8);
  EXPECT_EQ(bloc.PremierPixelYLibre(), 60);

  // Without the number following, line 2 is now under the reference line.
  bloc.AvancerLigneRef(1, false);
  EXPECT_EQ(bloc.GetLignes(2, 2), (TRect{10, 80, 110, 120}));
  bloc.SetReserve(40);
  // The reserve comes off the free height: (200 - 60 - 40) / 20 = 5.
  EXPECT_EQ(bloc.GetNbLignesLibres(), 5);
}

TEST(TBlocImpression, CellHeightMinusOneTakesTheRoomLeft) {
  TBlocImpression bloc;
  bloc.Reset(nullptr, {0, 0, 100, 300});
  bloc.SetHauteurCellule(10);
  bloc.AvancerLigneRef(5, true);
  bloc.SetReserve(30);
  bloc.SetHauteurCellule(-1);
  EXPECT_EQ(bloc.GetHauteurCellule(), 300 - 50 - 30);
  EXPECT_EQ(bloc.GetNbLignesLibres(), 1);
}

TEST(TBlocImpression, ResetForgetsPositionsReserveAndColumns) {
  const TColonnesRegulieres colonnes;
  TBlocImpression bloc;
  bloc.Reset(nullptr, {0, 0, 100, 100});
  bloc.SetColonnes(&colonnes);
  bloc.SetHauteurCellule(10);
  bloc.AvancerLigneRef(3, true);
  bloc.SetReserve(5);
  bloc.Reset(nullptr, {0, 100, 50, 150});
  EXPECT_EQ(bloc.GetColonnes(), nullptr);
  EXPECT_EQ(bloc.GetNumLigneRef(), 0);
  EXPECT_EQ(bloc.GetPosLigneRef(), 0);
  EXPECT_EQ(bloc.GetReserve(), 0);
  EXPECT_EQ(bloc.GetHauteurCellule(), 50);
}

TEST(TBlocImpression, ColumnsSpanFromTheirOffsets) {
  const TColonnesRegulieres colonnes;
  TBlocImpression bloc;
  bloc.Reset(nullptr, {10, 0, 200, 100});
  bloc.SetHauteurCellule(10);
  // Column 1, or a span of two columns, cannot be placed until a column source is set.
  EXPECT_THROW(bloc.GetCellulesParNombre(0, 1, 1, 1), EInvalidOperation);
  EXPECT_THROW(bloc.GetCellulesParNombre(0, 0, 1, 2), EInvalidOperation);
  bloc.SetColonnes(&colonnes);
  EXPECT_EQ(bloc.GetCellulesParNombre(1, 1, 2, 2), (TRect{40, 10, 100, 30}));
  // A count of -1 columns runs to the block's right edge, 200, from 10 + 2 * 30 = 70.
  EXPECT_EQ(bloc.GetCellulesParNombre(0, 2, 1, -1), (TRect{70, 0, 200, 10}));
}

TEST(TBlocImpression, ABlockWithoutHeightHasNoFreeLine) {
  TBlocImpression bloc;
  bloc.Reset(nullptr, {0, 50, 100, 50});
  EXPECT_EQ(bloc.GetNbLignesLibres(), 0);
  bloc.SetHauteurCellule(-1);
  EXPECT_EQ(bloc.GetNbLignesLibres(), 0);
}

}  // namespace
