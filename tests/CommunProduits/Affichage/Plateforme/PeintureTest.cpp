/*
 * Checks when and where windows are painted, mostly by reading a journal. Test controls write down
 * each erasing and painting with its clip; a test then invalidates an area, lets the loop run
 * through Tourner or forces the painting with Update, and compares the journal with the exact
 * expected order. Other tests draw through a window canvas outside painting, once from a worker
 * thread, and look at the resulting pixels. The last one gives a control a strip in its non-client
 * area and follows its painting, hit tests and clicks.
 */
#include "CommunProduits/Affichage/Plateforme/Peinture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BouclePrincipaleQt.h"
#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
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
    // The message carries the canvas to erase in WParam. The clip is noted before the inherited
    // handler does the erasing.
    if (AMessage.Msg == WM_ERASEBKGND)
      Traces->push_back("erase " + Texte(reinterpret_cast<HDC>(AMessage.WParam)->GetClipRect()));
    TCustomControl::WndProc(AMessage);
  }
  void Paint() override { Traces->push_back("paint " + Texte(GetCanvas()->GetClipRect())); }
};

// A windowless child that notes its name and its clip in its own coordinates: a parent area of 15
// to 25 seen from a child placed at 20 becomes 0 to 5.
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
  // The form and the controls it owns go first, in the destructor's body, while the loop and the
  // journal they use still exist; members are destroyed only afterwards.
  ~PeintureTest() override { Detruire(FFiche); }

  // The form owns the control and frees it. A journalling control writes through Traces without
  // testing it, so the caller must set Traces before messages are processed.
  template <class T>
  T* Placer(const TRect& ABounds) {
    T* controle = CreerComposant<T>(FFiche);
    controle->SetBoundsRect(ABounds);
    controle->SetParent(FFiche);
    return controle;
  }
  void Tourner() {
    // Several passes, so that work queued while handling one pass is also done before the test
    // looks at the result.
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
    // A covers 0 to 30 and B covers 20 to 50, so they overlap from 20 to 30 and their order
    // matters.
    enfant->SetBounds(nom[0] == 'A' ? 0 : 20, nom[0] == 'A' ? 0 : 20, 30, 30);
    enfant->SetParent(controle);
  }
  Tourner();
  EXPECT_EQ(FTraces,
            (Journal{"erase 0,0,100,80", "paint 0,0,100,80", "A 0,0,30,30", "B 0,0,30,30"}))
      << "the first painting covers the whole window";

  FTraces.clear();
  // The area 15 to 25 is wholly inside A, but touches B only by its first five pixels on each
  // axis.
  const TRect zone = Bounds(15, 15, 10, 10);
  InvalidateRect(controle->GetHandle(), &zone, true);
  TRect attente;
  // Asks for the pending area without erasing it; once the painting is done the same call must
  // return false.
  EXPECT_TRUE(GetUpdateRect(controle->GetHandle(), &attente, false));
  EXPECT_EQ(attente, zone);
  Tourner();
  EXPECT_EQ(FTraces,
            (Journal{"erase 15,15,25,25", "paint 15,15,25,25", "A 15,15,25,25", "B 0,0,5,5"}));
  EXPECT_FALSE(GetUpdateRect(controle->GetHandle(), &attente, false));

  FTraces.clear();
  // Control 1 is B. Moving it dirties just its own bounds, 20 to 50, so A is repainted only where
  // the two overlap.
  controle->GetControls(1)->SendToBack();
  controle->Update();
  EXPECT_EQ(FTraces,
            (Journal{"erase 20,20,50,50", "paint 20,20,50,50", "B 0,0,30,30", "A 20,20,30,30"}))
      << "Update paints before returning; the child sent back is painted first";

  FTraces.clear();
  controle->ControlStyle |= csOpaque;
  controle->Invalidate();
  const TRect cote = Bounds(60, 0, 40, 80);
  // The whole window is pending, then the columns from 60 to 100 are taken out again, which leaves
  // 0 to 60 for the one painting.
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
  // A window canvas obtained outside any painting draws on what the window shows; the control
  // itself does not remember the line, so a repaint of that place erases it.
  HDC dc = GetDC(controle->GetHandle());
  dc->GetPen()->SetColor(clRed);
  dc->MoveTo(0, 50);
  dc->LineTo(100, 50);
  ReleaseDC(controle->GetHandle(), dc);
  // This area is far from the red line at row 50, so painting it must leave the line as it is.
  const TRect ailleurs = Bounds(0, 0, 10, 10);
  InvalidateRect(controle->GetHandle(), &ailleurs, true);
  Tourner();
  EXPECT_EQ(Pixel(*controle, {5, 50}), clRed);
  // Rows 45 to 55 are invalidated for the first ten columns only: the line disappears at x = 5 and
  // stays at x = 50.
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
  // Redraw is turned off before the loop runs, so the first painting after Show is held back.
  // Turning it on again must paint the whole window without any call to Invalidate.
  controle->Perform(WM_SETREDRAW, 0);
  Tourner();
  EXPECT_TRUE(FTraces.empty());
  controle->Perform(WM_SETREDRAW, 1);
  Tourner();
  EXPECT_EQ(FTraces, (Journal{"erase 0,0,100,80", "paint 0,0,100,80"}));
}

