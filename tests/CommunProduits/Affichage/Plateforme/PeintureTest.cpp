#include "CommunProduits/Affichage/Plateforme/Peinture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BouclePrincipaleQt.h"
#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

using Journal = std::vector<std::string>;

std::string Texte(const TRect& ARect) {
  return std::to_string(ARect.Left) + "," + std::to_string(ARect.Top) + "," +
         std::to_string(ARect.Right) + "," + std::to_string(ARect.Bottom);
}

// Journals its erasing and painting with their clip, its own and its windowless children's.
class TControleJournal final : public TCustomControl {
 public:
  KZ_CLASSE(TControleJournal, TCustomControl)
  using TCustomControl::TCustomControl;

  Journal* Traces = nullptr;

 protected:
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_ERASEBKGND)
      Traces->push_back("erase " + Texte(reinterpret_cast<HDC>(AMessage.WParam)->GetClipRect()));
    TCustomControl::WndProc(AMessage);
  }
  void Paint() override { Traces->push_back("paint " + Texte(GetCanvas()->GetClipRect())); }
};

class TGraphiqueJournal final : public TGraphicControl {
 public:
  KZ_CLASSE(TGraphiqueJournal, TGraphicControl)
  using TGraphicControl::TGraphicControl;

  Journal* Traces = nullptr;

 protected:
  void Paint() override {
    Traces->push_back(EnUtf8(GetName()) + " " + Texte(GetCanvas()->GetClipRect()));
  }
};

// A shown form on a loop of its own, holding the control under test at (10, 10).
class PeintureTest : public ::testing::Test {
 protected:
  PeintureTest() {
    std::unique_ptr<ISourcesBouclePrincipale> sources;
    EXPECT_EQ(CreerSourcesBouclePrincipale(sources), 0u);
    FBoucle = Application()->CreerBouclePrincipale(std::move(sources));
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(0, 0, 200, 120);
    FFiche->Show();
  }
  ~PeintureTest() override { Detruire(FFiche); }

  template <class T>
  T* Placer(const TRect& ABounds) {
    T* controle = CreerComposant<T>(FFiche);
    controle->SetBoundsRect(ABounds);
    controle->SetParent(FFiche);
    return controle;
  }
  void Tourner() {
    for (int i = 0; i < 20; ++i) Application()->ProcessMessages();
  }
  TColor Pixel(TWinControl& AControle, TPoint APoint) {
    HDC dc = GetDC(AControle.GetHandle());
    const TColor couleur = dc->GetPixel(APoint.X, APoint.Y);
    ReleaseDC(AControle.GetHandle(), dc);
    return couleur;
  }

  std::unique_ptr<TBouclePrincipaleQt> FBoucle;
  TForm* FFiche = nullptr;
  Journal FTraces;
};

TEST_F(PeintureTest, InvalidatingAnAreaErasesThenPaintsItAloneThenTheWindowlessChildrenInZOrder) {
  auto* controle = Placer<TControleJournal>(Bounds(10, 10, 100, 80));
  controle->Traces = &FTraces;
  for (const char* nom : {"A", "B"}) {
    auto* enfant = CreerComposant<TGraphiqueJournal>(FFiche);
    enfant->SetName(DepuisUtf8(nom));
    enfant->Traces = &FTraces;
    enfant->SetBounds(nom[0] == 'A' ? 0 : 20, nom[0] == 'A' ? 0 : 20, 30, 30);
    enfant->SetParent(controle);
  }
  Tourner();
  EXPECT_EQ(FTraces, (Journal{"erase 0,0,100,80", "paint 0,0,100,80", "A 0,0,30,30", "B 0,0,30,30"}))
      << "the first painting covers the whole window";

  FTraces.clear();
  const TRect zone = Bounds(15, 15, 10, 10);
  InvalidateRect(controle->GetHandle(), &zone, true);
  TRect attente;
  EXPECT_TRUE(GetUpdateRect(controle->GetHandle(), &attente, false));
  EXPECT_EQ(attente, zone);
  Tourner();
  EXPECT_EQ(FTraces, (Journal{"erase 15,15,25,25", "paint 15,15,25,25", "A 15,15,25,25",
                              "B 0,0,5,5"}));
  EXPECT_FALSE(GetUpdateRect(controle->GetHandle(), &attente, false));

  FTraces.clear();
  controle->GetControls(1)->SendToBack();
  controle->Update();
  EXPECT_EQ(FTraces, (Journal{"erase 20,20,50,50", "paint 20,20,50,50", "B 0,0,30,30",
                              "A 20,20,30,30"}))
      << "Update paints before returning; the child sent back is painted first";

  FTraces.clear();
  controle->ControlStyle |= csOpaque;
  controle->Invalidate();
  const TRect cote = Bounds(60, 0, 40, 80);
  ValidateRect(controle->GetHandle(), &cote);
  Tourner();
  EXPECT_EQ(FTraces, (Journal{"paint 0,0,60,80", "B 0,0,30,30", "A 0,0,30,30"}))
      << "an opaque control is not erased; the validated part is not painted";
}

