#pragma once

// The waiting subscriber of one synchronous call: it keeps the answer or the exception, and is
// the end condition of the wait that runs the application meanwhile. Thread: the application's.

#include <memory>

#include "CommunProduits/Communication/Services/GestionnaireReponses.h"
#include "CommunProduits/Execution/Attente.h"

class IAbonneReponseServiceInvocableSynchrone : public IAbonneReponseServiceInvocable {
 public:
  static constexpr TGUID IID{"{909BE5E6-03B4-4C0C-BE28-87D1EF647399}"};
  using Parent = IAbonneReponseServiceInvocable;

  // Waits until the exchange ends (checked at least every ADelaiMaxAvantVerif ms; 0: no limit).
  // Returns the answer, or raises the exception received, the cancellation's Exception, or
  // EAbort when the application's stop ended the wait.
  virtual TBytes Attendre(const IPtr<IAttente>& AAttente, int64_t ADelaiMaxAvantVerif) = 0;
};

class TAbonneReponseServiceInvocableSynchrone
    : public TImplemente<TObjetInterfacable, IConditionFinDAttente,
                         IAbonneReponseServiceInvocableSynchrone> {
 public:
  KZ_CLASSE(TAbonneReponseServiceInvocableSynchrone, TObjetInterfacable)

  // AInterruptible: the application's stop ends the wait.
  explicit TAbonneReponseServiceInvocableSynchrone(bool AInterruptible)
      : TImplemente(true), FInterruptible(AInterruptible) {}

  bool EstAtteinte(bool AArretDemande, bool AApresTraitements) override;

  void SurReponse(int32_t ANumeroMethode, const IPtr<IContexteSerialisation>& AContexte,
                  TBytes AOctets, int32_t AAutorisations) override;
  void SurException(std::unique_ptr<Exception> AException) override {
    FExceptionRecue = std::move(AException);
  }
  void Terminer(bool AAbandon, const String& AMessage) override;

  TBytes Attendre(const IPtr<IAttente>& AAttente, int64_t ADelaiMaxAvantVerif) override;

  bool EstTerminee() const { return FTerminee; }
  bool EstInterrompue() const { return FInterrompue; }

 private:
  bool FInterruptible;
  bool FInterrompue = false;
  bool FTerminee = false;
  TBytes FReponse;
  std::unique_ptr<Exception> FExceptionRecue;
};
