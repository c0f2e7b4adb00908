/*
 * Keeps one process-wide factory pointer in a function-local static, created on first use; reading
 * returns a copy and setting moves the new pointer in.
 */
#include "CommunProduits/Affichage/Listes/InstanciateursServicesListe.h"

#include <utility>

namespace {

IPtr<IInstanciateursServicesListe>& DetenteurServicesListe() {
  static IPtr<IInstanciateursServicesListe> detenteur;
  return detenteur;
}

}  // namespace

IPtr<IInstanciateursServicesListe> InstanciateursServicesListe() {
  return DetenteurServicesListe();
}

void DefinirInstanciateursServicesListe(IPtr<IInstanciateursServicesListe> AValeur) {
  DetenteurServicesListe() = std::move(AValeur);
}
