/*
 * Checks a control that draws into a bitmap and answers paint messages by copying it. TTamponEssai
 * counts its drawings, and the fixture counts OnEndUpdate calls, so the tests can tell a real
 * drawing from a copy. Nothing is drawn until the control is ready, through a first paint
 * (Montrer) or AssurerPret. Nested updates and quick resizes are each merged into one drawing, and
 * hosted buttons get the mouse messages sent to the control.
 */
#include "CommunProduits/Affichage/Controles/DoubleTampon.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Controles/ControlesPicto.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

// Counts its drawings; a button placed by each drawing.
class TTamponEssai final : public TKzDoubleBufferedCtrl {
 public:
  KZ_CLASSE(TTamponEssai, TKzDoubleBufferedCtrl)
  using TKzDoubleBufferedCtrl::TKzDoubleBufferedCtrl;

  int Dessins = 0;
  // Starts as true, so a false value can only come from a drawing that found the button hidden.
  bool BoutonVisibleAuDessin = true;
  TDrawButton* Bouton = nullptr;

 protected:
  void Dessiner(int32_t AWidth, int32_t AHeight) override {
    ++Dessins;
    GetCanvasDessin()->GetBrush()->SetColor(clYellow);
    GetCanvasDessin()->FillRect({0, 0, AWidth / 2, AHeight});
    if (!Bouton) return;
    // Read before the button is shown again, to record the state in which the base class handed it
    // over.
    BoutonVisibleAuDessin = Bouton->GetVisible();
    Bouton->SetVisible(true);
    Bouton->SetBoundsRect({120, 10, 150, 30});
  }
};

class DoubleTampon : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  // The form isn't shown here, so tests can act on the control before its first paint.
  DoubleTampon() {
    FFiche = CreerComposant<TForm>(Application());
    FFiche->SetBounds(20, 20, 300, 200);
    FTampon = CreerComposant<TTamponEssai>(FFiche);
    FTampon->SetParent(FFiche);
    FTampon->SetBounds(0, 0, 200, 100);
    FTampon->OnEndUpdate = [this] { ++FinsMiseAJour; };
  }
  void Montrer() {
    FFiche->Show();
    for (int i = 0; i < 10; ++i) Application()->ProcessMessages();
  }

  TForm* FFiche = nullptr;
  TTamponEssai* FTampon = nullptr;
  int FinsMiseAJour = 0;
};

TEST_F(DoubleTampon, NeverPaintedItIgnoresInvalidateAndRepaintUntilReady) {
  // Both calls are dropped, not kept for later: after AssurerPret, the single Repaint makes the
  // count 1.
  FTampon->Invalidate();
  FTampon->Repaint();
  EXPECT_EQ(FTampon->Dessins, 0);
  EXPECT_FALSE(FTampon->GetPret());
  FTampon->AssurerPret();
  FTampon->Repaint();
  EXPECT_EQ(FTampon->Dessins, 1);
  EXPECT_EQ(FTampon->GetBuffer().GetCanvas()->GetPixel(10, 10), clYellow);
}

TEST_F(DoubleTampon, TheFirstPaintMakesItReadyAndCallsOnEndUpdateOnce) {
  Montrer();
  EXPECT_TRUE(FTampon->GetPret());
  EXPECT_EQ(FTampon->Dessins, 1);
  EXPECT_EQ(FinsMiseAJour, 1);
  // Painting again and erasing only copy the buffer.
  TBitmap ecran;
  ecran.SetSize(200, 100);
  // The message carries the target's device handle, so the copy lands in a bitmap and not on the
  // form.
  FTampon->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(ecran.GetCanvas()->GetHandle()));
  FTampon->Perform(WM_PAINT, reinterpret_cast<WPARAM>(ecran.GetCanvas()->GetHandle()));
  EXPECT_EQ(FTampon->Dessins, 1);
  EXPECT_EQ(FinsMiseAJour, 1);
}

