#pragma once

#include <functional>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// One window timer of a control (the post-resize timer 1, a toast's timer 10): (re)started only
// while the window exists, killed only while it still exists and the control is not being
// destroyed; a restart asked by a resize before the window exists waits for the window. Main
// thread.
class TMinuterieFenetre {
 public:
  TMinuterieFenetre(TWinControl& AControle, UINT_PTR AId) : FControle(AControle), FId(AId) {}
  TMinuterieFenetre(const TMinuterieFenetre&) = delete;
  TMinuterieFenetre& operator=(const TMinuterieFenetre&) = delete;

  // The running one is killed first.
  void Demarrer(UINT AIntervalle);
  // Whether one was running; a pending restart is dropped too.
  bool Arreter();
  bool EnCours() const { return FTimer != 0; }
  // After a SetBounds, through which every size change comes (the window manager's too): a size
  // other than AAvant, outside loading, restarts it for 1 ms (the layer's timers run 10 ms at
  // least, as the platform's). Before the window exists, the restart is left pending: the
  // platform's window gets its first size when it is made, which restarts the timer.
  void ApresRedimensionnement(TSize AAvant);
  // From the control's CreateWnd: the pending restart, if any.
  void ApresCreationFenetre();
  UINT_PTR Id() const { return FId; }

 private:
  TWinControl& FControle;
  UINT_PTR FId;
  UINT_PTR FTimer = 0;
  bool FEnAttente = false;
};

// The post-resize of a container: its timer restarted by each change of size (or once its window
// is made, after a change made before), the container told once at the timer's end, or at once
// when it becomes visible while the timer runs.
class TPostResize {
 public:
  TPostResize(TWinControl& AControle, UINT_PTR AId, std::function<void()> ASignaler)
      : FMinuterie(AControle, AId), FSignaler(std::move(ASignaler)) {}

  void ApresRedimensionnement(TSize AAvant) { FMinuterie.ApresRedimensionnement(AAvant); }
  void ApresCreationFenetre() { FMinuterie.ApresCreationFenetre(); }
  // Its WM_TIMER: stopped and told; whether the message was its own.
  bool TraiterTimer(const TMessage& AMessage);
  // After CM_VISIBLECHANGED's own handling.
  void ApresVisibilite(const TMessage& AMessage);
  void Arreter() { FMinuterie.Arreter(); }

 private:
  TMinuterieFenetre FMinuterie;
  std::function<void()> FSignaler;
};
