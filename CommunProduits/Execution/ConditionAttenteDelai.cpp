#include "CommunProduits/Execution/ConditionAttenteDelai.h"

#include <limits>

#include "CommunProduits/Objets/Temps/Horodatage.h"

namespace {

// A delay beyond the tick's range never ends, rather than wrapping round to the past.
int64_t EcheanceApres(int64_t ADelai) {
  int64_t echeance;
  if (!__builtin_add_overflow(MaintenantTick(), ADelai, &echeance)) return echeance;
  return ADelai > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

TConditionAttenteDelai::TConditionAttenteDelai(int64_t ADelai)
    : TImplemente(true), FEcheance(EcheanceApres(ADelai)) {}

bool TConditionAttenteDelai::EstAtteinte(bool AArretDemande, bool AApresTraitements) {
  (void)AApresTraitements;
  FAtteinte = FAtteinte || AArretDemande || MaintenantTick() > FEcheance;
  return FAtteinte;
}

void AttendreDelai(const IPtr<IAttente>& AAttente, int64_t ADelai, int64_t APeriode) {
  if (ADelai == 0) return;
  AAttente->Attendre(CreerReference<IConditionFinDAttente, TConditionAttenteDelai>(ADelai),
                     APeriode != 0 ? APeriode : ADelai);
}
