/*
 * Delays a container's reaction to resizing with a window timer: each change of size restarts it,
 * and its WM_TIMER, or the control becoming visible meanwhile, stops it and calls FSignaler once.
 */
#include "CommunProduits/Affichage/Controles/MinuterieFenetre.h"

#include <utility>

void TMinuterieFenetre::Demarrer(UINT AIntervalle) {
  Arreter();
  if (FControle.HandleAllocated()) FTimer = SetTimer(FControle.GetHandle(), FId, AIntervalle);
}

bool TMinuterieFenetre::Arreter() {
  FEnAttente = false;
  if (!FTimer) return false;
  FTimer = 0;
  if (FControle.HandleAllocated() && !(FControle.GetComponentState() & csDestroying))
    KillTimer(FControle.GetHandle(), FId);
  return true;
}

void TMinuterieFenetre::ApresRedimensionnement(TSize AAvant) {
  if ((FControle.GetWidth() != AAvant.cx || FControle.GetHeight() != AAvant.cy) &&
      !(FControle.GetComponentState() & csLoading)) {
    if (FControle.HandleAllocated())
      Demarrer(1);
    else
      FEnAttente = true;
  }
}

void TMinuterieFenetre::ApresCreationFenetre() {
  if (FEnAttente) Demarrer(1);
}

bool TPostResize::TraiterTimer(const TMessage& AMessage) {
  if (AMessage.WParam != FMinuterie.Id()) return false;
  // Stopped before the call, so that a resize made inside FSignaler can start the timer again
  // without losing it afterwards.
  FMinuterie.Arreter();
  FSignaler();
  return true;
}

void TPostResize::ApresVisibilite(const TMessage& AMessage) {
  // A restart pending for the window is no running timer: it stays for the window.
  if (!AMessage.WParam || !FMinuterie.EnCours()) return;
  FMinuterie.Arreter();
  FSignaler();
}
