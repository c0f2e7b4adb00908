#include "CommunProduits/Internet/TraitementConfigClientsHttp.h"

TTraitementConfigClientsHttp::TTraitementConfigClientsHttp(IPtr<IReveilThread> AReveilThread)
    : TImplemente(true), FReveilThread(std::move(AReveilThread)) {}

void TTraitementConfigClientsHttp::ReveillerAttente() {
  if (FReveilThread) FReveilThread->Reveiller(nullptr);
}

void TTraitementConfigClientsHttp::Achever() {
  FAcheve.store(true);
  ReveillerAttente();
}
