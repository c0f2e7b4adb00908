/*
 * Checks a control that draws into a bitmap of its own and copies it to the screen until that
 * bitmap is invalidated. The handler set by the fixture adds an entry to Contextes at each real
 * drawing, so the size of that list tells a redraw from a copy. The first entry dates from the
 * constructor, which shows the form and runs the messages, and each test counts on from there.
 */
#include "CommunProduits/Affichage/Dessin/ZoneDessin.h"

#include <gtest/gtest.h>

#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

// Records, at each drawing, the contexts and the bitmap's pixel at a point of the new strip.
class TZoneEnregistree final : public TKzCustomDrawingZone {
 public:
  KZ_CLASSE(TZoneEnregistree, TKzCustomDrawingZone)
  using TKzCustomDrawingZone::TKzCustomDrawingZone;
  void Dessiner() override {
    // The inherited drawing must come first, as the pixel is read from the bitmap it fills.
    TKzCustomDrawingZone::Dessiner();
    Pixels.push_back(GetTampon()->GetCanvas()->GetPixel(GetWidth() - 1, GetHeight() - 1));
  }
  std::vector<TColor> Pixels;
};

class ZoneDessin : public TBoucleFichesEssai {
 protected:
  ZoneDessin() {
    FFiche = CreerComposant<TForm>(Application());
    FFiche->SetBounds(20, 20, 600, 400);
    FPanneau = CreerComposant<TWinControl>(FFiche);
    FPanneau->SetParent(FFiche);
    FPanneau->SetBounds(300, 200, 200, 100);
    FZone = CreerComposant<TKzDrawingZone>(FFiche);
    FZone->SetParent(FPanneau);
    FZone->SetBounds(10, 10, 60, 30);
    FZone->SetColor(clYellow);
    FZone->OnCustomDraw = [this](TKzDrawingZone*, TCanvas& ACanvas, TDrawContexts AContextes) {
      Contextes.push_back(AContextes);
      // A red corner shows that the handler's drawing reached the bitmap; the rest keeps the
      // zone's own colour.
      ACanvas.GetBrush()->SetColor(clRed);
      ACanvas.FillRect({0, 0, 5, 5});
    };
    FFiche->Show();
    Tourner();
  }
  void Tourner() {
    // Several passes, because handling one message can post others.
    for (int i = 0; i < 20; ++i) Application()->ProcessMessages();
  }
  TForm* FFiche = nullptr;
  TWinControl* FPanneau = nullptr;
  TKzDrawingZone* FZone = nullptr;
  std::vector<TDrawContexts> Contextes;
};

TEST_F(ZoneDessin, PaintsOnceThenCopiesItsBitmap) {
  ASSERT_EQ(Contextes.size(), 1u);
  EXPECT_TRUE(FZone->GetDejaPeint());
  EXPECT_EQ(FZone->GetTampon()->GetWidth(), 60);
  EXPECT_EQ(FZone->GetTampon()->GetCanvas()->GetPixel(2, 2), clRed);
  EXPECT_EQ(FZone->GetTampon()->GetCanvas()->GetPixel(30, 20), clYellow);
  FZone->Repaint();
  FFiche->Repaint();
  Tourner();
  EXPECT_EQ(Contextes.size(), 1u) << "a buffer copy";

  // Inside a panel away from the form's origin, an invalidated buffer repaints at once.
  FZone->InvaliderTampon();
  EXPECT_EQ(Contextes.size(), 2u);
  FZone->SetColor(clLime);
  // Changing the colour only marks the bitmap as out of date; the drawing waits for the next
  // paint.
  EXPECT_FALSE(FZone->GetTamponValide());
  FZone->Repaint();
  EXPECT_EQ(Contextes.size(), 3u);
  EXPECT_EQ(FZone->GetTampon()->GetCanvas()->GetPixel(30, 20), clLime);
}

TEST_F(ZoneDessin, GrowingFillsTheNewStripsFirst) {
  auto* zone = CreerComposant<TZoneEnregistree>(FFiche);
  zone->SetParent(FFiche);
  zone->SetColor(clAqua);
  zone->SetBounds(0, 0, 20, 10);
  Tourner();
  zone->SetBounds(0, 0, 40, 30);
  // No messages are run after the resize: the drawings must have happened inside SetBounds. The
  // point read is then (39, 29), outside the old 20 x 10 bitmap both ways.
  ASSERT_GE(zone->Pixels.size(), 2u);
  EXPECT_EQ(zone->Pixels.back(), clAqua) << "the corner of both new strips";
  EXPECT_EQ(zone->GetTampon()->GetWidth(), 40);
  EXPECT_EQ(zone->GetTampon()->GetHeight(), 30);
  zone->SetBounds(0, 0, 10, 5);
  Tourner();
  EXPECT_EQ(zone->GetTampon()->GetWidth(), 10) << "shrinks to the control";
}

TEST_F(ZoneDessin, DragImageAndRollOver) {
  TDragImageList* images = FZone->GetDragImages();
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->GetCount(), 1);
  ASSERT_EQ(Contextes.size(), 3u);
  // Asking for the drag image draws twice: once with dcDrag for the image, then once without it,
  // so the bitmap ends up in its normal state.
  EXPECT_TRUE(Contextes[1].Contient(dcDrag));
  EXPECT_FALSE(Contextes[2].Contient(dcDrag));

  FZone->Perform(CM_MOUSEENTER);
  FZone->Perform(CM_MOUSELEAVE);
  EXPECT_EQ(Contextes.size(), 3u) << "no roll-over tracking";
  FZone->SuiviSurvol = true;
  FZone->Perform(CM_MOUSEENTER);
  ASSERT_EQ(Contextes.size(), 4u);
  EXPECT_TRUE(Contextes[3].Contient(dcRollOver));
  FZone->Perform(CM_MOUSELEAVE);
  ASSERT_EQ(Contextes.size(), 5u);
  EXPECT_FALSE(Contextes[4].Contient(dcRollOver));
}

TEST_F(ZoneDessin, HintAtThePointer) {
  FZone->SetHint(u"Fixe");
  THintInfo info;
  info.CursorPos = {12, 7};
  // Perform returns once the message is handled, so a pointer to a local structure is enough, and
  // the answers are read back from it.
  FZone->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.HintStr, u"Fixe");
  EXPECT_EQ(info.ReshowTimeout, 300);
  EXPECT_EQ(info.HideTimeout, 5000);

  FZone->OnHintZone = [](TObject*, int32_t AX, int32_t AY, String& AHint) {
    // Empties the hint to the right of 10, and elsewhere ends it with Y as one digit, which works
    // for 0 to 9.
    AHint = AX > 10 ? String() : u"À " + String(1, char16_t(u'0' + AY));
  };
  THintInfo vide;
  vide.CursorPos = {12, 7};
  FZone->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&vide));
  EXPECT_EQ(vide.HintStr, u"");
  // An empty hint also sets the display time to 0, where a hint with text gets 5000.
  EXPECT_EQ(vide.HideTimeout, 0);
  THintInfo zone;
  zone.CursorPos = {3, 7};
  FZone->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&zone));
  EXPECT_EQ(zone.HintStr, u"À 7");
  EXPECT_EQ(zone.HintColor, clWhite);
}

}  // namespace
