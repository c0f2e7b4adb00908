/*
 * Keeps one shared, replaceable reference in a function-local static, created at first use;
 * setting null releases the holder's reference to the previous object.
 */
#include "CommunProduits/Affichage/Controles/InstanciateursServicesComposants.h"

#include <utility>

namespace {

IPtr<IInstanciateursServicesComposants>& Detenteur() {
  static IPtr<IInstanciateursServicesComposants> detenteur;
  return detenteur;
}

}  // namespace

IPtr<IInstanciateursServicesComposants> InstanciateursServicesComposants() { return Detenteur(); }

void DefinirInstanciateursServicesComposants(IPtr<IInstanciateursServicesComposants> AValeur) {
  Detenteur() = std::move(AValeur);
}