// Each frame has its own shade of red in the low byte: frame 20 is 0x40 + 160 = 0xE0. Beyond frame
// 23 the sum would spill into the green byte.
TColor CouleurImage(int AImage) { return static_cast<TColor>(0x000040 + AImage * 8); }

// Paints the frame the worker is at, as a control showing a worker's progress does.
class TControleImages final : public TCustomControl {
 public:
  KZ_CLASSE(TControleImages, TCustomControl)
  using TCustomControl::TCustomControl;

  // Written by the worker and read by Paint on the main thread, hence atomic.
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
  // The handle is read on the main thread before the worker starts; the worker then uses this copy
  // and does not call the control for it.
  const HWND fenetre = controle->GetHandle();
  std::atomic<bool> fini{false};
  std::thread travailleur([&] {
    for (int image = 1; image <= 20; ++image) {
      // Told first: a repaint between the copy to the screen and this would bring back the frame
      // before.
      controle->Derniere = image;
      // Everything from GetDC to ReleaseDC is one frame and must reach the window in one piece.
      // The yield between the two fills invites the main thread to repaint just there.
      HDC dc = GetDC(fenetre);
      dc->GetBrush()->SetColor(CouleurImage(image));
      dc->FillRect(Bounds(0, 0, 120, 30));
      std::this_thread::yield();
      dc->FillRect(Bounds(0, 30, 120, 30));
      dc->GetFont()->SetColor(clWhite);
      dc->TextOut(4, 4, DepuisUtf8(std::to_string(image)));
      ReleaseDC(fenetre, dc);
    }
    fini = true;
  });
  // The main thread keeps painting for as long as the worker draws; joining at once would leave
  // nothing to compete with the frames.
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
  // The number is written from x = 4, so the count starts at column 40, where just the two fills
  // show. The mask drops the alpha byte.
  for (int y = 0; y < 60; ++y)
    for (int x = 40; x < 120; ++x) autres += (image.pixel(x, y) & 0xFFFFFF) != 0xE00000u;
  EXPECT_EQ(autres, 0) << "both halves are frame 20's";
}

// An edit-like control: a border, a 16-pixel zone button in its non-client area, a white client
// area, and a hover band drawn through a window canvas when the pointer comes in.
class TEditZone final : public TCustomControl {
 public:
  KZ_CLASSE(TEditZone, TCustomControl)
  using TCustomControl::TCustomControl;

  // Width of the strip taken from the right of the client area. A new value has no effect on the
  // layout until the frame is calculated again.
  int32_t Zone = 16;
  Journal* Traces = nullptr;

