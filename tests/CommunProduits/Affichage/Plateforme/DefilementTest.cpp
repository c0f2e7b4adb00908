/*
 * Tests scrolling controls and forms: when bars appear, how scroll codes, mouse and wheel change
 * the position, and how the contents move with it. The Defilement fixture shows a form with a
 * TDefilant and one child, whose size decides the ranges. Input enters either as messages through
 * Perform or as Qt events sent to the host widget; TDefilant journals the scroll messages that
 * result before its base acts on them. Positions carry over from step to step within a test, so
 * the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

// A scrolling control that journals its scroll messages as "V code position".
class TDefilant final : public TScrollingWinControl {
 public:
  KZ_CLASSE(TDefilant, TScrollingWinControl)
  using TScrollingWinControl::TScrollingWinControl;
  std::vector<std::string> Journal;

 protected:
  // The low 16 bits of WParam hold the code and the bits above them the position, which is written
  // for the two thumb codes alone. Code 5 with position 150 on the vertical bar gives "V 5 150".
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_VSCROLL || AMessage.Msg == WM_HSCROLL) {
      const WPARAM code = AMessage.WParam & 0xFFFF;
      std::string ligne = (AMessage.Msg == WM_VSCROLL ? "V " : "H ") + std::to_string(code);
      if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
        ligne += " " + std::to_string(AMessage.WParam >> 16);
      Journal.push_back(ligne);
    }
    TScrollingWinControl::WndProc(AMessage);
  }
};

// A shown form holding a 200 x 100 scrolling control with one child, the contents.
class Defilement : public TBoucleFichesEssai {
 protected:
  Defilement() {
    FFiche = CreerComposant<TForm>(Application());
    FFiche->SetBounds(50, 50, 300, 200);
    FDefilant = CreerComposant<TDefilant>(FFiche);
    FDefilant->SetParent(FFiche);
    FDefilant->SetBounds(0, 0, 200, 100);
    FContenu = CreerComposant<TWinControl>(FDefilant);
    FContenu->SetParent(FDefilant);
    FFiche->Show();
  }
  // Resizing the child is how the tests set the ranges: with automatic scrolling they follow its
  // width and height.
  void Contenu(int32_t ALargeur, int32_t AHauteur) {
    FContenu->SetBounds(0, 0, ALargeur, AHauteur);
  }
  TControlScrollBar& V() { return *FDefilant->GetVertScrollBar(); }
  TControlScrollBar& H() { return *FDefilant->GetHorzScrollBar(); }
  // A mouse event at APoint of the scrolling control's window.
  void Souris(QEvent::Type AType, QPoint APoint) {
    QWidget* hote = FDefilant->Hote();
    // Qt separates the button that caused an event from those still held: a move has no cause but
    // keeps the left button down, and a release names the left button with none held. The event
    // can live on the stack because sendEvent delivers it before returning.
    QMouseEvent evenement(AType, QPointF(APoint), QPointF(hote->mapToGlobal(APoint)),
                          AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(hote, &evenement);
  }
  void Clic(QPoint APoint) {
    Souris(QEvent::MouseButtonPress, APoint);
    Souris(QEvent::MouseButtonRelease, APoint);
  }

  TForm* FFiche = nullptr;
  TDefilant* FDefilant = nullptr;
  TWinControl* FContenu = nullptr;
};

TEST_F(Defilement, AutoScrollShowsEachBarTheContentsNeedAndTheOtherBarsRoomCounts) {
  const int32_t cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  // The cases below rely on this width: the 190 pixel contents fit in 200 but not in the 183 left
  // beside a vertical bar.
  ASSERT_EQ(cx, 17);
  struct Cas {
    int32_t Largeur, Hauteur;
    bool Horizontale, Verticale;
  };
  // For 190 x 150 the height calls for the vertical bar, and the room it takes then calls for the
  // horizontal one. The last case returns to contents that fit and checks that both bars go away.
  for (const Cas& cas :
       {Cas{150, 300, false, true}, Cas{300, 80, true, false}, Cas{190, 90, false, false},
        Cas{190, 150, true, true}, Cas{150, 90, false, false}}) {
    Contenu(cas.Largeur, cas.Hauteur);
    const std::string nom = std::to_string(cas.Largeur) + "x" + std::to_string(cas.Hauteur);
    EXPECT_EQ(H().GetRange(), cas.Largeur) << nom;
    EXPECT_EQ(V().GetRange(), cas.Hauteur) << nom;
    EXPECT_EQ(H().IsScrollBarVisible(), cas.Horizontale) << nom;
    EXPECT_EQ(V().IsScrollBarVisible(), cas.Verticale) << nom;
    EXPECT_EQ(FDefilant->GetClientWidth(), 200 - (cas.Verticale ? cx : 0)) << nom;
    EXPECT_EQ(FDefilant->GetClientHeight(), 100 - (cas.Horizontale ? cy : 0)) << nom;
  }
  V().Margin = 10;
  Contenu(150, 300);
  // The margin is added after the contents' edge: 300 + 10.
  EXPECT_EQ(V().GetRange(), 310);
  V().SetVisible(false);
  EXPECT_FALSE(V().IsScrollBarVisible());
  // Hiding the bar gives its 17 pixels back, even though the contents are still too high.
  EXPECT_EQ(FDefilant->GetClientWidth(), 200);
}

TEST_F(Defilement, ScrollCodesMoveThePositionWithinItsLimitsAndTheChildrenWithIt) {
  Contenu(150, 300);  // vertical only: client 183 x 100, positions 0 to 200
  struct Cas {
    WPARAM Code;
    int32_t Position;
    int32_t Attendue;
  };
  // Each case starts where the one before ended: a line adds 8, a page adds the client height to
  // reach 108, a line up gives 100. Moves past an end stop at 0 or 200, as does a thumb position
  // of 900, and SB_THUMBTRACK leaves 50 in place while Tracking is off.
  for (const Cas& cas :
       {Cas{SB_LINEDOWN, 0, 8}, Cas{SB_PAGEDOWN, 0, 108}, Cas{SB_LINEUP, 0, 100},
        Cas{SB_BOTTOM, 0, 200}, Cas{SB_PAGEDOWN, 0, 200}, Cas{SB_TOP, 0, 0}, Cas{SB_PAGEUP, 0, 0},
        Cas{SB_THUMBPOSITION, 50, 50}, Cas{SB_THUMBTRACK, 70, 50}, Cas{SB_THUMBPOSITION, 900, 200},
        Cas{SB_ENDSCROLL, 0, 200}}) {
    FDefilant->Perform(WM_VSCROLL, cas.Code | (static_cast<WPARAM>(cas.Position) << 16));
    EXPECT_EQ(V().GetPosition(), cas.Attendue) << cas.Code;
    EXPECT_EQ(FContenu->GetTop(), -cas.Attendue) << cas.Code;
  }
  V().Tracking = true;
  FDefilant->Perform(WM_VSCROLL, SB_THUMBTRACK | (70 << 16));
  EXPECT_EQ(V().GetPosition(), 70) << "tracking follows the thumb";

  // Contents that shrink pull the position back; without a bar it is 0.
  FContenu->SetHeight(120);
  // The greatest position is now 120 - 100 = 20, below the 70 reached by tracking.
  EXPECT_EQ(V().GetPosition(), 20);
  EXPECT_EQ(FContenu->GetTop(), -20);
  FContenu->SetHeight(60);
  EXPECT_EQ(V().GetPosition(), 0);
  EXPECT_EQ(FContenu->GetTop(), 0);
}

TEST_F(Defilement, ClicksOnArrowsAndTrackAndADraggedThumbSendThePlatformsCodes) {
  Contenu(150, 300);
  Application()->ProcessMessages();
  const int32_t x = 200 - 8;  // in the vertical bar
  // Returns the journal and empties it in one step, so each check sees just the messages since the
  // previous one.
  const auto journal = [&] { return std::exchange(FDefilant->Journal, {}); };
  Clic({x, 100 - 5});
  // A click gives the line code on press and SB_ENDSCROLL, 8, on release.
  EXPECT_EQ(journal(), (std::vector<std::string>{"V 1", "V 8"})) << "the lower arrow";
  Clic({x, 5});
  EXPECT_EQ(journal(), (std::vector<std::string>{"V 0", "V 8"})) << "the upper arrow";
  EXPECT_EQ(V().GetPosition(), 0);
  // Track 66 pixels, thumb 66 * 100 / 300 = 22 at the top.
  Clic({x, 17 + 40});
  EXPECT_EQ(journal(), (std::vector<std::string>{"V 3", "V 8"})) << "the track below the thumb";
  // One page is the client height, 100.
  EXPECT_EQ(V().GetPosition(), 100);
  // The thumb now at 17 + 44 * 100 / 200 = 39; dragged 11 pixels down: a quarter of its way.
  Souris(QEvent::MouseButtonPress, {x, 45});
  // The thumb has 66 - 22 = 44 pixels of travel for 200 positions, so 11 pixels are worth 50 and
  // the drag asks for 150.
  Souris(QEvent::MouseMove, {x, 56});
  EXPECT_EQ(V().GetPosition(), 100) << "without Tracking the children wait";
  Souris(QEvent::MouseButtonRelease, {x, 56});
  // The drag reports code 5 while moving; the release sends code 4, which sets the position, and
  // then the end code.
  EXPECT_EQ(journal(), (std::vector<std::string>{"V 5 150", "V 4 150", "V 8"}));
  EXPECT_EQ(V().GetPosition(), 150);
  EXPECT_EQ(GetCapture(), 0u);
  // At 150 the thumb starts at 17 + 44 * 150 / 200 = 50, so y = 20 is in the track above it and
  // pages back by 100.
  Clic({x, 20});
  EXPECT_EQ(journal(), (std::vector<std::string>{"V 2", "V 8"})) << "the track above the thumb";
  EXPECT_EQ(V().GetPosition(), 50);
}

TEST_F(Defilement, TheWheelScrollsAShownBarByItsIncrementElseGoesToTheParent) {
  const auto molette = [&](int16_t ADelta) {
    // Going through uint16_t keeps a negative delta within 16 bits: -120 becomes 0xFF88 in the
    // high word, with no sign bits spread above it.
    return FDefilant->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(ADelta))
                                                 << 16);
  };
  EXPECT_EQ(molette(-120), 0) << "no bar: the form does not take it either";
  Contenu(150, 300);
  V().Increment = 30;
  EXPECT_EQ(molette(-240), 1);
  // A notch is 120, so -240 makes two steps of 30 downwards.
  EXPECT_EQ(V().GetPosition(), 60);
  molette(120);
  EXPECT_EQ(V().GetPosition(), 30);
  FDefilant->UseWheelForScrolling = false;
  EXPECT_EQ(molette(-120), 0);
  EXPECT_EQ(V().GetPosition(), 30);
}

// Unlike the scrolling control, the form has automatic scrolling off, so a child larger than the
// form brings no bar until a range is set.
TEST_F(Defilement, AFormsBarsShowOnlyWhenTheProgramSetsARangeAndScaleWithTheForm) {
  EXPECT_FALSE(FFiche->GetAutoScroll());
  Contenu(150, 300);
  FDefilant->SetBounds(0, 0, 600, 400);  // past the form
  EXPECT_FALSE(FFiche->GetVertScrollBar()->IsScrollBarVisible());
  FFiche->GetVertScrollBar()->SetRange(500);
  FFiche->GetHorzScrollBar()->SetRange(700);
  EXPECT_TRUE(FFiche->GetVertScrollBar()->IsScrollBarVisible());
  // Both bars are shown, and each takes 17 pixels from the other direction.
  EXPECT_EQ(FFiche->GetClientWidth(), 300 - 17);
  EXPECT_EQ(FFiche->GetClientHeight(), 200 - 17);
  FFiche->GetVertScrollBar()->SetPosition(100);
  Application()->ProcessMessages();
  ASSERT_TRUE(EnregistrerCapturePng(*FFiche,
                                    DepuisUtf8((DossierCaptures() / "fiche-barres.png").string())));
  EXPECT_EQ(FDefilant->GetTop(), -100);

  FFiche->SetBounds(2000, 50, 300, 200);  // to the 144 dpi screen
  EXPECT_EQ(FFiche->GetCurrentPPI(), 144);
  // Going from 96 to 144 dpi scales by 1.5: the range goes from 500 to 750 and the position from
  // 100 to 150.
  EXPECT_EQ(FFiche->GetVertScrollBar()->GetRange(), 750);
  EXPECT_EQ(FFiche->GetVertScrollBar()->GetPosition(), 150);
  EXPECT_EQ(FDefilant->GetTop(), -150) << "the contents keep their scrolled part";
  const int32_t epaisseur = GetSystemMetricsForDpi(SM_CXVSCROLL, 144);
  // The size is read back from the form, so the check holds whatever size it has after the move.
  EXPECT_EQ(FFiche->GetClientWidth(), FFiche->GetWidth() - epaisseur) << "bars at 144 dpi";
  EXPECT_EQ(FFiche->GetClientHeight(), FFiche->GetHeight() - epaisseur);
}

// The target is a child of the contents, not of the scrolling control, so its place has to be
// worked out through its parent.
TEST_F(Defilement, ScrollInViewScrollsTheLeastThatShowsADescendant) {
  Contenu(600, 600);  // both bars: client 183 x 83
  auto* enfant = CreerComposant<TWinControl>(FContenu);
  enfant->SetParent(FContenu);
  struct Cas {
    TRect Bounds;  // in the contents
    int32_t Margin;
    TPoint Positions;
  };
  // The cases run on from each other. From 0 the first scrolls until its far edges show: 350 - 183
  // = 167 and 240 - 83 = 157. The second lies before that view, so its near edges set 10 and 20.
  // The last comes from 400 and stops its margin of 5 short of 100, at 95.
  for (const Cas& cas :
       {Cas{Bounds(300, 200, 50, 40), 0, {167, 157}}, Cas{Bounds(10, 20, 50, 40), 0, {10, 20}},
        Cas{Bounds(20, 30, 50, 40), 0, {10, 20}},        // already shown: no move
        Cas{Bounds(400, 400, 300, 300), 0, {400, 400}},  // larger: its start
        Cas{Bounds(100, 100, 50, 40), 5, {95, 95}}}) {
    H().Margin = V().Margin = cas.Margin;
    enfant->SetBoundsRect(cas.Bounds);
    FDefilant->ScrollInView(enfant);
    EXPECT_EQ((TPoint{H().GetPosition(), V().GetPosition()}), cas.Positions)
        << cas.Bounds.Left << "," << cas.Bounds.Top;
  }
}

TEST_F(Defilement, ShiftTurnsTheWheelToTheHorizontalBar) {
  const auto molette = [&](int16_t ADelta, WPARAM ADrapeaux) {
    return FDefilant->Perform(
        WM_MOUSEWHEEL, (static_cast<WPARAM>(static_cast<uint16_t>(ADelta)) << 16) | ADrapeaux);
  };
  Contenu(150, 300);  // vertical only
  // The message is not turned to the vertical bar instead, as the unchanged position below shows.
  EXPECT_EQ(molette(-120, MK_SHIFT), 0) << "no horizontal bar: it goes to the parent";
  EXPECT_EQ(V().GetPosition(), 0);
  Contenu(600, 300);
  H().Increment = 20;
  EXPECT_EQ(molette(-240, MK_SHIFT), 1);
  // Two notches of 20 each.
  EXPECT_EQ(H().GetPosition(), 40);
  EXPECT_EQ(FContenu->GetLeft(), -40);
  EXPECT_EQ(V().GetPosition(), 0);
  molette(-120, 0);
  EXPECT_EQ(V().GetPosition(), 8) << "without Shift, the vertical bar";
  EXPECT_EQ(H().GetPosition(), 40);

  // The sideways wheel, right positive, from the toolkit's tilted wheel through the child.
  EXPECT_EQ(FDefilant->Perform(WM_MOUSEHWHEEL, static_cast<WPARAM>(120) << 16), 1);
  EXPECT_EQ(H().GetPosition(), 60);
  SetFocus(FContenu->GetHandle());
  const QPoint point(10, 10);
  // The tilt is in the horizontal part of the angle. Qt counts rightwards as negative, the
  // opposite of the message above, so -120 adds 20 and takes 60 to 80.
  QWheelEvent roue(QPointF(point), QPointF(FContenu->Hote()->mapToGlobal(point)), QPoint(),
                   QPoint(-120, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(FContenu->Hote(), &roue);
  EXPECT_EQ(H().GetPosition(), 80);
  EXPECT_EQ(V().GetPosition(), 8);
}

// Defilement is the first base, so the form is built and shown before the clock's base is
// constructed.
class DefilementMaintenu : public Defilement, protected THorlogeBoucleEssai {};

TEST_F(DefilementMaintenu, AHeldArrowOrTrackRepeatsUntilLetGoOrTheThumbReachesThePointer) {
  Contenu(150, 1000);  // vertical only: positions 0 to 900, track 66 pixels
  Application()->ProcessMessages();
  const int32_t x = 200 - 8;
  const auto journal = [&] { return std::exchange(FDefilant->Journal, {}); };
  Souris(QEvent::MouseButtonPress, {x, 100 - 5});  // the lower arrow
  EXPECT_EQ(journal(), (std::vector<std::string>{"V 1"}));
  Attendre(kDelaiRepetitionBarre - 1);
  EXPECT_EQ(journal(), (std::vector<std::string>{})) << "not before the delay";
  // This last unit completes the delay and brings the first repeat; the shorter interval after it
  // brings the second.
  Attendre(1);
  Attendre(kIntervalleRepetitionBarre);
  EXPECT_EQ(journal(), (std::vector<std::string>{"V 1", "V 1"}));
  // The button stays down, so the repeat is suspended rather than ended and resumes once the
  // pointer is back on the arrow.
  Souris(QEvent::MouseMove, {x - 50, 100 - 5});  // off the arrow: it waits
  Attendre(kIntervalleRepetitionBarre);
  EXPECT_EQ(journal(), (std::vector<std::string>{}));
  Souris(QEvent::MouseMove, {x, 100 - 5});
  Attendre(kIntervalleRepetitionBarre);
  EXPECT_EQ(journal(), (std::vector<std::string>{"V 1"}));
  Souris(QEvent::MouseButtonRelease, {x, 100 - 5});
  EXPECT_EQ(journal(), (std::vector<std::string>{"V 8"}));
  // The press, two repeats and one more after the pointer came back make four lines.
  EXPECT_EQ(V().GetPosition(), 4 * 8);
  Attendre(kDelaiRepetitionBarre);
  EXPECT_EQ(journal(), (std::vector<std::string>{})) << "the timer stopped";
  EXPECT_EQ(GetCapture(), 0u);

  // The track pages down (100 pixels) until the thumb, 8 pixels at 17 + 58 * position / 900,
  // comes under the pointer: at position 400, from 43 to 51.
  V().SetPosition(0);
  // At 300 the thumb covers about 36 to 44, still short of y = 47, so a fourth page is sent and
  // brings it to 43.
  Souris(QEvent::MouseButtonPress, {x, 47});
  // Ten waits are more than the four pages need, so it is the thumb reaching the pointer that ends
  // the repeats, not the end of the waiting.
  for (int i = 0; i < 10; ++i) Attendre(kDelaiRepetitionBarre);
  Souris(QEvent::MouseButtonRelease, {x, 47});
  EXPECT_EQ(journal(), (std::vector<std::string>{"V 3", "V 3", "V 3", "V 3", "V 8"}));
  EXPECT_EQ(V().GetPosition(), 400);
}

}  // namespace
