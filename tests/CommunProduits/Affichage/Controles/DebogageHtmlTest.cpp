/*
 * Checks how PlacerFenetreDebogage sizes a window, which depends on the form's class and on
 * whether the rectangle is empty.
 */
#include "CommunProduits/Affichage/Controles/DebogageHtml.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Controles/FicheBase.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

class DebogageHtml : public TBoucleFichesEssai {};

}  // namespace

TEST_F(DebogageHtml, DebugWindowsArePlacedAtTheirRectangle) {
  auto* kz = CreerComposant<TKzCustomForm>(Application(), CreateNew);
  kz->SetBounds(10, 10, 100, 100);
  // A TKzCustomForm takes the rectangle's size: 500 - 200 = 300 wide, 350 - 150 = 200 high. A
  // plain TForm given the same rectangle below becomes 800 by 600.
  PlacerFenetreDebogage(*kz, TRect{200, 150, 500, 350});
  EXPECT_EQ(kz->GetWidth(), 300);
  EXPECT_EQ(kz->GetHeight(), 200);

  auto* autre = CreerComposant<TForm>(Application(), CreateNew);
  autre->SetBounds(10, 20, 100, 100);
  PlacerFenetreDebogage(*autre, TRect{});
  EXPECT_EQ(autre->GetWidth(), 100) << "an empty rectangle changes nothing";
  PlacerFenetreDebogage(*autre, TRect{200, 150, 500, 350});
  EXPECT_EQ(autre->GetWidth(), 800);
  EXPECT_EQ(autre->GetHeight(), 600);
}
