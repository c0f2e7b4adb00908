#pragma once

#include <QCoreApplication>
#include <QMouseEvent>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

// Steps run one per turn of whichever loop runs then, so that a test drives the nested modal
// loops it opens: each step is posted when the one before it starts.
class TEtapesModalesEssai : public TBoucleFichesEssai {
 protected:
  TEtapesModalesEssai() {
    FFenetre = AllocateHWnd([this](TMessage& AMessage) {
      if (AMessage.Msg != WM_USER || FEtapes.empty()) return;
      const std::function<void()> etape = FEtapes.front();
      FEtapes.erase(FEtapes.begin());
      // Posted first: a step that runs a loop of its own lets the next ones run inside it.
      if (!FEtapes.empty()) PostMessage(FFenetre, WM_USER, 0, 0);
      etape();
    });
  }
  ~TEtapesModalesEssai() override { DeallocateHWnd(FFenetre); }

  void Plus(std::function<void()> AEtape) {
    FEtapes.push_back(std::move(AEtape));
    if (FEtapes.size() == 1) PostMessage(FFenetre, WM_USER, 0, 0);
  }
  bool EtapesFinies() const { return FEtapes.empty(); }
  // AAction in a step once AFait holds, as PlusJusqua waits.
  void PlusQuand(std::function<bool()> AFait, std::function<void()> AAction,
                 std::function<void()> AAbandon) {
    PlusJusqua(
        [=] {
          if (!AFait()) return false;
          AAction();
          return true;
        },
        std::move(AAbandon));
  }
  // The messages posted so far handled: a step posted now runs after them.
  void TraiterMessagesPostes() {
    Plus([] {});
    while (!EtapesFinies()) Application()->HandleMessage();
  }
  // AEtape in a step, then again at each later step until it returns true: a wait on what the
  // test observes of other threads or processes. Past ADelaiMs of real time the test fails, and
  // AAbandon runs at each later step for as long again, to end the modal loops left open.
  void PlusJusqua(std::function<bool()> AEtape, std::function<void()> AAbandon,
                  int ADelaiMs = 60000) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
    Repeter([=, signale = std::make_shared<bool>(false)] {
      const auto maintenant = std::chrono::steady_clock::now();
      if (maintenant <= limite) return AEtape();
      if (!*signale)
        ADD_FAILURE() << "what a step waited for did not come within " << ADelaiMs << " ms";
      *signale = true;
      if (AAbandon) AAbandon();
      return maintenant > limite + std::chrono::milliseconds(ADelaiMs);
    });
  }

  // A left click at the middle of the control, as the toolkit gives it.
  static void Cliquer(TWinControl& AControle) {
    QWidget* hote = AControle.Hote();
    const QPointF point(hote->width() / 2.0, hote->height() / 2.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent evenement(type, point, hote->mapToGlobal(point), Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier);
      QCoreApplication::sendEvent(hote, &evenement);
    }
  }

 private:
  void Repeter(std::function<bool()> AEtape) {
    Plus([this, AEtape] {
      if (!AEtape()) Repeter(AEtape);
    });
  }

  HWND FFenetre = 0;
  std::vector<std::function<void()>> FEtapes;
};
