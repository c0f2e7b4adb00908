/*
 * Drives AnimateWindow on a small form, first with no compositing declared, where showing and
 * hiding take effect at once, then with it, where the call fades the window and runs the message
 * loop meanwhile. The fixture creates the form for each test and withdraws the compositing flag
 * when it goes.
 */
#include "CommunProduits/Affichage/Plateforme/Animation.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

class Animation : public TBoucleFichesEssai {
 protected:
  Animation() {
    FFiche = CreerComposant<TForm>(Application());
    FFiche->SetBounds(20, 20, 100, 80);
  }
  ~Animation() override {
    // The fade test hands over the address of a local that no longer exists here, so the pointer
    // is replaced before messages run again.
    DefinirCompositionFenetres(nullptr);
    // The program's deactivation after the hidden form is decided at the loop's next turn: here,
    // not in the next test.
    Application()->ProcessMessages();
  }
  TForm* FFiche = nullptr;
};

TEST_F(Animation, WithoutCompositingTheWindowShowsAndHidesAtOnce) {
  const HWND fenetre = FFiche->GetHandle();
  EXPECT_FALSE(AnimateWindow(fenetre, 200, AW_BLEND | AW_HIDE)) << "already hidden";
  EXPECT_TRUE(AnimateWindow(fenetre, 200, AW_BLEND));
  EXPECT_TRUE(FFiche->GetVisible());
  EXPECT_FALSE(AnimateWindow(fenetre, 200, AW_BLEND)) << "already shown";
  EXPECT_TRUE(AnimateWindow(fenetre, 200, AW_BLEND | AW_HIDE));
  EXPECT_FALSE(FFiche->GetVisible());
  auto* enfant = CreerComposant<TWinControl>(FFiche);
  enfant->SetParent(FFiche);
  EXPECT_FALSE(AnimateWindow(enfant->GetHandle(), 200, AW_BLEND)) << "not top-level";
}

TEST_F(Animation, ABlendRunsTheLoopUntilTheFadeIsDoneAndLeavesTheWindowOpaque) {
  const bool compose = true;
  DefinirCompositionFenetres(&compose);
  const HWND fenetre = FFiche->GetHandle();
  // A form released before the fade goes during it: the loop runs.
  auto* autre = CreerComposant<TForm>(Application());
  autre->Release();
  // Counted after Release yet still including that form, because a release is only queued; the
  // fall by one therefore shows that the animation itself ran the queue.
  const int32_t fiches = Screen()->GetFormCount();
  EXPECT_TRUE(AnimateWindow(fenetre, 45, AW_BLEND | AW_ACTIVATE));
  EXPECT_EQ(Screen()->GetFormCount(), fiches - 1);
  EXPECT_TRUE(FFiche->GetVisible());
  EXPECT_EQ(FFiche->Hote()->windowOpacity(), 1.0);
  EXPECT_TRUE(AnimateWindow(fenetre, 45, AW_BLEND | AW_HIDE));
  EXPECT_FALSE(FFiche->GetVisible());
  EXPECT_EQ(FFiche->Hote()->windowOpacity(), 1.0) << "the next showing starts opaque";
}

}  // namespace
