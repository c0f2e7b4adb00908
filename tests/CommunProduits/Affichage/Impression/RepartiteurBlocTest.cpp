/*
 * Checks how a number of copies is turned into a grid of blocks on a page, in both orientations,
 * and which counts fill their grid completely.
 */
#include "CommunProduits/Affichage/Impression/RepartiteurBloc.h"

#include <gtest/gtest.h>

namespace {

TEST(TRepartiteurBloc, GridsOfTheCopyCounts) {
  struct TCas {
    int32_t Nombre;
    TSize Portrait;
  };
  const TRepartiteurBloc repartiteur;
  // The grid may have spare cells: 7 copies get 2 x 4 = 8. Zero, negative counts and counts above
  // 64 fall back to a single cell.
  for (const TCas& cas :
       {TCas{0, {1, 1}},  TCas{1, {1, 1}},  TCas{2, {1, 2}},  TCas{3, {1, 3}},  TCas{4, {2, 2}},
        TCas{5, {2, 3}},  TCas{6, {2, 3}},  TCas{7, {2, 4}},  TCas{9, {3, 3}},  TCas{10, {2, 5}},
        TCas{11, {3, 4}}, TCas{13, {3, 5}}, TCas{15, {3, 5}}, TCas{16, {4, 4}}, TCas{17, {3, 6}},
        TCas{19, {4, 5}}, TCas{21, {5, 5}}, TCas{26, {6, 6}}, TCas{37, {7, 7}}, TCas{50, {8, 8}},
        TCas{64, {8, 8}}, TCas{65, {1, 1}}, TCas{-3, {1, 1}}}) {
    const TSize portrait = repartiteur.RepartirBlocs(cas.Nombre, poPortrait);
    const TSize paysage = repartiteur.RepartirBlocs(cas.Nombre, poLandscape);
    EXPECT_EQ(portrait, cas.Portrait) << cas.Nombre;
    // Landscape is the portrait grid with columns and rows swapped, so the table lists portrait
    // only.
    EXPECT_EQ(paysage, (TSize{cas.Portrait.cy, cas.Portrait.cx})) << cas.Nombre;
  }
}

TEST(TRepartiteurBloc, ExactCountsFillTheirGrid) {
  const TRepartiteurBloc repartiteur;
  const TypeBytes exacts = repartiteur.NbExactsPourRepartirBlocs();
  for (int32_t nombre = 1; nombre <= 64; ++nombre) {
    const TSize grille = repartiteur.RepartirBlocs(nombre, poPortrait);
    // 6 gives 2 x 3 and must be in the set; 7 gives 2 x 4 = 8 and must not.
    EXPECT_EQ(exacts.Contient(static_cast<uint8_t>(nombre)), grille.cx * grille.cy == nombre)
        << nombre;
  }
}

}  // namespace
