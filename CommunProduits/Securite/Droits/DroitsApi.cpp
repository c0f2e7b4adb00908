/*
 * Wraps a client's operation names in a rights object, returned by interface.
 */
#include "CommunProduits/Securite/Droits/DroitsApi.h"

IPtr<IDroitsApi> CreerDroitsApi(const TypeEnsemble<String>& ADroits) {
  return CreerReference<IDroitsApi, TDroitsApi>(ADroits);
}