TEST_F(PeintureTest, WhatAWindowCanvasDrawsOutsidePaintingStaysUntilThatAreaIsPaintedAgain) {
  auto* controle = Placer<TControleJournal>(Bounds(10, 10, 100, 80));
  controle->Traces = &FTraces;
  controle->SetColor(clWhite);
  Tourner();
  HDC dc = GetDC(controle->GetHandle());
  dc->GetPen()->SetColor(clRed);
  dc->MoveTo(0, 50);
  dc->LineTo(100, 50);
  ReleaseDC(controle->GetHandle(), dc);
  const TRect ailleurs = Bounds(0, 0, 10, 10);
  InvalidateRect(controle->GetHandle(), &ailleurs, true);
  Tourner();
  EXPECT_EQ(Pixel(*controle, {5, 50}), clRed);
  const TRect ligne = Bounds(0, 45, 10, 10);
  InvalidateRect(controle->GetHandle(), &ligne, true);
  controle->Update();
  EXPECT_EQ(Pixel(*controle, {5, 50}), clWhite);
  EXPECT_EQ(Pixel(*controle, {50, 50}), clRed);
}

TEST_F(PeintureTest, ChildrenInvisibleOrUnderSetRedrawOffAreNotPaintedUntilTheyMayBe) {
  auto* controle = Placer<TControleJournal>(Bounds(10, 10, 100, 80));
  controle->Traces = &FTraces;
  controle->Hide();
  Tourner();
  EXPECT_TRUE(FTraces.empty());
  controle->Show();
  controle->Perform(WM_SETREDRAW, 0);
  Tourner();
  EXPECT_TRUE(FTraces.empty());
  controle->Perform(WM_SETREDRAW, 1);
  Tourner();
  EXPECT_EQ(FTraces, (Journal{"erase 0,0,100,80", "paint 0,0,100,80"}));
}

TColor CouleurImage(int AImage) { return static_cast<TColor>(0x000040 + AImage * 8); }

// Paints the last frame the worker finished, as a control showing a worker's progress does.
class TControleImages final : public TCustomControl {
 public:
  KZ_CLASSE(TControleImages, TCustomControl)
  using TCustomControl::TCustomControl;

  std::atomic<int> Derniere{0};

 protected:
  void Paint() override {
    GetCanvas()->GetBrush()->SetColor(CouleurImage(Derniere));
    GetCanvas()->FillRect(GetClientRect());
  }
};

// A worker draws numbered frames through window canvases while the main thread repaints the
// control: each frame is two fills and its number, so that a painting between them would tear it.
TEST_F(PeintureTest, AWorkersFramesReachTheWindowWholeWhileTheMainThreadRepaints) {
  auto* controle = Placer<TControleImages>(Bounds(10, 10, 120, 60));
  controle->ControlStyle |= csOpaque;
  Tourner();
  const HWND fenetre = controle->GetHandle();
  std::atomic<bool> fini{false};
  std::thread travailleur([&] {
    for (int image = 1; image <= 20; ++image) {
      HDC dc = GetDC(fenetre);
      dc->GetBrush()->SetColor(CouleurImage(image));
      dc->FillRect(Bounds(0, 0, 120, 30));
      std::this_thread::yield();
      dc->FillRect(Bounds(0, 30, 120, 30));
      dc->GetFont()->SetColor(clWhite);
      dc->TextOut(4, 4, DepuisUtf8(std::to_string(image)));
      ReleaseDC(fenetre, dc);
      controle->Derniere = image;
    }
    fini = true;
  });
  while (!fini) {
    controle->Repaint();
    Application()->ProcessMessages();
  }
  travailleur.join();
  Tourner();
  const std::filesystem::path png = DossierCaptures() / "peinture-images-travailleur.png";
  ASSERT_TRUE(EnregistrerFenetrePng(*controle, DepuisUtf8(png.string())));
  const QImage image(QString::fromStdString(png.string()));
  // Frame 20's colour is 0x0000E0 (0x00BBGGRR), Qt's 0xE00000.
  int autres = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 40; x < 120; ++x) autres += (image.pixel(x, y) & 0xFFFFFF) != 0xE00000u;
  EXPECT_EQ(autres, 0) << "both halves are frame 20's";
}

}  // namespace
