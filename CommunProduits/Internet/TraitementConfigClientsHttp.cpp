/*
 * Signals the end of a treatment: the done flag is stored before the wake-up, so the woken thread
 * finds it set.
 */
#include "CommunProduits/Internet/TraitementConfigClientsHttp.h"

TTraitementConfigClientsHttp::TTraitementConfigClientsHttp(const IPtr<IReveilThread>& AReveilThread)
    : TImplemente(true), FReveilThread(AReveilThread.get()) {}

void TTraitementConfigClientsHttp::ReveillerAttente() {
  // Null when the treatment was created without a waiter.
  if (FReveilThread) FReveilThread->Reveiller(nullptr);
}

void TTraitementConfigClientsHttp::Achever() {
  FAcheve.store(true);
  ReveillerAttente();
}
