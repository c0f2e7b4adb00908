/*
 * Expresses a delay as a wait condition, so that processing steps go on while it runs.
 */
#include "CommunProduits/Execution/ConditionAttenteDelai.h"

#include "CommunProduits/Objets/Temps/Horodatage.h"

TConditionAttenteDelai::TConditionAttenteDelai(int64_t ADelai)
    : TImplemente(true), FEcheance(TickDans(ADelai)) {}

bool TConditionAttenteDelai::EstAtteinte(bool AArretDemande, bool AApresTraitements) {
  (void)AApresTraitements;
  // With a deadline of 1000, tick 1000 is still too early and 1001 holds.
  FAtteinte = FAtteinte || AArretDemande || MaintenantTick() > FEcheance;
  return FAtteinte;
}

void AttendreDelai(const IPtr<IAttente>& AAttente, int64_t ADelai, int64_t APeriode) {
  // Passed on, a zero delay with a zero period would reach TAttenteBloquante as no sleep limit.
  if (ADelai == 0) return;
  AAttente->Attendre(CreerReference<IConditionFinDAttente, TConditionAttenteDelai>(ADelai),
                     APeriode != 0 ? APeriode : ADelai);
}
