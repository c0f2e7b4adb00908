/*
 * Hands a blocking job's worker to the idle pass and collects it once. Enregistrer stores the
 * worker and joins the registry; a pass then calls Executer, which returns at once until the
 * worker has ended. Executer and SetActif share FThread, whose presence is the active state.
 */
#include "CommunProduits/Execution/ServiceVeskGestionThreadSecondaire.h"

#include "CommunProduits/Execution/ServicesApplication.h"

TServiceTraitementLongBloquantThreadSecondaire::~TServiceTraitementLongBloquantThreadSecondaire() =
    default;

void TServiceTraitementLongBloquantThreadSecondaire::Enregistrer(TKzThread* AThread) {
  FThread.reset(AThread);
  TServicesApplication::Ajouter(ReferenceVers<IServiceVesk>(this), dsiIdle, psiIndifferent, true);
}

void TServiceTraitementLongBloquantThreadSecondaire::SetActif(bool AActif) {
  // Activation follows from the worker's presence; deactivation waits for it and drops it.
  if (!AActif) FThread.reset();
}

bool TServiceTraitementLongBloquantThreadSecondaire::Executer() {
  if (!FThread || !FThread->GetFini()) return true;
  // The registry may hold the last reference.
  const auto garde = ReferenceVers<IServiceVesk>(this);
  // Done before TraiterFinThread, so a collection that raises is not tried again at the next pass.
  TServicesApplication::Enlever(this);
  FThread->AttendreFin();
  try {
    TraiterFinThread();
  } catch (...) {
    FThread.reset();
    throw;
  }
  FThread.reset();
  ApresTraitement();
  return true;
}

bool TServiceTraitementLongBloquantThreadSecondaire::EntrerNonReentrant() {
  if (FCompteurReentrance != 0) return false;
  FCompteurReentrance = 1;
  return true;
}
