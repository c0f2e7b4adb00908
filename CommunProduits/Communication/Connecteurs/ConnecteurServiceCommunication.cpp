#include "CommunProduits/Communication/Connecteurs/ConnecteurServiceCommunication.h"

#include "CommunProduits/Execution/ServicesApplication.h"

void DetacherServiceCommunication(const IPtr<IServiceCommunication>& AService) {
  while (AService->GetActif()) AService->SetActif(false);
  TServicesApplication::Enlever(AService.get());
  AService->SetPileInvocations(nullptr);
  AService->SetAbonnes(nullptr);
  AService->SetAbonnesDemandesDifferees(nullptr);
}

void AttacherServiceCommunication(const IPtr<IServiceCommunication>& AService,
                                  TPileInvocationsMultiples& APile,
                                  const IPtr<IInvocateurMultipleInterface>& AAbonnes,
                                  const IPtr<IInvocateurMultipleInterface>& AAbonnesDifferees) {
  AService->SetPileInvocations(&APile);
  AService->SetAbonnes(AAbonnes);
  AService->SetAbonnesDemandesDifferees(AAbonnesDifferees);
  try {
    TServicesApplication::Ajouter(IPtr<IServiceVesk>(AService.get()), dsiIdle, psiIndifferent,
                                  false);
  } catch (...) {
    AService->SetPileInvocations(nullptr);
    AService->SetAbonnes(nullptr);
    AService->SetAbonnesDemandesDifferees(nullptr);
    throw;
  }
}