TEST_F(DoubleTampon, NestedUpdatesRepaintOnceAtTheLastEnd) {
  Montrer();
  const int avant = FTampon->Dessins;
  FinsMiseAJour = 0;
  for (int i = 0; i < 3; ++i) FTampon->BeginUpdate();
  FTampon->Invalidate();
  FTampon->Repaint();
  for (int i = 0; i < 3; ++i) FTampon->EndUpdate();
  EXPECT_EQ(FinsMiseAJour, 1);
  EXPECT_EQ(FTampon->Dessins, avant + 1);
  // One EndUpdate too many is ignored: no event and no drawing.
  FTampon->EndUpdate();
  EXPECT_EQ(FinsMiseAJour, 1);
  EXPECT_EQ(FTampon->Dessins, avant + 1);
}

TEST_F(DoubleTampon, ResizesWithinTheDelayRedrawTheBufferOnceAfterTheLast) {
  Montrer();
  const int avant = FTampon->Dessins;
  for (const int32_t largeur : {210, 220, 230}) {
    FTampon->SetBounds(0, 0, largeur, 100);
    // Each resize restarts the delay: 60 passes after every one without a drawing, 180 in all. The
    // 50 more below make 110 since the last, and the buffer is redrawn once, at width 230.
    Attendre(60);
  }
  EXPECT_EQ(FTampon->Dessins, avant);
  Attendre(50);
  for (int i = 0; i < 10; ++i) Application()->ProcessMessages();
  EXPECT_EQ(FTampon->Dessins, avant + 1);
  EXPECT_EQ(FTampon->GetBuffer().GetWidth(), 230);
}

TEST_F(DoubleTampon, AZeroSizeControlHasAOnePixelBuffer) {
  FTampon->SetBounds(0, 0, 0, 0);
  FTampon->AssurerPret();
  FTampon->Repaint();
  // The buffer never goes below one pixel a side, so there is still a bitmap to draw into.
  EXPECT_EQ(FTampon->GetBuffer().GetWidth(), 1);
  EXPECT_EQ(FTampon->GetBuffer().GetHeight(), 1);
}

TEST_F(DoubleTampon, HostedControlsAreHiddenBeforeEachDrawingAndFedWithTheMouse) {
  auto bouton = CreerPossede<TDrawButton>(FTampon, FTampon->GetBuffer().GetCanvas(),
                                         FTampon->GetBuffer().GetCanvas(), false, crHandPoint);
  bouton->SetPicto(C_icon_ok, 20, 0);
  // The plain pointer is taken before ownership moves to the control below, after which the local
  // no longer holds the button.
  FTampon->Bouton = bouton.get();
  int clics = 0;
  struct TCompteur {
    int& Clics;
    void Compter(TObject*) { ++Clics; }
  } compteur{clics};
  bouton->SetOnClick(TNotifyEvent(&compteur, &TCompteur::Compter));
  FTampon->AjouterControle(std::move(bouton));
  Montrer();
  FTampon->Repaint();
  EXPECT_FALSE(FTampon->BoutonVisibleAuDessin);
  EXPECT_TRUE(FTampon->Bouton->GetVisible());

  // 130, 20 lies inside the bounds that Dessiner gives the button, 120 to 150 by 10 to 30, so a
  // drawing has to come first.
  FTampon->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(130, 20));
  EXPECT_EQ(FTampon->GetControleSurvol(), FTampon->Bouton);
  EXPECT_EQ(FTampon->Cursor, crHandPoint);
  FTampon->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(130, 20));
  EXPECT_EQ(FTampon->GetControleEnfonce(), FTampon->Bouton);
  FTampon->Perform(WM_LBUTTONUP, 0, MAKELPARAM(130, 20));
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(FTampon->GetControleEnfonce(), nullptr);
  // Over the bare surface the cursor goes back to the default, though the pointer is still inside
  // the control.
  FTampon->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(10, 20));
  EXPECT_EQ(FTampon->Cursor, crDefault);
  FTampon->Perform(CM_MOUSELEAVE);
  EXPECT_EQ(FTampon->GetControleSurvol(), nullptr);
}

}  // namespace
