/*
 * Checks how a scroll box divides its bounds between its edge, its vertical bar and its client
 * area. The fixture shows a form at 96 dpi, and Boite fills a box on it with one child whose size
 * decides the scroll range. The tests then change the edge, the contents or the screen under the
 * form, and compare the client size with the sum worked out by hand.
 */
#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BoiteDefilement.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

// A shown form on the 96 dpi screen.
class BoiteDefilementTest : public TBoucleFichesEssai {
 protected:
  BoiteDefilementTest() {
    FFiche = CreerComposant<TForm>(Application());
    FFiche->SetBounds(50, 50, 300, 200);
    FFiche->Show();
  }
  // A 200 x 100 scroll box whose contents are AContenu.
  TScrollBox* Boite(TSize AContenu) {
    auto* boite = CreerComposant<TScrollBox>(FFiche);
    boite->SetParent(FFiche);
    boite->SetBounds(0, 0, 200, 100);
    // This child is the box's control 0, which a test later resizes to make the bar go away.
    auto* contenu = CreerComposant<TWinControl>(FFiche);
    contenu->SetParent(boite);
    contenu->SetBounds(0, 0, AContenu.cx, AContenu.cy);
    return boite;
  }

  TForm* FFiche = nullptr;
};

TEST_F(BoiteDefilementTest, TheEdgeSurroundsTheBarsAndTheClientArea) {
  TScrollBox* boite = Boite({150, 300});
  EXPECT_TRUE(boite->GetAutoScroll());
  EXPECT_EQ(boite->GetBorderStyle(), bsSingle);
  EXPECT_EQ(boite->GetVertScrollBar()->GetRange(), 300);
  EXPECT_TRUE(boite->GetVertScrollBar()->IsScrollBarVisible());
  // The width is 200 - 4 - 17 = 179. The contents are only 150 wide, so no horizontal bar appears
  // and the height loses just the edge: 96.
  EXPECT_EQ(boite->GetClientWidth(), 200 - 2 * 2 - 17);
  EXPECT_EQ(boite->GetClientHeight(), 100 - 2 * 2);
  EXPECT_EQ(boite->ClientToScreen({0, 0}).X - FFiche->ClientToScreen({0, 0}).X, 2);
  Application()->ProcessMessages();
  ASSERT_TRUE(EnregistrerCapturePng(
      *FFiche, DepuisUtf8((DossierCaptures() / "boite-defilement.png").string())));

  boite->SetBorderStyle(bsNone);
  EXPECT_EQ(boite->GetClientWidth(), 200 - 17);
  EXPECT_EQ(boite->GetClientHeight(), 100);
  // Contents of the client area's size need no bar once the edge is gone.
  boite->GetControls(0)->SetBounds(0, 0, 183, 100);
  // 183 is the client width with the bar still shown, so the contents already fit beside it;
  // without it the client takes the full 200.
  EXPECT_FALSE(boite->GetVertScrollBar()->IsScrollBarVisible());
  EXPECT_EQ(boite->GetClientWidth(), 200);
}

TEST_F(BoiteDefilementTest, ABoxMadeAfterItsFormMovedDrawsItsBarsAtTheFormsDpi) {
  FFiche->SetBounds(2000, 50, 300, 200);  // to the 144 dpi screen
  ASSERT_EQ(FFiche->GetCurrentPPI(), 144);
  TScrollBox* boite = Boite({150, 300});
  const int32_t bord = GetSystemMetricsForDpi(SM_CXEDGE, 144);
  const int32_t barre = GetSystemMetricsForDpi(SM_CXVSCROLL, 144);
  // If the bar were as wide at 144 dpi as at 96, the width check below could not tell the two
  // apart.
  ASSERT_GT(barre, 17);
  EXPECT_EQ(boite->GetClientWidth(), 200 - 2 * bord - barre);

  // Scaled with its form afterwards, once and only once.
  FFiche->SetBounds(50, 50, 300, 200);
  ASSERT_EQ(FFiche->GetCurrentPPI(), 96);
  // MulDiv rounds 200 * 96 / 144 to 133, which leaves 133 - 4 - 17 = 112; scaling the box twice
  // would give a smaller width.
  EXPECT_EQ(boite->GetClientWidth(), MulDiv(200, 96, 144) - 2 * 2 - 17);
}

}  // namespace
