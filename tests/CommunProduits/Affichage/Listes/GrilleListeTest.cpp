/*
 * Checks the rules a list grid keeps on its counts, widths, heights, options and screen scale, and
 * what it applies when an update lock ends. Each test puts a new grid on a form, tied to the
 * fixture's host, then sets properties and reads them back. The lock test uses a subclass that
 * journals the virtual calls instead, since their order can't be read from the grid.
 */
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include <gtest/gtest.h>

#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"

namespace {

// Records what the release of the update lock applies, in order.
class TGrilleJournal final : public TVeskListe {
 public:
  using TVeskListe::TVeskListe;
  std::vector<std::string> Journal;

 protected:
  // The three overrides don't call the inherited methods, so a grid of this class shows when a
  // change would be applied, not its effect.
  void AppliquerLargeursColonnes() override { Journal.push_back("largeurs"); }
  void RowHeightsChanged() override { Journal.push_back("hauteurs"); }
  void AppliquerColonnes() override { Journal.push_back("colonnes"); }
};

class GrilleListe : public TBoucleFichesEssai {
 protected:
  TVeskListe* Grille() { return GrilleSurFiche(100, &FHote); }
  THoteListeEssai FHote;
};

TEST_F(GrilleListe, CountsClampTheirFixedPart) {
  TVeskListe* grille = Grille();
  EXPECT_EQ(grille->GetColCount(), 5);
  EXPECT_EQ(grille->GetFixedCols(), 1);
  EXPECT_EQ(grille->GetTopLeft(), (TListCoord{1, 1}));
  // Zero is accepted for columns and takes the fixed part down with it, while a negative count
  // gives 1.
  grille->SetColCount(0);
  EXPECT_EQ(grille->GetColCount(), 0);
  EXPECT_EQ(grille->GetFixedCols(), 0);
  grille->SetColCount(-3);
  EXPECT_EQ(grille->GetColCount(), 1);
  // Asking for more fixed columns than there are raises the count from 1 to 3; going back to two
  // columns leaves a single fixed one.
  grille->SetFixedCols(3);
  EXPECT_EQ(grille->GetColCount(), 3);
  grille->SetColCount(2);
  EXPECT_EQ(grille->GetFixedCols(), 1);
  grille->SetRowCount(0);
  EXPECT_EQ(grille->GetRowCount(), 1);
  EXPECT_EQ(grille->GetFixedRows(), 1);
}

TEST_F(GrilleListe, WidthsKeepTheirMinimumAndRaiseOutOfRange) {
  TVeskListe* grille = Grille();
  EXPECT_EQ(grille->GetColWidths(4), 64);
  // Index 5 is past the last of the five columns: reading it gives the default, writing it raises.
  EXPECT_EQ(grille->GetColWidths(5), 64);
  try {
    grille->SetColWidths(grille->GetColCount(), 30);
    ADD_FAILURE() << "no error";
  } catch (const EInvalidListOperation& e) {
    EXPECT_EQ(e.Message(), u"Indice de grille hors limites");
  }
  EXPECT_TRUE(grille->GetEtenduesColonnes().empty());
  EXPECT_THROW(grille->SetRowHeights(5, 10), EInvalidListOperation);

  grille->SetDefaultColWidth(2);
  EXPECT_EQ(grille->GetDefaultColWidth(), 5);
  grille->SetDefaultColWidth(64);
  grille->SetColWidths(1, 10);
  grille->SetColWidths(2, 30);
  grille->SetColWidths(3, 1);
  EXPECT_EQ(grille->GetColWidths(3), 5);
  // The new minimum lifts column 1 from 10 to 20 and leaves the 30 and the default 64 alone.
  grille->SetDefaultMinColWidth(20);
  EXPECT_EQ(grille->GetColWidths(1), 20);
  EXPECT_EQ(grille->GetColWidths(2), 30);
  EXPECT_EQ(grille->GetColWidths(0), 64);
  // A new default discards every column's own width.
  grille->SetDefaultColWidth(40);
  EXPECT_TRUE(grille->GetEtenduesColonnes().empty());
  EXPECT_EQ(grille->GetColWidths(2), 40);
}

TEST_F(GrilleListe, TheUpdateLockAppliesWidthsHeightsThenColumnsOnce) {
  auto* grille = GrilleSurFiche<TGrilleJournal>(100, &FHote);
  grille->Journal.clear();
  grille->DebutModifColonnes();
  grille->DebutModifColonnes();
  grille->SetRowHeights(2, 30);
  grille->SetColWidths(1, 80);
  grille->SetColWidths(2, 90);
  grille->SetDefaultRowHeight(25);
  grille->AjouterColonne(new TInfoColonne(u"A", 50, u""));
  EXPECT_TRUE(grille->Journal.empty());
  EXPECT_EQ(grille->GetColWidths(2), 90);
  // One end is enough after two starts, and the two width changes give a single entry; the second
  // end adds nothing.
  grille->FinModifColonnes();
  EXPECT_EQ(grille->Journal, (std::vector<std::string>{"largeurs", "hauteurs", "colonnes"}));
  grille->FinModifColonnes();
  EXPECT_EQ(grille->Journal.size(), 3u);
  grille->SetColWidths(1, 70);
  EXPECT_EQ(grille->Journal.back(), "largeurs");
}

TEST_F(GrilleListe, AHiddenRowIsSkippedAndTakesNoSpace) {
  TVeskListe* grille = Grille();
  grille->SetDefaultRowHeight(20);
  grille->SetRowCount(6);
  grille->SetRowHeights(2, 0);
  TListCoord cellule{1, 1};
  ASSERT_TRUE(grille->SelectionnerLigneSuivante(cellule));
  EXPECT_EQ(cellule.Y, 3);
  ASSERT_TRUE(grille->SelectionnerLignePrecedente(cellule));
  EXPECT_EQ(cellule.Y, 1);
  // Row 0 is the title, so nothing precedes row 1; row 5 is the last of the six.
  EXPECT_FALSE(grille->SelectionnerLignePrecedente(cellule));
  cellule.Y = 5;
  EXPECT_FALSE(grille->SelectionnerLigneSuivante(cellule));
  EXPECT_EQ(cellule.Y, 5);
  // Row 3 starts where row 2 would have: title 21, row 1 21.
  EXPECT_EQ(grille->CellRect(1, 3).Top, 42);
  // x 70 is past column 0, which is 64 wide; y 42 is the first pixel of row 3.
  EXPECT_EQ(grille->MouseCoord(70, 42), (TListCoord{1, 3}));
}

TEST_F(GrilleListe, RequestsFollowTheOptionsThenAskTheHost) {
  TVeskListe* grille = Grille();
  EXPECT_FALSE(grille->RequeteSuppression({1, 2}));
  grille->SetQovOptions({AvecSuppression, AvecCreation, SansSelection, AvecMultiSelec});
  EXPECT_FALSE(grille->GetQovOptions().Contient(AvecMultiSelec));
  EXPECT_TRUE(grille->RequeteSuppression({1, 2}));
  // The fixed column and the title row refuse a deletion, whereas a creation is accepted on row 0
  // and refused on row 1.
  EXPECT_FALSE(grille->RequeteSuppression({0, 2}));
  EXPECT_FALSE(grille->RequeteSuppression({1, 0}));
  EXPECT_TRUE(grille->RequeteCreation({2, 0}));
  EXPECT_FALSE(grille->RequeteCreation({2, 1}));
  EXPECT_FALSE(grille->PeutSelectionner({1, 2}, false));
}

TEST_F(GrilleListe, MovingToA144ScreenScalesSizesUnlessTheUserSizesThem) {
  TVeskListe* grille = Grille();
  grille->SetDefaultRowHeight(22);
  grille->SetColWidths(1, 100);
  grille->SetRowHeights(1, 30);
  // Left 2000 lies on the 144 dpi screen, so sizes grow by 1.5: 22 gives 33, 30 gives 45, 64 gives
  // 96.
  grille->GetParent()->SetBounds(2000, 100, 700, 500);
  ASSERT_TRUE(grille->EstMisALEchelle());
  EXPECT_EQ(grille->GetDefaultRowHeight(), 33);
  EXPECT_EQ(grille->GetRowHeights(1), 45);
  EXPECT_EQ(grille->GetMargeCellule(), 8);  // MulDiv rounds
  EXPECT_EQ(grille->GetColWidths(1), 150);
  EXPECT_EQ(grille->GetDefaultColWidth(), 96);

  TVeskListe* dimensionnee = Grille();
  // With both sizing options on, the sizes set below keep their values across the move.
  dimensionnee->SetOptions(dimensionnee->GetOptions() + TListOptions{goColSizing, goRowSizing});
  dimensionnee->SetColWidths(1, 100);
  dimensionnee->SetRowHeights(1, 30);
  dimensionnee->GetParent()->SetBounds(2000, 100, 700, 500);
  EXPECT_EQ(dimensionnee->GetColWidths(1), 100);
  EXPECT_EQ(dimensionnee->GetRowHeights(1), 30);
}

}  // namespace
