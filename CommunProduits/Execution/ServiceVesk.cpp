/*
 * Guards a service against nested runs with a counter taken on entry.
 */
#include "CommunProduits/Execution/ServiceVesk.h"

bool TServiceVeskNonReentrant::EntrerNonReentrant() {
  if (FCompteurReentrance != 0) return false;
  FCompteurReentrance = 1;
  return true;
}