 protected:
  void CreateParams(TCreateParams& AParams) override {
    TCustomControl::CreateParams(AParams);
    AParams.Style |= WS_BORDER;
  }
  void WndProc(TMessage& AMessage) override {
    // The inherited handler comes first: it takes the border off the rectangle and does its own
    // frame painting, and the cases below add to that result.
    TCustomControl::WndProc(AMessage);
    switch (AMessage.Msg) {
      case WM_NCCALCSIZE:
        // LParam points to the rectangle being calculated. For a window 120 wide the border leaves
        // 1 to 119, and the strip of 16 brings the right edge to 103.
        reinterpret_cast<TRect*>(AMessage.LParam)->Right -= Zone;
        break;
      case WM_NCPAINT: {
        // This canvas is used in window coordinates, not client ones: the strip runs from 103 to
        // 119, inside the one-pixel border.
        HDC dc = reinterpret_cast<HDC>(AMessage.WParam);
        const TRect zone{GetWidth() - 1 - Zone, 1, GetWidth() - 1, GetHeight() - 1};
        dc->GetBrush()->SetColor(clBtnFace);
        dc->FillRect(zone);
        dc->GetBrush()->SetColor(clBlack);
        dc->GetPen()->SetColor(clBlack);
        // Centre of the strip, here (111, 12); the arrow is a triangle pointing down, 8 pixels
        // wide and 4 high.
        const int32_t x = zone.Left + Zone / 2, y = zone.Top + zone.Height() / 2;
        const TPoint fleche[] = {{x - 4, y - 2}, {x + 4, y - 2}, {x, y + 2}};
        dc->Polygon(fleche);
        break;
      }
      case CM_MOUSEENTER: {
        HDC dc = GetDC(GetHandle());
        dc->GetBrush()->SetColor(clHighlight);
        dc->FillRect(Bounds(0, GetClientHeight() - 3, GetClientWidth(), 3));
        ReleaseDC(GetHandle(), dc);
        break;
      }
      case WM_NCLBUTTONDOWN:
        Traces->push_back("WM_NCLBUTTONDOWN " + std::to_string(AMessage.WParam));
        break;
      case WM_LBUTTONDOWN:
        Traces->push_back("WM_LBUTTONDOWN " + std::to_string(GET_X_LPARAM(AMessage.LParam)));
        break;
      default:
        break;
    }
  }
  void Paint() override {
    GetCanvas()->GetBrush()->SetColor(clWindow);
    GetCanvas()->FillRect(GetClientRect());
  }
};

TEST_F(PeintureTest, AZoneButtonInTheNonClientAreaIsPaintedThereAndTakesNonClientClicks) {
  auto* edit = Placer<TEditZone>(Bounds(10, 10, 120, 24));
  edit->Traces = &FTraces;
  Tourner();
  EXPECT_EQ(edit->RectangleClientFenetre(), (TRect{1, 1, 103, 23}));
  EXPECT_EQ(edit->GetClientRect(), (TRect{0, 0, 102, 22}));
  QWidget* hote = edit->Hote();
  // Sends the event straight to the host widget, with the point in its coordinates. A press
  // reports the left button as held, while a release names it as the cause but no longer as held.
  const auto souris = [hote](QEvent::Type AType, QPoint APoint) {
    QMouseEvent evenement(AType, QPointF(APoint), QPointF(hote->mapToGlobal(APoint)),
                          AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          AType == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(hote, &evenement);
  };
  // Brings the pointer in, so that the hover band is already drawn when the window is captured.
  souris(QEvent::MouseMove, {50, 10});
  Tourner();
  const std::filesystem::path png = DossierCaptures() / "peinture-edit-zone.png";
  ASSERT_TRUE(EnregistrerFenetrePng(*edit, DepuisUtf8(png.string())));
  EXPECT_EQ(ComparerImageReference(png, "edit-zone.png", 0), "");

  const struct {
    QPoint Point;
    LRESULT Zone;
  } points[] = {
      {{110, 10}, HTBORDER}, {{0, 10}, HTBORDER}, {{50, 10}, HTCLIENT}, {{130, 10}, HTNOWHERE}};
  // The hit test expects screen coordinates packed into LParam, hence the mapping. The strip
  // answers HTBORDER, just like the border itself.
  for (const auto& point : points)
    EXPECT_EQ(edit->Perform(WM_NCHITTEST, 0,
                            MAKELPARAM(hote->mapToGlobal(point.Point).x(),
                                       hote->mapToGlobal(point.Point).y())),
              point.Zone)
        << point.Point.x();
  for (const QPoint point : {QPoint(110, 10), QPoint(50, 10)}) {
    souris(QEvent::MouseButtonPress, point);
    souris(QEvent::MouseButtonRelease, point);
  }
  // 18 is HTBORDER, passed on as the place of the click. The second click is in client
  // coordinates: 50 less the one-pixel border is 49.
  EXPECT_EQ(FTraces, (Journal{"WM_NCLBUTTONDOWN 18", "WM_LBUTTONDOWN 49"}));

  edit->Zone = 30;
  EXPECT_EQ(edit->RectangleClientFenetre(), (TRect{1, 1, 103, 23})) << "until the frame changes";
  // The zeros are ignored because of the flags for no move, no size and no order; the frame flag
  // alone makes the client area be calculated again, and 119 - 30 gives 89.
  SetWindowPos(edit->GetHandle(), 0, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  EXPECT_EQ(edit->RectangleClientFenetre(), (TRect{1, 1, 89, 23}));
  EXPECT_EQ(edit->GetBoundsRect(), Bounds(10, 10, 120, 24));
}

}  // namespace
