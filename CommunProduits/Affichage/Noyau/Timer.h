#pragma once

#include <memory>

#include "CommunProduits/Affichage/Noyau/Composants.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Execution/TimerBoucle.h"

// The timer component: OnTimer every Interval ms while Enabled, on one loop timer (so the injected
// clock drives it). Enabled and 1000 ms when made. Thread: main thread.
class TTimer : public TComponent {
 public:
  KZ_CLASSE(TTimer, TComponent)
  TTimer(TCleComposant ACle, TComponent* AOwner);

  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AEnabled);
  uint32_t GetInterval() const { return FInterval; }
  void SetInterval(uint32_t AInterval);
  TNotifyEvent OnTimer;

 private:
  void Actualiser();

  TTimerBoucle FTimer;
  bool FEnabled = true;
  uint32_t FInterval = 1000;
};
