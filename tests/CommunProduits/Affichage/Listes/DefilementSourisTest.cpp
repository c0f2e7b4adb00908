#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Listes/BarresDefilementListe.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"

namespace {

// A 600 x 400 grid of twenty 100-wide scrollable columns after a fixed one, and a skinned bar
// under it wired as the list's horizontal panel wires its own; the mouse drives the bar through
// its messages, the loop timers run on the test's clock.
class DefilementSouris : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  DefilementSouris() {
    FGrille = GrilleSurFiche(100, &FHote);
    FGrille->SetColCount(21);
    FGrille->SetRowCount(5);
    FGrille->SetDefaultColWidth(100);
    FGrille->SetDefaultRowHeight(20);
    FGrille->StockerAgencement();
    FBarre = CreerComposant<TKzScrollBar>(FGrille->GetOwner());
    FBarre->SetKind(sbHorizontal);
    FBarre->SetParent(FGrille->GetParent());
    FBarre->SetBounds(0, 400, 600, 18);
    FBarre->OnScroll = TScrollEvent(this, &DefilementSouris::Defilement);
    FBarre->OnBeginScroll = TNotifyEvent(this, &DefilementSouris::Debut);
    FBarre->OnEndScroll = TNotifyEvent(this, &DefilementSouris::Fin);
    Bornes();
  }
  void Bornes() {
    const TListQovDrawInfo& info = FGrille->FDrawInfo;
    BornesAscenseur(*FBarre, *FGrille, sbHorizontal, info, info.ListWidth - info.FixedBoundaryX);
  }
  void Defilement(TObject*, TScrollCode ACode, int32_t& APosition) {
    DefilerGrille(*FGrille, sbHorizontal, *FBarre, ACode, APosition);
    FGrille->StockerAgencement();
  }
  void Debut(TObject*) { FJournal.push_back("debut"); }
  void Fin(TObject*) {
    PositionnerAscenseur(*FBarre, *FGrille, sbHorizontal);
    FJournal.push_back("fin " + std::to_string(FGrille->GetLeftCol()));
  }
  void Souris(UINT AMessage, int32_t AX) {
    FBarre->Perform(AMessage, AMessage == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(AX, 9));
  }
  int32_t MilieuCurseur() {
    const TRect curseur = FBarre->RectangleCurseur();
    return (curseur.Left + curseur.Right) / 2;
  }

  THoteListeEssai FHote;
  TVeskListe* FGrille = nullptr;
  TKzScrollBar* FBarre = nullptr;
  std::vector<std::string> FJournal;
};

TEST_F(DefilementSouris, TheRangeIsTheColumnsExtentAndThePageTheVisibleWidth) {
  EXPECT_TRUE(FBarre->GetEnabled());
  EXPECT_EQ(FBarre->GetMax(), 20 * 101 - 1);
  EXPECT_EQ(FBarre->GetPageSize(), 499);
  // Everything fits: the bar is disabled and keeps its range.
  FGrille->SetColCount(4);
  FGrille->StockerAgencement();
  Bornes();
  EXPECT_FALSE(FBarre->GetEnabled());
  EXPECT_EQ(FBarre->GetMax(), 20 * 101 - 1);
}

TEST_F(DefilementSouris, ADraggedThumbPutsTheColumnUnderItFirstAndTheEndShowsTheLastColumns) {
  const int32_t depart = MilieuCurseur();
  Souris(WM_LBUTTONDOWN, depart);
  // Halfway along the track, in small steps as a hand moves.
  const int32_t milieu = FBarre->GetClientWidth() / 2;
  for (int32_t x = depart; x <= milieu; x += 20) Souris(WM_MOUSEMOVE, x);
  Souris(WM_MOUSEMOVE, milieu);
  const int32_t colonne = FGrille->GetLeftCol();
  EXPECT_GT(colonne, 5);
  EXPECT_LT(colonne, 14);
  // While it moves, the thumb sits at the start of the column shown first.
  EXPECT_EQ(FBarre->GetPosition(), (colonne - 1) * 101);
  Souris(WM_LBUTTONUP, milieu);
  EXPECT_EQ(FGrille->GetLeftCol(), colonne);
  EXPECT_EQ(FBarre->GetPosition(), (colonne - 1) * 101);
  EXPECT_EQ(FJournal, (std::vector<std::string>{"debut", "fin " + std::to_string(colonne)}));

  // Beyond the track's end: the last columns that fit, the thumb at its end.
  Souris(WM_LBUTTONDOWN, MilieuCurseur());
  Souris(WM_MOUSEMOVE, FBarre->GetClientWidth() + 50);
  Souris(WM_LBUTTONUP, FBarre->GetClientWidth() + 50);
  EXPECT_EQ(FGrille->GetLeftCol(), 17);
  EXPECT_EQ(FBarre->GetPosition(), FBarre->GetMax() - FBarre->GetPageSize() + 1);
  FGrille->StockerAgencement();
  EXPECT_EQ(FGrille->FDrawInfo.GetIndexCol(pcLeftCenter, vComplete), 20);
}

TEST_F(DefilementSouris, AHeldArrowStepsOneColumnEachRepeatUntilReleased) {
  const int32_t flecheDroite = FBarre->GetClientWidth() - 3;
  Souris(WM_LBUTTONDOWN, flecheDroite);
  EXPECT_EQ(FGrille->GetLeftCol(), 2);
  Attendre(399);
  EXPECT_EQ(FGrille->GetLeftCol(), 2);
  Attendre(1);
  EXPECT_EQ(FGrille->GetLeftCol(), 3);
  for (int i = 0; i < 3; ++i) Attendre(50);
  EXPECT_EQ(FGrille->GetLeftCol(), 6);
  EXPECT_EQ(FBarre->GetPosition(), 5 * 101);
  Souris(WM_LBUTTONUP, flecheDroite);
  Attendre(500);
  EXPECT_EQ(FGrille->GetLeftCol(), 6);
  EXPECT_EQ(FJournal, (std::vector<std::string>{"debut", "fin 6"}));

  // Held on the left arrow back to the first scrollable column, and no further.
  Souris(WM_LBUTTONDOWN, 3);
  Attendre(400);
  for (int i = 0; i < 10; ++i) Attendre(50);
  Souris(WM_LBUTTONUP, 3);
  EXPECT_EQ(FGrille->GetLeftCol(), 1);
  EXPECT_EQ(FBarre->GetPosition(), 0);
}

TEST_F(DefilementSouris, WhileACellIsEditedTheBarDoesNotMove) {
  FGrille->CommencerEditionCellule({2, 2});
  Souris(WM_LBUTTONDOWN, FBarre->GetClientWidth() - 3);
  Attendre(400);
  Souris(WM_LBUTTONUP, FBarre->GetClientWidth() - 3);
  Souris(WM_LBUTTONDOWN, MilieuCurseur());
  Souris(WM_MOUSEMOVE, 300);
  Souris(WM_LBUTTONUP, 300);
  EXPECT_EQ(FGrille->GetLeftCol(), 1);
  EXPECT_EQ(FBarre->GetPosition(), 0);
  FGrille->AnnulerEditionCellule();
  Souris(WM_LBUTTONDOWN, FBarre->GetClientWidth() - 3);
  Souris(WM_LBUTTONUP, FBarre->GetClientWidth() - 3);
  EXPECT_EQ(FGrille->GetLeftCol(), 2);
}

}  // namespace
