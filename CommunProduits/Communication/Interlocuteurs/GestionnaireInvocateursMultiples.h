#pragma once

// The invokers of one owner, one per subscriber type, and the client/server flavour that binds
// notification proxies to them. Thread: the application's.

#include <unordered_map>

#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Communication/Services/ListeProxiesServicesInvocables.h"

enum TypeAssocProxyInvocateurMultiple : uint8_t {
  apiProxyDelencheInvocateur,  // calls executed by the proxy reach the local subscribers
  apiInvocateurDelencheProxy,  // calls of the invoker are marshalled by the proxy
};

class TGestionnaireInvocateursMultiples {
 public:
  explicit TGestionnaireInvocateursMultiples(TypeGestionExceptionInvocationMultiple AGestion)
      : FGestion(AGestion) {}
  TGestionnaireInvocateursMultiples(const TGestionnaireInvocateursMultiples&) = delete;
  TGestionnaireInvocateursMultiples& operator=(const TGestionnaireInvocateursMultiples&) = delete;
  virtual ~TGestionnaireInvocateursMultiples();

  TypeGestionExceptionInvocationMultiple GetGestionException() const { return FGestion; }

  // The one invoker of T (an invocable interface or a TDelegue); for an interface, the same as
  // GetInvocateurDeService for its GUID.
  template <class T>
  IPtr<IInvocateurMultiple<T>> GetInvocateur() {
    static const char cle = 0;
    auto it = FDictParType.find(&cle);
    if (it != FDictParType.end())
      return IPtr<IInvocateurMultiple<T>>(static_cast<IInvocateurMultiple<T>*>(it->second.get()));
    IPtr<IInvocateurMultiple<T>> invocateur;
    if constexpr (Interface<T>)
      invocateur = InvocateurInterface(EntreeServiceInvocable<T>());
    else
      invocateur =
          CreerReference<IInvocateurMultiple<T>,
                         TObjInvocateurMultiplePtrMethode<typename T::Signature>>(FGestion);
    // Every invoker interface is an IInterface at the same address.
    FDictParType.emplace(&cle, IPtr<IInterface>(invocateur.get()));
    return invocateur;
  }

  // The interface invoker of AInfo's GUID, over the local declaration of that GUID; null when
  // this process declares none.
  IPtr<IInvocateurMultipleInterface> GetInvocateurDeService(
      const IPtr<IInfoServiceInvocable>& AInfo);

 private:
  IPtr<IInvocateurMultipleInterface> InvocateurInterface(const TEntreeServiceInvocable& AEntree);

  TypeGestionExceptionInvocationMultiple FGestion;
  std::unordered_map<const void*, IPtr<IInterface>> FDictParType;
  std::unordered_map<TGUID, IPtr<IInvocateurMultipleInterface>, HachageGuid> FDictParGuid;
};

// Holds notification proxies and binds them to its invokers; always geiAbandonner.
class TGestionnaireInvocateursMultiplesCS : public TGestionnaireInvocateursMultiples,
                                            public TRecepteurProxiesNotification {
 public:
  TGestionnaireInvocateursMultiplesCS() : TGestionnaireInvocateursMultiples(geiAbandonner) {}
  ~TGestionnaireInvocateursMultiplesCS() override;

  void AjouterProxy(IPtr<IProxyServiceInvocable> AProxy, TypeAssocProxyInvocateurMultiple AAssoc);
  // The peer's notification proxies execute what it notifies: they trigger the invokers.
  void RecevoirProxyNotification(IPtr<IProxyServiceInvocable> AProxy) override {
    AjouterProxy(std::move(AProxy), apiProxyDelencheInvocateur);
  }
  TypeTableauProxies TableauProxies(uint32_t AMasque) const {
    return FListeProxies.TableauProxies(AMasque);
  }
  TBytes InvoquerService(const TGUID& AGuid, int32_t ANumero, TBytes ABlocParametres,
                         const TBytes& ADonneesAnnexes, IGestionDonneesAnnexes* AGestion,
                         const IPtr<IContexteSerialisation>& AContexte, int32_t AAutorisations) {
    return FListeProxies.InvoquerService(AGuid, ANumero, std::move(ABlocParametres),
                                         ADonneesAnnexes, AGestion, AContexte, AAutorisations);
  }
  // Unbinds every proxy, then empties the list.
  void ViderListeProxies();
  // Binds AAutre's proxies to this manager's invokers; they stay in AAutre's list.
  void AbonnerProxies(const TGestionnaireInvocateursMultiplesCS& AAutre,
                      TypeAssocProxyInvocateurMultiple AAssoc);
  void DesabonnerProxies(const TGestionnaireInvocateursMultiplesCS& AAutre);

  void AssocierProxy(const IPtr<IProxyServiceInvocable>& AProxy,
                     TypeAssocProxyInvocateurMultiple AAssoc);
  void DissocierProxy(const IPtr<IProxyServiceInvocable>& AProxy);

  void SetTrace(TypeTraceServices ATrace) { FTrace = std::move(ATrace); }

 private:
  // Null, traced, for a proxy whose GUID this process does not declare.
  IPtr<IInvocateurMultipleInterface> InvocateurDuProxy(const IPtr<IProxyServiceInvocable>& AProxy);

  TListeProxiesServicesInvocables FListeProxies;
  TypeTraceServices FTrace;
};

// Declares notification proxies in one statement: a descendant's DefinirProxies builds each proxy
// and hands it to Declarer. Use: Declarer<TDescendant>(manager, invoker, ...).
class TDeclProxyNotification {
 public:
  TDeclProxyNotification(TGestionnaireInvocateursMultiplesCS& AGestInvocateursCS,
                         IPtr<IInvocateurService> AInvocateurService)
      : FGestInvocateursCS(AGestInvocateursCS), FInvocateurService(std::move(AInvocateurService)) {}
  virtual ~TDeclProxyNotification() = default;

  template <class T, class... A>
  static void Declarer(TGestionnaireInvocateursMultiplesCS& AGestInvocateursCS,
                       IPtr<IInvocateurService> AInvocateurService, A&&... AArgs) {
    T declaration(AGestInvocateursCS, std::move(AInvocateurService), std::forward<A>(AArgs)...);
    static_cast<TDeclProxyNotification&>(declaration).DefinirProxies();
  }

 protected:
  virtual void DefinirProxies() = 0;
  // The proxy gets the invoker, then is bound with apiInvocateurDelencheProxy.
  void Declarer(IPtr<IProxyServiceInvocable> AProxy);

 private:
  TGestionnaireInvocateursMultiplesCS& FGestInvocateursCS;
  IPtr<IInvocateurService> FInvocateurService;
};
