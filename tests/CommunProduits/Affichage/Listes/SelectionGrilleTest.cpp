/*
 * Checks how the grid selects rows, cells and columns, and what it tells its host. A small model
 * written on plain containers receives the same random clicks as the grid, and both must agree
 * after each click; hand-written cases then pin down single rules. The fixture reuses one grid
 * within a test and resets its selection, options and recorded notices on each request. The last
 * tests put a table behind the grid, save the selection as article numbers, re-sort the table and
 * restore it. Clicks use grid rows while row selections use data rows counted from 1 after the
 * fixed ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/AdaptateurXiEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"

namespace {

// 8 columns (1 fixed) and 14 rows (2 fixed); grid row 6 is hidden and the host refuses row 9.
constexpr int32_t kColonnes = 8, kLignes = 14, kColonnesFixes = 1, kLignesFixes = 2;
// Both are grid rows. With two fixed rows the data row is the grid row - 2 + 1, so the hidden row
// 6 is data row 5 and the refused row 9 is data row 8.
constexpr int32_t kLigneMasquee = 6, kLigneRefusee = 9;

// Cells (3..5, 4..5) are merged from column 3, cells (6..7, 10) from column 6.
TListCoord DebutSpanEssai(TListCoord ACell) {
  // Each row is a span of its own: (5,4) leads to (3,4) but (4,5) leads to (3,5).
  if (ACell.X >= 3 && ACell.X <= 5 && (ACell.Y == 4 || ACell.Y == 5)) return {3, ACell.Y};
  if (ACell.X >= 6 && ACell.X <= 7 && ACell.Y == 10) return {6, 10};
  return ACell;
}

// The grid takes its spans from the same function as the model, so the two cannot differ on where
// a merged cell starts.
class TGrilleFusions final : public TVeskListe {
 public:
  using TVeskListe::TVeskListe;
  TListCoord DebutSpan(TListCoord ACell) override { return DebutSpanEssai(ACell); }
};

// Works on a copy; the change takes effect when the caller hands the result back to SetOptions.
TListOptions ModeCellules(TListOptions AOptions, bool ACellules) {
  if (ACellules)
    AOptions.Inclure(goCellSelect);
  else
    AOptions.Exclure(goCellSelect);
  return AOptions;
}

class THoteSelection final : public THoteListeEssai {
 public:
  // The refusal goes by grid row, whatever the column.
  bool SurRequeteSelection(TListCoord ACell) override { return ACell.Y != kLigneRefusee; }
};

// Builds the grid on the first request and hands the same one back later, brought to a known state
// each time, so the cases of a loop do not inherit each other's selection.
class SelectionGrille : public TBoucleFichesEssai {
 protected:
  TGrilleFusions* Grille(TQovOptions AOptions, bool ACellules = false) {
    if (!FGrille) {
      FGrille = GrilleSurFiche<TGrilleFusions>(100, &FHote);
      FGrille->SetDefaultRowHeight(20);
      FGrille->SetColCount(kColonnes);
      FGrille->SetRowCount(kLignes);
      FGrille->SetFixedRows(kLignesFixes);
      // A height of 0 is what hides the row; the selection rules then have to skip it.
      FGrille->SetRowHeights(kLigneMasquee, 0);
    }
    FGrille->SetOptions(ModeCellules(FGrille->GetOptions(), ACellules));
    FGrille->SetSelection({});
    FGrille->SetCellulesSelectionnees({});
    FGrille->SetLigneAncre(0);
    FGrille->SetQovOptions(AOptions);
    // Comes last, so that no notice raised by the resets above is counted as the effect of a
    // click.
    FHote.Appels.clear();
    return FGrille;
  }
  TGrilleFusions* FGrille = nullptr;
  THoteSelection FHote;
};

// What the grid selects, written from the rules on plain sets: rows, the anchor, the cells and
// the notices the host hears.
struct TModeleSelection {
  bool Cellules = false, Multi = false, Glisser = false, ColonnesFixes = false;
  // Data rows from 1, kept sorted and without duplicates by the set.
  std::set<uint32_t> Lignes;
  // The data row a Shift range starts from; 0 stands for none.
  uint32_t Ancre = 0;
  // Order matters here: cells stay in the order they were selected, and the first is the fixed
  // corner of a Shift range.
  std::vector<TListCoord> Cellules_;
  std::vector<std::string> Appels;

  // Title rows, rows past the end, the hidden row and the refused one are out for any caller. The
  // fixed column is refused just when AHorsFixes is set and AColonnesFixes is not.
  static bool Selectionnable(TListCoord ACell, bool AHorsFixes, bool AColonnesFixes) {
    if (ACell.Y < kLignesFixes || ACell.Y >= kLignes || ACell.Y == kLigneMasquee ||
        ACell.Y == kLigneRefusee)
      return false;
    return !(AHorsFixes && ACell.X < kColonnesFixes && !AColonnesFixes);
  }
  bool Selectionnable(TListCoord ACell, bool AHorsFixes) const {
    return Selectionnable(ACell, AHorsFixes, ColonnesFixes);
  }
  // Notifies without comparing, so a plain click on the row that is already the sole selection is
  // still heard by the host. Callers that want silence on no change test for it first.
  void RemplacerLignes(std::set<uint32_t> ALignes) {
    Lignes = std::move(ALignes);
    Appels.push_back("selection");
  }
  void CelluleUnique(TListCoord ACell) {
    Lignes.clear();
    const TListCoord debut = DebutSpanEssai(ACell);
    // A refused cell leaves the earlier cells as they were, with no notice.
    if (debut.X < (ColonnesFixes ? 0 : kColonnesFixes) || !Selectionnable(debut, true)) return;
    if (Cellules_ != std::vector<TListCoord>{debut}) {
      Cellules_ = {debut};
      Appels.push_back("selection");
    }
  }
  // Walks column by column from ADe towards AA, in whichever direction each axis needs. The end
  // test is one step past AA, so a range one cell wide or high still runs once.
  void PlageCellules(TListCoord ADe, TListCoord AA) {
    Lignes.clear();
    std::vector<TListCoord> cellules;
    const int32_t pasX = AA.X < ADe.X ? -1 : 1, pasY = AA.Y < ADe.Y ? -1 : 1;
    for (int32_t x = ADe.X; x != AA.X + pasX; x += pasX)
      for (int32_t y = ADe.Y; y != AA.Y + pasY; y += pasY) {
        const TListCoord debut = DebutSpanEssai({x, y});
        // A merged span is met once per covered cell but stored once, at its first visit. Its
        // start may lie outside the range: (4,4) to (5,4) gives (3,4).
        if (std::find(cellules.begin(), cellules.end(), debut) == cellules.end() &&
            Selectionnable(debut, true))
          cellules.push_back(debut);
      }
    // The comparison includes the order, so the same cells walked from another corner count as a
    // change.
    if (cellules == Cellules_) return;
    Cellules_ = cellules;
    Appels.insert(Appels.end(), {"selection", "bloc"});
  }
  // Applies one click. Shift is looked at before Ctrl, so with several selections allowed, both
  // keys together act as Shift; without them, Shift falls through to the Ctrl or plain case in row
  // mode.
  void Clic(TListCoord ACell, bool AShift, bool ACtrl) {
    if (ACell.X < (ColonnesFixes ? 0 : kColonnesFixes) || ACell.Y < kLignesFixes) return;
    if (!Cellules) {
      const uint32_t ligne = static_cast<uint32_t>(ACell.Y - kLignesFixes + 1);
      const bool selectionnee = Lignes.contains(ligne);
      if (AShift && Multi) {
        if (Lignes.empty()) return;
        // An anchor that is no longer selected is replaced by the smallest selected row: with rows
        // 2 and 4 selected and no anchor, the range starts at 2.
        if (Ancre == 0 || !Lignes.contains(Ancre)) Ancre = *Lignes.begin();
        // Back from data row to grid row: anchor 7 gives 7 + 2 - 1 = 8.
        const int32_t de = static_cast<int32_t>(Ancre) + kLignesFixes - 1;
        std::set<uint32_t> plage;
        // The range is built from nothing, so selected rows outside it are dropped. From anchor 7
        // to a click on grid row 3 it covers grid rows 3 to 8 without the hidden 6, that is data
        // rows 2, 3, 4, 6 and 7.
        for (int32_t y = std::min(de, ACell.Y); y <= std::max(de, ACell.Y); ++y)
          if (Selectionnable({ACell.X, y}, true))
            plage.insert(static_cast<uint32_t>(y - kLignesFixes + 1));
        if (plage == Lignes) return;
        RemplacerLignes(plage);
        Appels.push_back("bloc");
      } else if (ACtrl) {
        // Without several selections Ctrl can take a row away but not add one.
        if (!Multi && !selectionnee) return;
        std::set<uint32_t> lignes = Lignes;
        if (selectionnee) {
          lignes.erase(ligne);
        } else if (Selectionnable(ACell, true)) {
          lignes.insert(ligne);
          Ancre = ligne;
        }
        // Also reached when the row could not be added: the set is then unchanged, yet the host
        // gets its notice. Cell mode differs and stays silent in that case.
        RemplacerLignes(lignes);
      } else if (!(Glisser && selectionnee) && Selectionnable(ACell, false)) {
        // A plain click leaves the anchor alone. With Glisser set, a click on a selected row does
        // not get here, which keeps a group of rows together for dragging.
        RemplacerLignes({ligne});
      }
      return;
    }
    // From here on the span's start stands for the clicked cell, so a click on any part of a
    // merged cell finds it selected.
    const TListCoord debut = DebutSpanEssai(ACell);
    const bool selectionnee =
        std::find(Cellules_.begin(), Cellules_.end(), debut) != Cellules_.end();
    if (!Multi) {
      if (!ACtrl) return CelluleUnique(ACell);
      // Ctrl without several selections empties the list whichever cell was clicked, and notifies
      // even if it was already empty.
      Cellules_.clear();
      Appels.push_back("selection");
    } else if (AShift) {
      if (Cellules_.empty())
        CelluleUnique(ACell);
      else
        PlageCellules(Cellules_.front(), ACell);
    } else if (ACtrl) {
      if (selectionnee)
        std::erase(Cellules_, debut);
      else if (Selectionnable(debut, true))
        Cellules_.push_back(debut);
      else
        return;
      // Reached after a removal or an addition; a cell that cannot be selected has returned just
      // above.
      Appels.push_back("selection");
    } else if (!(Glisser && selectionnee)) {
      CelluleUnique(ACell);
    }
  }
};

// Lists are compared as text so that a failure prints readable cells; the order is kept, and
// (3,4)(6,10) differs from (6,10)(3,4).
std::string Texte(const std::vector<TListCoord>& ACellules) {
  std::string texte;
  for (const TListCoord& c : ACellules)
    texte += "(" + std::to_string(c.X) + "," + std::to_string(c.Y) + ")";
  return texte;
}

TEST_F(SelectionGrille, ClicksFollowTheModelOfTheRules) {
  // The fixed seed replays the same clicks on each run, so a failing sequence can be reproduced.
  std::mt19937 hasard(87);
  for (int sequence = 0; sequence < 120; ++sequence) {
    // A new model starts in row mode with nothing selected, the state in which Grille hands back
    // the grid.
    TModeleSelection modele;
    modele.Multi = hasard() % 4 != 0;
    modele.Glisser = hasard() % 3 == 0;
    modele.ColonnesFixes = hasard() % 4 == 0;
    TQovOptions options;
    if (modele.Multi) options.Inclure(AvecMultiSelec);
    if (modele.Glisser) options.Inclure(AvecDragMulti);
    if (modele.ColonnesFixes) options.Inclure(AvecSelectionFixedCol);
    TGrilleFusions* grille = Grille(options);
    FHote.Appels.clear();
    // Everything done so far in the sequence, printed on failure: "(3,5)SC" is a click on that
    // cell with Shift and Ctrl.
    std::string journal;
    for (int pas = 0; pas < 40; ++pas) {
      if (hasard() % 15 == 0) {
        // A change of mode empties the other mode's selection.
        modele.Cellules = !modele.Cellules;
        if (modele.Cellules)
          modele.Lignes.clear();
        else
          modele.Cellules_.clear();
        // The model adds no notice for a change of mode. Since the notices pile up over the
        // sequence, one sent by the grid here would show at the next click.
        grille->SetOptions(ModeCellules(grille->GetOptions(), modele.Cellules));
        journal += modele.Cellules ? " cellules" : " lignes";
        continue;
      }
      // Drawn over the whole grid, so title rows, the fixed column, the hidden row and the refused
      // row are clicked as well.
      const TListCoord cellule{static_cast<int32_t>(hasard() % kColonnes),
                               static_cast<int32_t>(hasard() % kLignes)};
      // 0 is no key, 1 Shift, 2 Ctrl and 3 both.
      const uint32_t touches = hasard() % 4;
      const bool shift = touches == 1 || touches == 3, ctrl = touches >= 2;
      journal += " " + Texte({cellule}) + (shift ? "S" : "") + (ctrl ? "C" : "");
      modele.Clic(cellule, shift, ctrl);
      grille->SelectionnerParClic(cellule, (shift ? ssShift : 0) | (ctrl ? ssCtrl : 0));
      // The set yields its rows in ascending order, which therefore becomes a demand on the grid's
      // own list.
      const std::vector<uint32_t> lignes(modele.Lignes.begin(), modele.Lignes.end());
      ASSERT_EQ(grille->GetLignesSelectionnees(), lignes) << sequence << journal;
      ASSERT_EQ(Texte(grille->GetCellulesSelectionnees()), Texte(modele.Cellules_))
          << sequence << journal;
      // The anchor is compared only where the model defines it: in row mode, with rows selected
      // and an anchor set.
      if (!modele.Cellules && !modele.Lignes.empty() && modele.Ancre != 0)
        ASSERT_EQ(grille->GetLigneAncre(), modele.Ancre) << sequence << journal;
      // Compares all the notices since the start of the sequence, so a missing, extra or misplaced
      // one is caught along with its kind.
      ASSERT_EQ(FHote.Appels, modele.Appels) << sequence << journal;
    }
  }
}

TEST_F(SelectionGrille, RowClicksWithModifiers) {
  // Avant and Ancre are set before the click, Apres and AncreApres expected after it. These are
  // data rows, whereas Clic is a grid cell: {1, 8} clicks data row 7.
  struct TCas {
    const char* Nom;
    TQovOptions Options;
    std::vector<uint32_t> Avant;
    uint32_t Ancre;
    TListCoord Clic;
    TShiftState Touches;
    std::vector<uint32_t> Apres;
    uint32_t AncreApres;
    std::vector<std::string> Appels;
  };
  const TCas cas[] = {
      {"grid row 2 is data row 1", {}, {}, 0, {1, 2}, 0, {1}, 0, {"selection"}},
      {"shift with nothing selected", {AvecMultiSelec}, {}, 0, {1, 5}, ssShift, {}, 0, {}},
      {"ctrl without multi on an unselected row", {}, {2}, 0, {1, 5}, ssCtrl, {2}, 0, {}},
      {"ctrl without multi on a selected row", {}, {4}, 0, {1, 5}, ssCtrl, {}, 0, {"selection"}},
      {"ctrl adds and anchors", {AvecMultiSelec}, {2}, 0, {1, 7}, ssCtrl, {2, 6}, 6, {"selection"}},
      // The range skips the hidden row (data 5).
      {"shift from the smallest row",
       {AvecMultiSelec},
       {2, 4},
       0,
       {1, 8},
       ssShift,
       {2, 3, 4, 6, 7},
       2,
       {"selection", "bloc"}},
      {"shift upward from the anchor",
       {AvecMultiSelec},
       {2, 7},
       7,
       {1, 3},
       ssShift,
       {2, 3, 4, 6, 7},
       7,
       {"selection", "bloc"}},
      {"a click on a selected row keeps a drag",
       {AvecMultiSelec, AvecDragMulti},
       {2, 4},
       0,
       {1, 3},
       0,
       {2, 4},
       0,
       {}},
      {"a refused row", {}, {2}, 0, {1, kLigneRefusee}, 0, {2}, 0, {}},
      {"a title row", {}, {2}, 0, {1, 1}, 0, {2}, 0, {}},
  };
  for (const TCas& c : cas) {
    TGrilleFusions* grille = Grille(c.Options);
    grille->SetSelection(c.Avant);
    grille->SetLigneAncre(c.Ancre);
    // Leaves just the click's own notices to compare with the case.
    FHote.Appels.clear();
    grille->SelectionnerParClic(c.Clic, c.Touches);
    EXPECT_EQ(grille->GetLignesSelectionnees(), c.Apres) << c.Nom;
    EXPECT_EQ(grille->GetLigneAncre(), c.AncreApres) << c.Nom;
    EXPECT_EQ(FHote.Appels, c.Appels) << c.Nom;
  }
}

// Uses a plain grid with its own host, without hidden, refused or merged cells, so each cell of
// the range is expected in the list.
TEST_F(SelectionGrille, CellRangesVisitColumnsThenRowsFromTheirFirstCorner) {
  THoteListeEssai hote;
  TVeskListe* grille = GrilleSurFiche(100, &hote);
  grille->SetDefaultRowHeight(20);
  grille->SetColCount(8);
  grille->SetRowCount(12);
  grille->SetOptions(ModeCellules(grille->GetOptions(), true));
  hote.Appels.clear();
  // Builds the expected walk: columns from ADeX to AAX in either direction, and in each one the
  // rows from 9 up to 3, as both calls below start at row 9.
  const auto attendu = [](int32_t ADeX, int32_t AAX) {
    std::vector<TListCoord> cellules;
    const int32_t pas = AAX < ADeX ? -1 : 1;
    for (int32_t x = ADeX; x != AAX + pas; x += pas)
      for (int32_t y = 9; y >= 3; --y) cellules.push_back({x, y});
    return Texte(cellules);
  };
  grille->SelectionnerPlageCellules({5, 9}, {2, 3});
  EXPECT_EQ(Texte(grille->GetCellulesSelectionnees()), attendu(5, 2));
  grille->SelectionnerPlageCellules({2, 9}, {5, 3});
  EXPECT_EQ(Texte(grille->GetCellulesSelectionnees()), attendu(2, 5));
  EXPECT_EQ(hote.Appels, (std::vector<std::string>{"selection", "bloc", "selection", "bloc"}));
  // The same list in the same order: no notice. A corner at -1: nothing.
  hote.Appels.clear();
  grille->SelectionnerPlageCellules({2, 9}, {5, 3});
  grille->SelectionnerPlageCellules({-1, -1}, {5, 3});
  EXPECT_TRUE(hote.Appels.empty());
  EXPECT_TRUE(grille->EstCelluleSelectionnee({4, 6}));
  EXPECT_FALSE(grille->EstCelluleSelectionnee({4, 10}));
  // A corner far outside the grid: the walk stays inside it.
  grille->SelectionnerPlageCellules({6, 10}, {1000000, 1000000});
  // With 8 columns and 12 rows the last cell is (7,11), which leaves four cells of the range.
  EXPECT_EQ(Texte(grille->GetCellulesSelectionnees()), "(6,10)(6,11)(7,10)(7,11)");
  // Column 8 is just past the last one, 7; the call must leave the four cells in place.
  grille->SelectionnerCelluleUnique({8, 5});
  EXPECT_EQ(grille->GetCellulesSelectionnees().size(), 4u);
}

TEST_F(SelectionGrille, MergedCellsAreStoredUnderTheirSpansStart) {
  TGrilleFusions* grille = Grille({AvecMultiSelec}, true);
  grille->SelectionnerParClic({5, 4}, 0);
  EXPECT_EQ(Texte(grille->GetCellulesSelectionnees()), "(3,4)");
  // The cell asked about is brought to its span's start before the lookup, so (4,4) counts as
  // selected though (3,4) is what is stored.
  EXPECT_TRUE(grille->EstCelluleSelectionnee({4, 4}));
  grille->SelectionnerParClic({7, 10}, ssCtrl);
  grille->SelectionnerParClic({4, 5}, ssCtrl);
  EXPECT_EQ(Texte(grille->GetCellulesSelectionnees()), "(3,4)(6,10)(3,5)");
  // Ctrl on the start removes the span that was added through (7,10), and the remaining cells keep
  // their order.
  grille->SelectionnerParClic({6, 10}, ssCtrl);
  EXPECT_EQ(Texte(grille->GetCellulesSelectionnees()), "(3,4)(3,5)");
}

TEST_F(SelectionGrille, TheManagerInterfaceStoresRowsAsTheyAre) {
  TGrilleFusions* grille = Grille({AvecMultiSelec});
  IPtr<ISelectionManagerListe> gestionnaire(static_cast<ISelectionManagerListe*>(grille));
  FHote.Appels.clear();
  // Rows set through the interface are sorted and stripped of duplicates, but the host is not
  // told, unlike with SetLignesSelectionnees below.
  gestionnaire->SetSelection({3, 3, 1});
  std::vector<uint32_t> lignes;
  gestionnaire->GetSelection(lignes);
  EXPECT_EQ(lignes, (std::vector<uint32_t>{1, 3}));
  EXPECT_TRUE(FHote.Appels.empty());
  // Positions count from 1; 0 and anything past the end give 0, which is no row.
  EXPECT_EQ(grille->GetLigneSelectionnee(2), 3u);
  EXPECT_EQ(grille->GetLigneSelectionnee(0), 0u);
  EXPECT_EQ(grille->GetLigneSelectionnee(3), 0u);
  // A row far beyond the grid stays stored but bounds a Shift range by the grid.
  gestionnaire->SetSelection({4000000000u});
  // The click is on grid row 12, data row 11. The stored row serves as the anchor but is brought
  // down to the last row, 12, so the walk does not cover billions of rows.
  grille->SelectionnerParClic({1, kLignes - 2}, ssShift);
  EXPECT_EQ(grille->GetLignesSelectionnees(), (std::vector<uint32_t>{11, 12}));
  EXPECT_FALSE(grille->EstLigneSelectionnee(4000000000u));
  FHote.Appels.clear();
  gestionnaire->SetSelection({1, 3});
  // Replacing the rows drops the hidden one and always notifies.
  grille->SetLignesSelectionnees({5, 2, 2});
  EXPECT_EQ(grille->GetLignesSelectionnees(), (std::vector<uint32_t>{2}));
  // Sets the rows already selected, which must still produce the second of the two notices
  // expected.
  grille->SetLignesSelectionnees({2});
  EXPECT_EQ(FHote.Appels, (std::vector<std::string>{"selection", "selection"}));
  // One row at a time, with the host's refusal and the hidden row.
  EXPECT_TRUE(grille->SelectionnerLigne(7));
  // False says that nothing changed: the row was already selected. The next two rows, 8 and 5, are
  // turned down by the host and because of the hidden row.
  EXPECT_FALSE(grille->SelectionnerLigne(7));
  EXPECT_FALSE(grille->SelectionnerLigne(kLigneRefusee - kLignesFixes + 1));
  EXPECT_FALSE(grille->SelectionnerLigne(kLigneMasquee - kLignesFixes + 1));
  // Data row 7 is grid row 8; the refused attempts after it did not move the current cell.
  EXPECT_EQ(grille->GetCelluleCourante().Y, 8);
  EXPECT_TRUE(grille->DeselectionnerLigne(2));
  EXPECT_FALSE(grille->DeselectionnerLigne(2));
  // Signed input: values below 1 are dropped, and the rest come out sorted.
  grille->SetLignesSelectionneesTableau({-1, 0, 4, 3});
  EXPECT_EQ(grille->GetLignesSelectionnees(), (std::vector<uint32_t>{3, 4}));
  // Leaves out data rows 5, hidden, and 8, refused.
  grille->SelectionnerTout();
  EXPECT_EQ(grille->GetLignesSelectionnees(),
            (std::vector<uint32_t>{1, 2, 3, 4, 6, 7, 9, 10, 11, 12}));
}

TEST_F(SelectionGrille, ColumnsAreSelectedWholeAndByRange) {
  TGrilleFusions* grille = Grille({AvecMultiSelec}, true);
  for (int32_t i = 0; i < kColonnes; ++i) grille->AjouterColonne(new TInfoColonne());
  grille->SelectionnerColonneUnique(2);
  // All 12 rows below the titles are counted, the hidden and refused ones included: selecting a
  // column does not filter its cells as a click does.
  EXPECT_EQ(grille->GetCellulesSelectionnees().size(), static_cast<size_t>(kLignes - kLignesFixes));
  EXPECT_TRUE(grille->GetColonnesAffichees()[2]->Selected);
  grille->SelectionnerColonne(4, true);
  grille->SelectionnerColonne(2, false);
  // Column 4 crosses the merged cells of rows 4 and 5, yet its cells are stored under column 4 and
  // not under the span's start in column 3.
  EXPECT_TRUE(std::all_of(grille->GetCellulesSelectionnees().begin(),
                          grille->GetCellulesSelectionnees().end(),
                          [](const TListCoord& A) { return A.X == 4; }));
  // Given from right to left, the range still marks columns 3 to 5 and clears the mark of the
  // others.
  grille->SelectionnerPlageColonnes(5, 3);
  for (int32_t i = 0; i < kColonnes; ++i)
    EXPECT_EQ(grille->GetColonnesAffichees()[i]->Selected, i >= 3 && i <= 5) << i;
}

TEST_F(SelectionGrille, TheSelectionIsScrolledIntoViewOnlyWhenNoneOfItShows) {
  THoteListeEssai hote;
  TVeskListe* grille = GrilleSurFiche(100, &hote);
  grille->SetDefaultRowHeight(20);
  grille->SetColCount(30);
  grille->SetRowCount(200);
  grille->SetSelection({5, 150});
  grille->RendreSelectionVisible();
  EXPECT_EQ(grille->GetTopRow(), 1);  // row 5 shows
  grille->SetSelection({150, 160});
  grille->RendreSelectionVisible();
  // A range rather than an exact row, as the position depends on how many rows fit: the view must
  // have moved well down without passing row 150.
  EXPECT_LE(grille->GetTopRow(), 150);
  EXPECT_GT(grille->GetTopRow(), 100);
  // Bringing rows into view must not scroll sideways.
  EXPECT_EQ(grille->GetLeftCol(), 1);
  grille->SetOptions(ModeCellules(grille->GetOptions(), true));
  // Row 3 now lies above the view and column 25 to its right, so both directions have to scroll.
  grille->SetCellulesSelectionnees({{25, 3}});
  grille->RendreCelluleSelectionneeVisible();
  EXPECT_EQ(grille->GetTopRow(), 3);
  EXPECT_GT(grille->GetLeftCol(), 1);
}

// Rows by name over an Xi table without reference fields: the grid carries its selection by
// article number.
class SelectionGrilleArticles : public TBoucleFichesEssai {
 protected:
  SelectionGrilleArticles() : FTable(TableArborescente()) {}
  // The fixture destroys the table itself. Each test therefore ends with LibererInterfaceur, so
  // that the grid has let go of it by then.
  ~SelectionGrilleArticles() override { Detruire(FTable); }
  TVeskListe* Grille() {
    TVeskListe* grille = GrilleSurFiche(100, &FHote);
    grille->SetDefaultRowHeight(20);
    grille->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    // One more than the table's rows, for the title row. The count is taken once, so articles have
    // to be added and made visible before this is called.
    grille->SetRowCount(FTable->GetNombreLignes() + 1);
    return grille;
  }
  // Returns the article number, which stays with the article when a sort moves its row.
  uint32_t Ajouter(StringView ANom, StringView AVille, int32_t AMontant) {
    TypeLigneEssai ligne;
    ligne.nom = ANom;
    ligne.ville = AVille;
    ligne.montant = AMontant;
    return FTable->AjouterArticle(ligne);
  }
  THoteListeEssai FHote;
  TAdaptateurEssai* FTable;
};

TEST_F(SelectionGrilleArticles, AReSortSelectsTheRowsOfTheSameArticles) {
  const uint32_t a = Ajouter(u"a", u"Caen", 1), b = Ajouter(u"b", u"Albi", 2),
                 c = Ajouter(u"c", u"Albi", 1), d = Ajouter(u"d", u"Brest", 3);
  FTable->RecalculerVisibles();
  FTable->Retrier();
  TVeskListe* grille = Grille();
  grille->SetLignesSelectionnees({1, 4});  // a, d
  FHote.Appels.clear();
  // Must be taken before the sort, while rows 1 and 4 still stand for a and d.
  const std::vector<uint32_t> articles = grille->SauverSelection();
  EXPECT_EQ(articles, (std::vector<uint32_t>{a, d}));
  FTable->SetSensTris(1, -1);
  // Sorts by town, then by amount in descending order: b and c share Albi, and b with 2 comes
  // before c with 1.
  FTable->SetColonnesTris(1, 2);  // b, c, d, a
  ASSERT_EQ(FTable->Affiches(), (std::vector<uint32_t>{b, c, d, a}));
  grille->RestaurerSelection(articles);
  // d is now third and a fourth, so rows 1 and 4 become 3 and 4.
  EXPECT_EQ(grille->GetLignesSelectionnees(), (std::vector<uint32_t>{3, 4}));
  EXPECT_TRUE(FHote.Appels.empty());  // the same articles
  // An article without a row is simply not selected; the host hears of it once.
  FTable->SupprimerArticle(d);
  FTable->Retrier();
  grille->RestaurerSelection(articles);
  // Without d the order is b, c, a, which puts a in row 3.
  EXPECT_EQ(grille->GetLignesSelectionnees(), (std::vector<uint32_t>{3}));
  EXPECT_EQ(FHote.Appels, (std::vector<std::string>{"selection"}));
  grille->LibererInterfaceur();
}

TEST_F(SelectionGrilleArticles, SelectedCellsMoveWithTheirArticles) {
  const uint32_t a = Ajouter(u"a", u"Caen", 1), b = Ajouter(u"b", u"Albi", 2);
  FTable->RecalculerVisibles();
  FTable->Retrier();
  TVeskListe* grille = Grille();
  grille->SetOptions(ModeCellules(grille->GetOptions(), true));
  grille->SelectionnerParClic({2, 1}, 0);  // a
  const std::vector<uint32_t> articles = grille->SauverSelection();
  EXPECT_EQ(articles, (std::vector<uint32_t>{a}));
  FTable->SetColonnesTris(1, -1);  // b, a
  ASSERT_EQ(FTable->Affiches(), (std::vector<uint32_t>{b, a}));
  FHote.Appels.clear();
  grille->RestaurerSelection(articles);
  // The saved list holds article numbers without columns; the cell keeps its column 2 and follows
  // a from row 1 to row 2.
  EXPECT_EQ(Texte(grille->GetCellulesSelectionnees()), "(2,2)");
  EXPECT_TRUE(FHote.Appels.empty());
  grille->LibererInterfaceur();
}

}  // namespace
