/*
 * Runs a worker's body on its own thread and keeps any exception for the watcher to read, pairing
 * the registration with a single deregistration from the body or the destructor.
 */
#include "CommunProduits/Internet/ThreadTraitementConfigClientsHttp.h"

TThreadTraitementConfigClientsHttp::TThreadTraitementConfigClientsHttp(
    TThreadConfigClientsHttp& AThreadConfig)
    : TKzThread(nullptr, false), FThreadConfig(AThreadConfig) {
  FThreadConfig.InscrireTravailleur();
}

TThreadTraitementConfigClientsHttp::~TThreadTraitementConfigClientsHttp() {
  if (FInscrit) FThreadConfig.DesinscrireTravailleur(false);
}

void TThreadTraitementConfigClientsHttp::Execute() {
  try {
    Travailler();
  } catch (...) {
    FExceptionTravail = std::current_exception();
  }
  // Set once the exception is stored, because a reader that sees true goes on to read the results.
  FTermine.store(true);
  FInscrit = false;
  FThreadConfig.DesinscrireTravailleur(true);
}
