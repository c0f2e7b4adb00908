#pragma once

#include <cstdint>

#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// Holds once the tick has passed (strictly) the creation tick plus the delay, or once the
// application was said to stop; then holds for good.
class TConditionAttenteDelai : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
 public:
  KZ_CLASSE(TConditionAttenteDelai, TObjetInterfacable)
  explicit TConditionAttenteDelai(int64_t ADelai);

  bool EstAtteinte(bool AArretDemande, bool AApresTraitements) override;

 private:
  int64_t FEcheance;
  bool FAtteinte = false;
};

// Waits ADelai ms through AAttente, checking at least every APeriode ms (0: ADelai). A delay of 0
// returns at once.
void AttendreDelai(const IPtr<IAttente>& AAttente, int64_t ADelai, int64_t APeriode);
