/*
 * Plugs the dsiBouclePrincApp services into the wait loop, their answer inverted to become the
 * condition's.
 */
#include "CommunProduits/Execution/ConditionAttenteBouclePrincipale.h"

#include "CommunProduits/Execution/ServicesApplication.h"

bool TConditionAttenteBouclePrincipale::EstAtteinte(bool AArretDemande, bool AApresTraitements) {
  (void)AArretDemande;
  // Invoquer runs the services, so the check made before processing must not reach it.
  if (!AApresTraitements) return false;
  return !TServicesApplication::Invoquer(dsiBouclePrincApp);
}

IPtr<IConditionFinDAttente> CreerConditionAttenteBouclePrincipale() {
  return CreerReference<IConditionFinDAttente, TConditionAttenteBouclePrincipale>();
}
