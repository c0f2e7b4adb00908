#pragma once

#include <cstdint>

#include "CommunProduits/Application/BouclePrincipale.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The wait of a program that runs a main loop, registered as IAttente by the GUI application
// base: it pumps the loop's messages (so the idle services run, not the main-loop ones) until its
// condition holds. A loop timer of its own, whose handler does nothing, ends the sleeps at the
// innermost limit in force, or every DelaiReveilSurInactiviteLongue ms while a long-inactivity
// wake-up is requested; it is off while the loop terminates.
//
// Thread: main thread, Reveiller apart (any thread). The loop must outlive the wait.
class TAttenteApplicationVcl : public TImplemente<TObjetInterfacable, IAttente> {
 public:
  KZ_CLASSE(TAttenteApplicationVcl, TObjetInterfacable)
  explicit TAttenteApplicationVcl(IBouclePrincipale& ABoucle);

  void Reveiller(TObject* ASender) override;
  void ActiverReveilSurInactiviteLongue() override;
  void DesactiverReveilSurInactiviteLongue() override;
  void Attendre(const IPtr<IConditionFinDAttente>& ACondition,
                int64_t ADelaiMaxAvantVerif) override;
  bool GetAttenteEnCours() override { return FCompteurAttentesEnCours > 0; }
  // The toolkit's windows, through the loop's; null headless, where there are none.
  void* DesactiverFenetres() override;
  void ReactiverFenetres(void* AFenetres) override;

 private:
  void CalculerIntervalleTimer();

  IBouclePrincipale& FBoucle;
  int32_t FCompteurAttentesEnCours = 0;
  int32_t FCompteurActivationsReveilSurInactiviteLongue = 0;
  int64_t FDelaiMaxAvantVerif = 0;  // longest sleep in force, 0: none
  TTimerBoucle FTimer;
};
