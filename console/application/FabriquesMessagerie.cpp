/*
 * Keeps the one set of messaging factories, and makes the mail safeguard from it or, when unset,
 * from the default class.
 */
#include "console/application/FabriquesMessagerie.h"

#include "CommunProduits/Internet/ProtectionEnvoi.h"

namespace {

TypeFabriquesMessagerie& Fabriques() {
  // Built at the first call, so its std::function members exist before anyone reads them.
  static TypeFabriquesMessagerie fabriques;
  return fabriques;
}

}  // namespace

void DefinirFabriquesMessagerie(TypeFabriquesMessagerie AFabriques) {
  Fabriques() = std::move(AFabriques);
}

const TypeFabriquesMessagerie& FabriquesMessagerie() { return Fabriques(); }

IPtr<IInstanciateurProtectionEnvoi> InstanciateurProtectionEnvoi() {
  if (const auto& fabrique = Fabriques().InstanciateurProtection) return fabrique();
  return CreerReference<IInstanciateurProtectionEnvoi, TInstanciateurProtectionEnvoi>();
}
