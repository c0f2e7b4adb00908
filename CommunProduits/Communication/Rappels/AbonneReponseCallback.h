#pragma once

// The caller's side of a callback parameter: the pending exchange under which the called side
// calls back. Thread: the application's.

#include "CommunProduits/Communication/Services/GestionnaireReponses.h"

class TAbonneReponseCallback
    : public TImplemente<TObjetInterfacable, IAbonneReponseServiceInvocable> {
 public:
  KZ_CLASSE(TAbonneReponseCallback, TObjetInterfacable)

  // AProxy: a local proxy whose implementation is the caller's callback object.
  explicit TAbonneReponseCallback(IPtr<IProxyServiceInvocable> AProxy)
      : TImplemente(true), FProxy(std::move(AProxy)) {}

  // Runs method ANumeroMethode of the callback object; its result bytes are dropped.
  void SurReponse(int32_t ANumeroMethode, const IPtr<IContexteSerialisation>& AContexte,
                  TBytes AOctets, int32_t AAutorisations) override;
  void SurException(std::unique_ptr<Exception> AException) override { (void)AException; }
  // Tells a callback object that offers ICallbackServiceAsynchrone, then lets go of it, also when
  // it raises.
  void Terminer(bool AAbandon, const String& AMessage) override;

  const IPtr<IProxyServiceInvocable>& GetProxy() const { return FProxy; }

 private:
  IPtr<IProxyServiceInvocable> FProxy;
};
