#pragma once

#include "CommunProduits/Communication/Services/ListeProxiesServicesInvocables.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"

// Base of the implementations of remotely callable services: the object implements its service
// interface and publishes itself into a proxy list as soon as it is made, by
// CreerServiceInvocable. It frees itself with its last reference; its proxy, once registered,
// holds one, so it lives as long as its proxy stays in the list.
class TServiceInvocable : public TObjetInterfacable {
 public:
  KZ_CLASSE(TServiceInvocable, TObjetInterfacable)

  explicit TServiceInvocable(TListeProxiesServicesInvocables& AListe)
      : TObjetInterfacable(true), FListe(&AListe) {}

 protected:
  // Describes the service (DecrireService), adjusts single methods' flags, makes its generic
  // proxy and publishes it (Publier). Everything it needs is set by the constructor.
  virtual void DeclarerProxy() = 0;

  template <class I>
  static IPtr<IInfoServiceInvocable> DecrireService(int32_t AAutorisationsSpeciales) {
    return CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
        KzDeclarationDe<I>::Declaration(), AAutorisationsSpeciales);
  }
  // The proxy gets this object as its implementation and is registered, replacing one of the
  // same GUID.
  void Publier(IPtr<IProxyServiceInvocable> AProxy);

 private:
  template <class T, class... A>
  friend IPtr<T> CreerServiceInvocable(A&&... AArgs);

  // Not counted; valid only while DeclarerProxy publishes (the list may go before the service).
  TListeProxiesServicesInvocables* FListe;
};

// Makes a service and publishes it; when describing or publishing raises, nothing is published
// and the service is freed.
template <class T, class... A>
IPtr<T> CreerServiceInvocable(A&&... AArgs) {
  auto service = CreerReference<T>(std::forward<A>(AArgs)...);
  static_cast<TServiceInvocable&>(*service).DeclarerProxy();
  static_cast<TServiceInvocable&>(*service).FListe = nullptr;
  return service;
}
