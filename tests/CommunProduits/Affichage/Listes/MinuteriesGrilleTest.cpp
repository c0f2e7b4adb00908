// The grid's timers: the animated frames and when they wait, the scrolling of a drag in the host's
// margins, and the host callbacks they wait for.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Listes/CanevasCapture.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Glisser.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"

namespace {

// A host with drag margins whose modification handler steps the animation, or raises.
class THoteMinuteries final : public THoteListeEssai {
 public:
  // Set by the fixture once the grid exists, because the grid is created with its host;
  // DoModification uses it unchecked.
  TVeskListe* Grille = nullptr;
  bool Lever = false;
  // Phase seen from inside the handler; -1, which is no phase, until it has run.
  int32_t PhasePendant = -1;

  // Measured outwards from the scrolling area: 5 pixels past an edge falls in the margin, 25 does
  // not.
  TRect MargesDefilementGlisser() const override { return {20, 20, 20, 20}; }
  void DoModification() override {
    Grille->EtapeCadresAnimes();
    // Recorded before the exception, so the test can read it even when the handler raises.
    PhasePendant = Grille->GetPhaseCadres();
    if (Lever) throw std::runtime_error("refus");
  }
};

// Holds a grid of 20 columns of 100 and 100 rows of 20, large enough to scroll both ways.
class MinuteriesGrille : public TBoucleFichesEssai {
 protected:
  MinuteriesGrille() {
    FGrille = GrilleSurFiche(100, &FHote);
    FHote.Grille = FGrille;
    FGrille->SetColCount(20);
    FGrille->SetRowCount(100);
    FGrille->SetDefaultColWidth(100);
    FGrille->SetDefaultRowHeight(20);
    // Fills the boundaries that the drag test reads, without waiting for a paint.
    FGrille->CalcDrawInfo(FGrille->FDrawInfo);
  }

