/*
 * Runs scheduled tasks from the application services. On the first registration the singleton
 * creates a TServicesTachesPlanifiees, which registers one task service per trigger with
 * TServicesApplication; each service checks its own list whenever Executer is called. Additions
 * and removals go down the same chain, so a task must be removed under the trigger it was added
 * with.
 */
#include "CommunProduits/Execution/ServiceTachesPlanifiees.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

bool TServiceTachesPlanifiees::Executer() {
  if (FTaches.empty()) return true;
  // A task may add or remove tasks while it runs, which would invalidate an iteration over
  // FTaches. The copy also holds references: a task removed during the round stays alive and is
  // still checked in it, while an added one waits for the next.
  const std::vector<IPtr<ITachePlanifieeMin>> instantane = FTaches;
  for (const IPtr<ITachePlanifieeMin>& tache : instantane) {
    try {
      tache->ExecuterSiEcheance();
    } catch (const std::exception&) {
      // A task reports its own errors.
    }
  }
  return true;
}

void TServiceTachesPlanifiees::AjouterTache(const IPtr<ITachePlanifieeMin>& ATache) {
  assert(EstThreadPrincipal());
  FTaches.push_back(ATache);
}

void TServiceTachesPlanifiees::EnleverTache(ITachePlanifieeMin* ATache) {
  assert(EstThreadPrincipal());
  auto position =
      std::find_if(FTaches.begin(), FTaches.end(),
                   [&](const IPtr<ITachePlanifieeMin>& t) { return t.get() == ATache; });
  if (position == FTaches.end()) return;
  // Released once the list is consistent: the task's destructor may come back here.
  const IPtr<ITachePlanifieeMin> enlevee = std::move(*position);
  FTaches.erase(position);
}

TServicesTachesPlanifiees::TServicesTachesPlanifiees() {
  try {
    for (TypeDeclenchementServiceVesk declenchement : {dsiBouclePrincApp, dsiIdle}) {
      // The trigger's value is the index into FServices: dsiBouclePrincApp is 0, dsiIdle is 1. A
      // new trigger needs a larger array.
      FServices[declenchement] = CreerReference<TServiceTachesPlanifiees>();
      TServicesApplication::Ajouter(FServices[declenchement], declenchement, psiIndifferent, true);
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor raised, so the services
    // registered so far are removed here.
    EnleverServices();
    throw;
  }
}

TServicesTachesPlanifiees::~TServicesTachesPlanifiees() { EnleverServices(); }

void TServicesTachesPlanifiees::EnleverServices() {
  for (IPtr<IServiceTachesPlanifiees>& service : FServices) {
    // A slot is still null when construction stopped before reaching it.
    if (!service) continue;
    TServicesApplication::Enlever(service.get());
    service.Vider();
  }
}

void TServicesTachesPlanifiees::Ajouter(const IPtr<ITachePlanifieeMin>& ATache,
                                        TypeDeclenchementServiceVesk ADeclenchement) {
  FServices[ADeclenchement]->AjouterTache(ATache);
}

void TServicesTachesPlanifiees::Enlever(ITachePlanifieeMin* ATache,
                                        TypeDeclenchementServiceVesk ADeclenchement) {
  FServices[ADeclenchement]->EnleverTache(ATache);
}

std::unique_ptr<TServicesTachesPlanifiees> TSingletonTachesPlanifiees::FInstance;

void TSingletonTachesPlanifiees::Ajouter(const IPtr<ITachePlanifieeMin>& ATache,
                                         TypeDeclenchementServiceVesk ADeclenchement) {
  assert(EstThreadPrincipal());
  if (!FInstance) {
    FInstance = std::make_unique<TServicesTachesPlanifiees>();
    // Reached only when the creation succeeded; otherwise FInstance stays null and the next
    // registration tries again.
    EnregistrerPourFinalisation<TSingletonTachesPlanifiees>(cfFinalisationPrecoce);
  }
  FInstance->Ajouter(ATache, ADeclenchement);
}

void TSingletonTachesPlanifiees::Enlever(ITachePlanifieeMin* ATache,
                                         TypeDeclenchementServiceVesk ADeclenchement) {
  assert(EstThreadPrincipal());
  if (FInstance) FInstance->Enlever(ATache, ADeclenchement);
}

void TSingletonTachesPlanifiees::Finaliser() {
  // FInstance is null before the services are destroyed, so a task whose destructor calls Enlever
  // finds no instance and does nothing.
  std::unique_ptr<TServicesTachesPlanifiees> instance = std::move(FInstance);
}
