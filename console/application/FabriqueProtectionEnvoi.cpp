/*
 * Keeps one replaceable function that makes the mail safeguard, with TInstanciateurProtectionEnvoi
 * as the fallback.
 */
#include "console/application/FabriqueProtectionEnvoi.h"

#include "CommunProduits/Internet/ProtectionEnvoi.h"

namespace {

TFabriqueInstanciateurProtectionEnvoi& Fabrique() {
  static TFabriqueInstanciateurProtectionEnvoi fabrique = nullptr;
  return fabrique;
}

}  // namespace

void DefinirFabriqueInstanciateurProtectionEnvoi(TFabriqueInstanciateurProtectionEnvoi AFabrique) {
  Fabrique() = AFabrique;
}

IPtr<IInstanciateurProtectionEnvoi> CreerInstanciateurProtectionEnvoi() {
  // Read at each call, so a new function applies from the next safeguard made.
  if (Fabrique()) return Fabrique()();
  return CreerReference<IInstanciateurProtectionEnvoi, TInstanciateurProtectionEnvoi>();
}
