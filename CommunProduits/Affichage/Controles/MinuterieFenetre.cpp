#include "CommunProduits/Affichage/Controles/MinuterieFenetre.h"

void TMinuterieFenetre::Demarrer(UINT AIntervalle) {
  Arreter();
  if (FControle.HandleAllocated()) FTimer = SetTimer(FControle.GetHandle(), FId, AIntervalle);
}

bool TMinuterieFenetre::Arreter() {
  if (!FTimer) return false;
  FTimer = 0;
  if (FControle.HandleAllocated() && !(FControle.GetComponentState() & csDestroying))
    KillTimer(FControle.GetHandle(), FId);
  return true;
}

void TMinuterieFenetre::ApresRedimensionnement(TSize AAvant) {
  if ((FControle.GetWidth() != AAvant.cx || FControle.GetHeight() != AAvant.cy) &&
      !(FControle.GetComponentState() & csLoading))
    Demarrer(1);
}
