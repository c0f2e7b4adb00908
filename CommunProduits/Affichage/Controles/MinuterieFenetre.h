#pragma once

#include <functional>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// One window timer of a control (the post-resize timer 1, a toast's timer 10): (re)started only
// while the window exists, killed only while it still exists and the control is not being
// destroyed. Main thread.
class TMinuterieFenetre {
 public:
  TMinuterieFenetre(TWinControl& AControle, UINT_PTR AId) : FControle(AControle), FId(AId) {}
  TMinuterieFenetre(const TMinuterieFenetre&) = delete;
  TMinuterieFenetre& operator=(const TMinuterieFenetre&) = delete;

  // The running one is killed first.
  void Demarrer(UINT AIntervalle);
  // Whether one was running.
  bool Arreter();
  bool EnCours() const { return FTimer != 0; }
  // After a SetBounds, through which every size change comes (the window manager's too): a size
  // other than AAvant, outside loading, restarts it for 1 ms (the layer's timers run 10 ms at
  // least, as the platform's).
  void ApresRedimensionnement(TSize AAvant);
  UINT_PTR Id() const { return FId; }

 private:
  TWinControl& FControle;
  UINT_PTR FId;
  UINT_PTR FTimer = 0;
};

// The post-resize of a container: its timer restarted by each change of size, the container told
// once at the timer's end, or at once when it becomes visible while the timer runs.
class TPostResize {
 public:
  TPostResize(TWinControl& AControle, UINT_PTR AId, std::function<void()> ASignaler)
      : FMinuterie(AControle, AId), FSignaler(std::move(ASignaler)) {}

  void ApresRedimensionnement(TSize AAvant) { FMinuterie.ApresRedimensionnement(AAvant); }
  // Its WM_TIMER: stopped and told; whether the message was its own.
  bool TraiterTimer(const TMessage& AMessage);
  // After CM_VISIBLECHANGED's own handling.
  void ApresVisibilite(const TMessage& AMessage);
  void Arreter() { FMinuterie.Arreter(); }

 private:
  TMinuterieFenetre FMinuterie;
  std::function<void()> FSignaler;
};
