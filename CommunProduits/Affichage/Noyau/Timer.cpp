/*
 * Keeps one loop timer in step with the component: each setter stores its property, then
 * Actualiser passes both interval and state on.
 */
#include "CommunProduits/Affichage/Noyau/Timer.h"

TTimer::TTimer(TCleComposant ACle, TComponent* AOwner)
    : TComponent(ACle, AOwner), FTimer([this] {
        if (OnTimer) OnTimer(this);
      }) {
  Actualiser();
}

void TTimer::SetEnabled(bool AEnabled) {
  FEnabled = AEnabled;
  Actualiser();
}

void TTimer::SetInterval(uint32_t AInterval) {
  FInterval = AInterval;
  Actualiser();
}

void TTimer::Actualiser() {
  FTimer.SetIntervalle(FInterval);
  FTimer.SetActif(FEnabled);
}
