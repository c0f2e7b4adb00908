/*
 * Drives the hint window from mouse move to hiding, with Qt events sent to the controls' host
 * widgets and a clock moved by hand. A test hovers a control, advances the clock so that due
 * timers fire, then reads the text of the application's hint window. The derived control steps in
 * while CM_HINTSHOW is processed, where a test can rewrite the hint or refuse it. Nothing waits in
 * real time, so pauses are checked to the millisecond.
 */
#include "CommunProduits/Affichage/Plateforme/Indications.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

// Its CM_HINTSHOW may change the hint's text, place and hiding.
class TControleIndication final : public TCustomControl {
 public:
  KZ_CLASSE(TControleIndication, TCustomControl)
  using TCustomControl::TCustomControl;

  std::function<void(THintInfo&)> SurIndication;
  LRESULT Refus = 0;

 protected:
  // The inherited handling runs first, so SurIndication sees the hint as that left it, and Refus
  // replaces whatever Result it set: 0 lets the hint show, another value cancels it.
  void WndProc(TMessage& AMessage) override {
    TCustomControl::WndProc(AMessage);
    if (AMessage.Msg != CM_HINTSHOW) return;
    if (SurIndication) SurIndication(*reinterpret_cast<THintInfo*>(AMessage.LParam));
    AMessage.Result = Refus;
  }
};

// Two controls with hints, side by side on a shown form, on the manual clock.
class IndicationsTest : public ::testing::Test {
 protected:
  IndicationsTest() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(100, 100, 300, 100);
    FFiche->Show();
    for (int i = 0; i < 2; ++i) {
      FControles[i] = CreerComposant<TControleIndication>(FFiche);
      FControles[i]->SetBounds(10 + 100 * i, 10, 80, 30);
      FControles[i]->SetHint(i == 0 ? u"premier" : u"second");
      FControles[i]->SetShowHint(true);
      FControles[i]->SetParent(FFiche);
    }
  }
  ~IndicationsTest() override {
    // The application outlives the fixture, so a pending or visible hint is cancelled before the
    // control it belongs to is freed.
    Application()->CancelHint();
    Detruire(FFiche);
  }

  void Survoler(TWinControl& AControle, QPoint APoint) {
    QWidget* hote = AControle.Hote();
    QMouseEvent evenement(QEvent::MouseMove, QPointF(APoint), QPointF(hote->mapToGlobal(APoint)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(hote, &evenement);
  }
  // Moving the clock fires nothing by itself: timers that have fallen due run inside
  // DeclencherEchus, before this method returns.
  void Attendre(int64_t AMs) {
    FHorloge.Avancer(AMs);
    TTimerBoucle::DeclencherEchus();
  }
  // The hint's text when it shows; empty otherwise.
  std::string Montree() {
    THintWindow* fenetre = Application()->FenetreIndication();
    return fenetre && fenetre->GetVisible() ? EnUtf8(fenetre->GetCaption()) : std::string();
  }

  // The clock comes before the substitution that refers to it, and both are built before the
  // constructor's body creates the form. Destruction runs in reverse, so the substitution ends
  // while the clock still exists.
  THorlogeManuelle FHorloge{5000000, 0};
  TSubstitutionHorloge FSubstitution{FHorloge};
  TForm* FFiche = nullptr;
  TControleIndication* FControles[2] = {};
};

TEST_F(IndicationsTest, TheHintShowsAfterThePauseAndHidesAfterTheHidePause) {
  Survoler(*FControles[0], {5, 5});
  // Both sides of the limit are checked: hidden at 499 ms, shown at 499 + 1 = 500. The hide pause
  // below is treated alike, with 2499 + 1 = 2500.
  Attendre(499);
  EXPECT_EQ(Montree(), "");
  Attendre(1);
  EXPECT_EQ(Montree(), "premier");
  THintWindow* fenetre = Application()->FenetreIndication();
  EXPECT_EQ(fenetre->GetColor(), clInfoBk);
  EXPECT_FALSE(fenetre->Focused()) << "a hint never takes the focus";
  const std::filesystem::path png = DossierCaptures() / "indication.png";
  ASSERT_TRUE(EnregistrerCapturePng(*fenetre, DepuisUtf8(png.string())));
  // The pixel read lies 3 in from the bottom right corner, past the border; the mask drops the
  // alpha byte before comparing.
  const QImage image(QString::fromStdString(png.string()));
  EXPECT_EQ(image.pixel(image.width() - 3, image.height() - 3) & 0xFFFFFF, 0xFFFFE1u)
      << "clInfoBk inside the border";
  Attendre(2499);
  EXPECT_EQ(Montree(), "premier");
  Attendre(1);
  EXPECT_EQ(Montree(), "");
}

TEST_F(IndicationsTest, HintShowChangesTextPlaceAndHidingAndMayCancel) {
  FControles[0]->SurIndication = [](THintInfo& AInfo) {
    AInfo.HintStr = u"changé";
    AInfo.HintPos = {40, 50};
    AInfo.HideTimeout = kHintSansFin;
  };
  Survoler(*FControles[0], {5, 5});
  Attendre(500);
  EXPECT_EQ(Montree(), "changé");
  EXPECT_EQ(Application()->FenetreIndication()->GetBoundsRect().TopLeft(), (TPoint{40, 50}));
  Attendre(100000);
  EXPECT_EQ(Montree(), "changé") << "2147483647 never hides";
  Application()->CancelHint();
  // SurIndication is still set, so the refusal has to win even over a hint that the handler has
  // just rewritten.
  FControles[0]->Refus = 1;
  Survoler(*FControles[0], {6, 6});
  Attendre(500);
  EXPECT_EQ(Montree(), "") << "a non-zero answer cancels";
}

TEST_F(IndicationsTest, MovingToAnotherControlShowsItsHintAtOnceAndAKeyHidesIt) {
  Survoler(*FControles[0], {5, 5});
  Attendre(500);
  // No time passes between this move and the check: with one hint already visible, the next must
  // not wait for the pause.
  Survoler(*FControles[1], {5, 5});
  EXPECT_EQ(Montree(), "second");
  QKeyEvent touche(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QCoreApplication::sendEvent(FControles[1]->Hote(), &touche);
  EXPECT_EQ(Montree(), "");
}

}  // namespace
