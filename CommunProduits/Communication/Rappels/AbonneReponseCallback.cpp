/*
 * Hands each call back received under a pending exchange to the local proxy of the caller's
 * object, until Terminer takes that proxy away.
 */
#include "CommunProduits/Communication/Rappels/AbonneReponseCallback.h"

#include <utility>

#include "CommunProduits/Communication/Rappels/InterfacesCallbackStatut.h"

void TAbonneReponseCallback::SurReponse(int32_t ANumeroMethode,
                                        const IPtr<IContexteSerialisation>& AContexte,
                                        TBytes AOctets, int32_t AAutorisations) {
  // The call back may end the exchange, and this subscriber with it.
  const auto garde = ReferenceVers<IAbonneReponseServiceInvocable>(this);
  // The local copy keeps the proxy alive for the whole call, even if the call leads to Terminer.
  if (const IPtr<IProxyServiceInvocable> proxy = FProxy)
    proxy->ExecuterAppel(ANumeroMethode, AContexte, std::move(AOctets), AAutorisations, nullptr);
}

void TAbonneReponseCallback::Terminer(bool AAbandon, const String& AMessage) {
  // Emptied before the object is told, so a nested or second Terminer returns at once.
  const IPtr<IProxyServiceInvocable> proxy = std::exchange(FProxy, nullptr);
  if (!proxy) return;
  if (const IPtr<ICallbackServiceAsynchrone> asynchrone =
          Supports<ICallbackServiceAsynchrone>(proxy->GetImplementation()))
    asynchrone->SurErreurServiceAsynchrone(AAbandon, AMessage);
}
