#include "CommunProduits/Communication/Interlocuteurs/AbonneReponseServiceInvocableSynchrone.h"

bool TAbonneReponseServiceInvocableSynchrone::EstAtteinte(bool AArretDemande,
                                                          bool AApresTraitements) {
  (void)AApresTraitements;
  if (AArretDemande && FInterruptible && !FTerminee) {
    FInterrompue = true;
    FTerminee = true;
  }
  return FTerminee;
}

void TAbonneReponseServiceInvocableSynchrone::SurReponse(
    int32_t ANumeroMethode, const IPtr<IContexteSerialisation>& AContexte, TBytes AOctets,
    int32_t AAutorisations) {
  (void)ANumeroMethode;
  (void)AContexte;
  (void)AAutorisations;
  FReponse = std::move(AOctets);
}

void TAbonneReponseServiceInvocableSynchrone::Terminer(bool AAbandon, const String& AMessage) {
  if (FTerminee) return;
  FTerminee = true;
  if (AAbandon && !FExceptionRecue) FExceptionRecue = std::make_unique<Exception>(AMessage);
}

TBytes TAbonneReponseServiceInvocableSynchrone::Attendre(const IPtr<IAttente>& AAttente,
                                                         int64_t ADelaiMaxAvantVerif) {
  auto condition = ReferenceVers<IConditionFinDAttente>(this);
  AAttente->Attendre(condition, ADelaiMaxAvantVerif);
  if (FExceptionRecue) {
    const std::unique_ptr<Exception> exception = std::move(FExceptionRecue);
    exception->Relancer();
  }
  if (FInterrompue) throw EAbort(u"L'attente a été interrompue avant d'obtenir une réponse.");
  return std::move(FReponse);
}
