/*
 * Picks the grid for cutting a sheet into copies by taking the first table row that can hold them
 * all, then swaps its sides for landscape. Counts that do not fill their grid leave cells over;
 * NbExactsPourRepartirBlocs lists those that leave none.
 */
#include "CommunProduits/Affichage/Impression/RepartiteurBloc.h"

#include <array>

namespace {

// The portrait grid of the copy counts up to each bound.
struct TGrilleRepartition {
  int32_t NbMax;
  TSize Grille;
};

// Rows must stay in ascending NbMax, since the search stops at the first match; each NbMax equals
// columns times rows.
constexpr std::array<TGrilleRepartition, 16> kGrillesRepartition{{{1, {1, 1}},
                                                                  {2, {1, 2}},
                                                                  {3, {1, 3}},
                                                                  {4, {2, 2}},
                                                                  {6, {2, 3}},
                                                                  {8, {2, 4}},
                                                                  {9, {3, 3}},
                                                                  {10, {2, 5}},
                                                                  {12, {3, 4}},
                                                                  {15, {3, 5}},
                                                                  {16, {4, 4}},
                                                                  {18, {3, 6}},
                                                                  {20, {4, 5}},
                                                                  {25, {5, 5}},
                                                                  {36, {6, 6}},
                                                                  {49, {7, 7}}}};
constexpr int32_t kNbBlocsMax = 64;

}  // namespace

TSize TRepartiteurBloc::RepartirBlocs(int32_t ANbBlocTotal,
                                      TPrinterOrientation AOrientation) const {
  TSize grille{1, 1};
  if (ANbBlocTotal > 1 && ANbBlocTotal <= kNbBlocsMax) {
    // Kept for 50 to 64 copies, which no row covers. For 7 copies the loop passes 6 and stops at
    // 8, giving 2 x 4 with one cell empty.
    grille = {8, 8};
    for (const TGrilleRepartition& repartition : kGrillesRepartition)
      if (ANbBlocTotal <= repartition.NbMax) {
        grille = repartition.Grille;
        break;
      }
  }
  // 6 copies, 2 x 3 in portrait, become 3 x 2.
  if (AOrientation == poLandscape) return {grille.cy, grille.cx};
  return grille;
}

// Holds the table's NbMax values plus kNbBlocsMax; a grid added or changed there must be reflected
// here.
TypeBytes TRepartiteurBloc::NbExactsPourRepartirBlocs() const {
  return {1, 2, 3, 4, 6, 8, 9, 10, 12, 15, 16, 18, 20, 25, 36, 49, 64};
}
