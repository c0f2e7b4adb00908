/*
 * Keeps one factory function for the process and uses it to fill the two service holders, which
 * can later be emptied. It must be set before the filling, which otherwise leaves the holders
 * untouched.
 */
#include "console/coquille/InstanciateursServicesGraphiques.h"

namespace {

TypeFabriqueInstanciateursServices& Fabrique() {
  // Built at the first call, so it is ready whatever the order of static initialisation.
  static TypeFabriqueInstanciateursServices fabrique;
  return fabrique;
}

}  // namespace

void DefinirFabriqueInstanciateursServices(TypeFabriqueInstanciateursServices AFabrique) {
  Fabrique() = std::move(AFabrique);
}

void RemplirInstanciateursServices() {
  if (!Fabrique()) return;
  TypeInstanciateursServicesGraphiques instanciateurs = Fabrique()();
  DefinirInstanciateursServicesComposants(std::move(instanciateurs.Composants));
  DefinirInstanciateursServicesListe(std::move(instanciateurs.Liste));
}

void ViderInstanciateursServices() {
  DefinirInstanciateursServicesComposants(nullptr);
  DefinirInstanciateursServicesListe(nullptr);
}
