#pragma once

// The service every interlocutor offers its peers so that they ask it, right after loading its
// proxies, to check its application constraints against them: its subscribers decide.

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Communication/Services/ServiceInvocable.h"

class TServiceVerificationContraintesApplicatives
    : public TImplemente<TServiceInvocable, IServiceVerificationContraintesApplicatives> {
 public:
  KZ_CLASSE(TServiceVerificationContraintesApplicatives, TServiceInvocable)

  // AListeProxies is the interlocutor's, which it publishes itself in; the interlocutor empties
  // it when it closes, which ends the service.
  TServiceVerificationContraintesApplicatives(TListeProxiesServicesInvocables& AListeProxies,
                                              IPtr<IInterlocuteur> AInterlocuteur)
      : TImplemente(AListeProxies), FInterlocuteur(std::move(AInterlocuteur)) {}

  void VerifierContraintesApplicatives() override {
    FInterlocuteur->VerifierContraintesApplicatives();
  }

 protected:
  void DeclarerProxy() override;

 private:
  IPtr<IInterlocuteur> FInterlocuteur;
};
