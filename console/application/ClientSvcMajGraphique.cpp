/*
 * Builds the update client in two layers: the low-level one takes over ACreation, the secondary
 * one wraps it.
 */
#include "console/application/ClientSvcMajGraphique.h"

IPtr<IClientSvcMaj> CreerClientSvcMajGraphiqueSecondaire(TypeCreationClientSvcMaj ACreation) {
  return CreerReference<IClientSvcMaj, TClientSvcMajNonGraphiqueSecondaire>(
      CreerReference<IClientBasNiveauSvcMaj, TClientBasNiveauSvcMajNonGraphique>(
          std::move(ACreation)));
}