  THoteMinuteries FHote;
  TVeskListe* FGrille = nullptr;
};

TEST_F(MinuteriesGrille, FramesStepTheirPhaseAroundTwiceTheDash) {
  FGrille->SetCadresAnimes({{10, 10, 110, 50}, {130, 20, 170, 90}});
  TCanvas& canvas = *FGrille->GetCanvas();
  // The dash is half the height of a text in the grid's font, so the canvas must carry that font
  // before measuring.
  canvas.GetFont()->Assign(*FGrille->GetFont());
  const int32_t tiret = canvas.TextHeight(u"0") / 2;
  // Also ensures that the loop below runs, since front() and back() need a non-empty vector.
  ASSERT_GT(tiret, 1);
  EXPECT_EQ(FGrille->GetLongueurTiret(), tiret);

  std::vector<int32_t> phases;
  // One full cycle: with a dash of 7, 14 steps give 1, 2, up to 13, then 0.
  for (int32_t pas = 0; pas < 2 * tiret; ++pas) {
    // Goes through the timer message, so the routing of the timer's identifier is tested along
    // with the step.
    FGrille->Perform(WM_TIMER, TVeskListe::kMinuterieCadres);
    phases.push_back(FGrille->GetPhaseCadres());
  }
  EXPECT_EQ(phases.front(), 1);
  EXPECT_EQ(phases.back(), 0);

  // Nothing moves while the mouse sizes or painting goes to a capture.
  FGrille->SetRedimensionnement(2, 1, 150);
  FGrille->EtapeCadresAnimes();
  EXPECT_EQ(FGrille->GetPhaseCadres(), 0);
  // Ends the sizing, so that only the capture can hold the next step.
  FGrille->SetRedimensionnement(0, -1, 0);
  TBitmap bitmap;
  PreparerBitmap(bitmap, 10, 10, clWhite);
  TCanvasExportCSV capture(*bitmap.GetCanvas(), 4, 2, meCSV);
  FGrille->SetCanvasDessin(&capture);
  EXPECT_TRUE(FGrille->EstEnExport());
  FGrille->EtapeCadresAnimes();
  EXPECT_EQ(FGrille->GetPhaseCadres(), 0);
  // The capture canvas is local, so the grid must let go of it before the end of the test.
  FGrille->SetCanvasDessin(nullptr);
  EXPECT_FALSE(FGrille->EstEnExport());
}

TEST_F(MinuteriesGrille, FramesMatchTheirGoldenImageAtTwoPhases) {
  FGrille->SetCadresAnimes({{10, 10, 110, 50}, {130, 20, 170, 90}});
  for (const int32_t pas : {0, 3}) {
    // Steps add up over the passes: none before the first image, three before the second, hence
    // phases 0 and 3.
    for (int32_t i = 0; i < pas; ++i) FGrille->EtapeCadresAnimes();
    TBitmap bitmap;
    PreparerBitmap(bitmap, 180, 100, 0x808080);
    FGrille->DessinerCadresAnimes(*bitmap.GetCanvas());
    const std::string nom = "cadres-animes-" + std::to_string(pas) + ".png";
    EXPECT_EQ(ComparerImageReference(Capturer(bitmap, nom), nom, 0), "") << nom;
  }
  // An empty set stops them.
  FGrille->SetCadresAnimes({});
  EXPECT_TRUE(FGrille->GetCadresAnimes().empty());
}

TEST_F(MinuteriesGrille, ADragScrollsInTheMarginsOnly) {
  const TListQovDrawInfo& info = FGrille->FDrawInfo;
  // Halfway down the scrolling rows, away from the top and bottom margins, so only the column can
  // move.
  const int32_t milieuY = (info.FixedBoundaryY + info.ListBoundaryY) / 2;
  const int32_t droite = info.ListBoundaryX;
  // No drag: nothing.
  FGrille->DefilerVersSouris({droite + 5, milieuY});
  EXPECT_EQ(FGrille->GetTopLeft(), (TListCoord{1, 1}));

  TDragControlObject glisser(FGrille);
  FGrille->SetObjetGlisser(&glisser);
  struct TCas {
    TPoint Souris;
    TListCoord Attendu;
  };
  // The cases run in order on one grid, each starting where the last one ended: a case expected to
  // do nothing repeats the position before it, and a corner moves column and row together, from
  // {2, 1} to {3, 2}.
  const TCas cas[] = {
      {{droite + 5, milieuY}, {2, 1}},                               // right margin
      {{droite - 5, milieuY}, {2, 1}},                               // inside: nothing
      {{droite + 25, milieuY}, {2, 1}},                              // beyond the margin: nothing
      {{droite + 5, info.ListBoundaryY + 5}, {3, 2}},                // bottom-right corner
      {{info.FixedBoundaryX - 5, info.FixedBoundaryY - 5}, {2, 1}},  // top-left corner
      {{info.FixedBoundaryX - 5, milieuY}, {1, 1}},
      {{info.FixedBoundaryX - 5, milieuY}, {1, 1}},  // never left of the fixed columns
  };
  for (const TCas& c : cas) {
    FGrille->DefilerVersSouris(c.Souris);
    EXPECT_EQ(FGrille->GetTopLeft(), c.Attendu) << c.Souris.X << ", " << c.Souris.Y;
  }
  // Detached while the drag object, a local, still exists.
  FGrille->SetObjetGlisser(nullptr);
}

TEST_F(MinuteriesGrille, HostCallbacksHoldTheAnimationAndRepaintEvenWhenTheyRaise) {
  FGrille->SetCadresAnimes({{10, 10, 110, 50}});
  FGrille->DoModification();
  // The handler did step the animation, but the phase stayed at 0 because the grid was inside a
  // host callback.
  EXPECT_EQ(FHote.PhasePendant, 0);
  FGrille->EtapeCadresAnimes();
  EXPECT_EQ(FGrille->GetPhaseCadres(), 1);
  FHote.Lever = true;
  EXPECT_THROW(FGrille->DoModification(), std::runtime_error);
  EXPECT_EQ(FHote.PhasePendant, 1);
  FGrille->EtapeCadresAnimes();
  // Moving from 1 to 2 shows that the hold was released although the handler raised.
  EXPECT_EQ(FGrille->GetPhaseCadres(), 2);
  EXPECT_EQ(FGrille->DoCreation(), nullptr);
}

}  // namespace
