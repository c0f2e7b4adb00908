/*
 * Checks the scroll arithmetic of a list without any control: sizes go in through an axis, and
 * extents, positions and first visible columns come out as plain numbers. CalculerDefilement turns
 * a scroll code into a thumb position, then PremierApresDefilement turns that result into the
 * first visible column, both reading the same axis. The expected values are in pixels, with one
 * pixel of line for each column, hidden ones included; a hidden row has none.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CommunProduits/Affichage/Listes/BarresDefilementListe.h"

namespace {

// The sizes are captured by copy because some callers pass temporaries that are gone before the
// axis is used. Indexes outside the list read as 0.
TypeAxeDefilement Axe(const std::vector<int32_t>& ATailles, int32_t AFixes, int32_t APremier,
                      int32_t ALimite) {
  return {AFixes,
          APremier,
          static_cast<int32_t>(ATailles.size()),
          ALimite,
          1,
          [ATailles](int32_t AIndex) {
            return AIndex >= 0 && AIndex < static_cast<int32_t>(ATailles.size()) ? ATailles[AIndex]
                                                                                 : 0;
          }};
}

TEST(BarresDefilementListe, HiddenColumnsBringTheirLineToTheExtentHiddenRowsNothing) {
  // Past the fixed column, 101 + 1 + 101 less the final line is 202 for columns, and 101 + 0 + 101
  // less that line is 201 for rows.
  const TypeAxeDefilement axe = Axe({50, 100, 0, 100}, 1, 1, 400);
  EXPECT_EQ(EtendueColonnes(axe, false), 202);
  EXPECT_EQ(EtendueColonnes(axe, true), 0);
  EXPECT_EQ(EtendueLignes(axe), 201);
  // A last row hidden: the one before keeps its line.
  EXPECT_EQ(EtendueLignes(Axe({50, 100, 100, 0}, 1, 1, 400)), 202);
  EXPECT_EQ(PositionColonnes(Axe({50, 100, 0, 100}, 1, 3, 400)), 102);
  EXPECT_EQ(PositionLignes(Axe({50, 100, 0, 100}, 1, 3, 400)), 101);
  EXPECT_EQ(PositionColonnes(Axe({50, 100, 0, 100}, 1, 1, 400)), 0);
  // The page is the smaller of the extent and the room, and 1 when either of them is 0.
  EXPECT_EQ(PageAscenseur(0, 300), 1);
  EXPECT_EQ(PageAscenseur(202, 300), 202);
  EXPECT_EQ(PageAscenseur(202, 150), 150);
  EXPECT_EQ(PageAscenseur(202, 0), 1);
}

// Whole columns: each code gives the thumb's position and the first visible column.
TEST(BarresDefilementListe, ScrollCodesMoveByWholeColumns) {
  // A fixed column of 50, then 100-wide columns with column 3 hidden; the scrolling area ends at
  // 302 (a page of 250).
  const std::vector<int32_t> masquee = {50, 100, 100, 0, 100, 100, 100};
  // Columns 1 to 6 begin at 0, 101, 202, 203, 304 and 405. The last position is 506 - 250 + 1 =
  // 257, where columns 5 and 6 are the ones that fit whole.
  const TypeBarreDefilement barreMasquee{506, 250, 506};
  // Twenty columns of 100 without fixed column, a page of 250.
  const std::vector<int32_t> vingt(20, 100);
  // Column n begins at 101 * n and the last position is 2019 - 250 + 1 = 1770; the page holds two
  // whole columns, so the end shows 18 and 19.
  const TypeBarreDefilement barreVingt{2019, 250, 2019};
  struct TCas {
    const char* Nom;
    const std::vector<int32_t>* Tailles;
    int32_t Fixes, Premier, Limite;
    const TypeBarreDefilement* Barre;
    TScrollCode Code;
    int32_t ScrollPos;
    int32_t Position, Premiere;
  };
  const TCas cas[] = {
      {"line-up on the first scrollable column: top", &masquee, 1, 1, 302, &barreMasquee, scLineUp,
       40, 0, 1},
      {"line-up to the previous column", &masquee, 1, 2, 302, &barreMasquee, scLineUp, 101, 0, 1},
      {"line-up skips a hidden column", &masquee, 1, 4, 302, &barreMasquee, scLineUp, 204, 101, 2},
      {"line-down to the next column", &masquee, 1, 1, 302, &barreMasquee, scLineDown, 0, 101, 2},
      {"line-down from before a hidden one", &masquee, 1, 2, 302, &barreMasquee, scLineDown, 101,
       202, 3},
      {"line-down from a hidden column skips it", &masquee, 1, 3, 302, &barreMasquee, scLineDown,
       202, 303, 5},
      {"line-down when the rest fits goes to the end", &masquee, 1, 5, 302, &barreMasquee,
       scLineDown, 304, 257, 5},
      {"line-down to the end may move left", &masquee, 1, 6, 302, &barreMasquee, scLineDown, 405,
       257, 5},
      {"line-down beyond the last column: nothing", &masquee, 1, 7, 302, &barreMasquee, scLineDown,
       77, 77, 7},
      {"thumb in the middle of a column puts it first", &masquee, 1, 1, 302, &barreMasquee, scTrack,
       150, 101, 2},
      {"thumb released in the middle of a column", &masquee, 1, 1, 302, &barreMasquee, scPosition,
       150, 101, 2},
      {"thumb on the first scrollable column: top", &masquee, 1, 3, 302, &barreMasquee, scTrack, 50,
       0, 1},
      {"thumb at Max - PageSize + 1: end", &masquee, 1, 1, 302, &barreMasquee, scTrack, 257, 257,
       5},
      {"thumb beyond: end", &masquee, 1, 1, 302, &barreMasquee, scTrack, 400, 257, 5},
      {"thumb past every column: nothing", &masquee, 1, 2, 302, &barreMasquee, scTrack, 600, 600,
       2},
      {"page-down near the end: end", &masquee, 1, 1, 302, &barreMasquee, scPageDown, 0, 257, 5},
      {"top", &masquee, 1, 5, 302, &barreMasquee, scTop, 304, 0, 1},
      {"bottom", &masquee, 1, 1, 302, &barreMasquee, scBottom, 0, 257, 5},
      {"end of scroll: nothing", &masquee, 1, 4, 302, &barreMasquee, scEndScroll, 204, 204, 4},
      {"page-down", &vingt, 0, 0, 250, &barreVingt, scPageDown, 0, 303, 2},
      {"page-down at the end", &vingt, 0, 16, 250, &barreVingt, scPageDown, 1616, 1770, 18},
      {"page-up", &vingt, 0, 10, 250, &barreVingt, scPageUp, 1010, 808, 8},
      {"page-up within the first page: top", &vingt, 0, 2, 250, &barreVingt, scPageUp, 202, 0, 0},
      {"thumb on the last position: end", &vingt, 0, 0, 250, &barreVingt, scTrack, 1770, 1770, 18},
      {"thumb one before: the column under it", &vingt, 0, 0, 250, &barreVingt, scTrack, 1769, 1717,
       17},
      {"bottom of twenty", &vingt, 0, 3, 250, &barreVingt, scBottom, 303, 1770, 18},
  };
  for (const TCas& c : cas) {
    const TypeAxeDefilement axe = Axe(*c.Tailles, c.Fixes, c.Premier, c.Limite);
    const TypeDefilement defilement = CalculerDefilement(axe, *c.Barre, c.Code, c.ScrollPos);
    // The position and the column are checked apart because they need not agree: at the end, 257
    // lies inside column 4 while column 5 comes first, and a thumb at 600 keeps its position
    // without moving the columns.
    EXPECT_EQ(defilement.Position, c.Position) << c.Nom;
    EXPECT_EQ(PremierApresDefilement(axe, defilement), c.Premiere) << c.Nom;
  }
}

// Walking the whole range one line at a time and back never jumps past the end.
TEST(BarresDefilementListe, LinesDownThenUpWalkEveryShownColumn) {
  const std::vector<int32_t> tailles = {30, 100, 0, 100, 0, 0, 80, 100, 60, 0, 100};
  TypeAxeDefilement axe = Axe(tailles, 1, 1, 281);
  const int32_t etendue = EtendueColonnes(axe, false);
  const TypeBarreDefilement barre{etendue, 250, etendue};
  std::vector<int32_t> descente;
  // The axis keeps the column reached, so each step starts from the one before. The loop ends when
  // a step moves nothing, and the bound of 20 only stops a walk that would not settle.
  for (int32_t pas = 0; pas < 20; ++pas) {
    const int32_t premier =
        PremierApresDefilement(axe, CalculerDefilement(axe, barre, scLineDown, 0));
    if (premier == axe.Premier) break;
    axe.Premier = premier;
    descente.push_back(premier);
  }
  // Going down may stop on a hidden column, 2 then 4, and the next step skips on from it; at 8 the
  // rest fits.
  EXPECT_EQ(descente, (std::vector<int32_t>{2, 4, 7, 8}));
  std::vector<int32_t> remontee;
  while (axe.Premier > axe.Fixes) {
    axe.Premier = PremierApresDefilement(axe, CalculerDefilement(axe, barre, scLineUp, 0));
    remontee.push_back(axe.Premier);
  }
  // Going up lands on shown columns: from 6 it passes 5 and 4, both hidden, to reach 3.
  EXPECT_EQ(remontee, (std::vector<int32_t>{7, 6, 3, 1}));
}

// Rows all of one size: the closed forms give what the sums give.
TEST(BarresDefilementListe, UniformRowsGiveTheSameExtentAndPositionsAsTheSums) {
  for (const int32_t taille : {0, 1, 20})
    for (const int32_t nombre : {1, 2, 3, 500})
      for (const int32_t premier : {1, nombre / 2 + 1, nombre - 1}) {
        // The sums are taken first, while TailleUniforme is not set, then compared with the closed
        // forms. With a single row the first row is 1 or 0, past the end or on the fixed row.
        TypeAxeDefilement axe = Axe(std::vector<int32_t>(nombre, taille), 1, premier, 400);
        const int32_t etendue = EtendueLignes(axe), position = PositionLignes(axe);
        axe.TailleUniforme = taille;
        EXPECT_EQ(EtendueLignes(axe), etendue) << taille << " " << nombre;
        EXPECT_EQ(PositionLignes(axe), position) << taille << " " << nombre << " " << premier;
      }
}

}  // namespace
