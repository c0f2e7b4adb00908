#pragma once

#include <functional>
#include <unordered_map>

#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"

// A trace line of the remote-call layer; the default traces nothing.
using TypeTraceServices = std::function<void(const String& ALigne)>;

// Where ChargerProxiesDistants hands the peer's notification proxies: the interlocutor's invokers,
// which bind them to the local subscribers.
class TRecepteurProxiesNotification {
 public:
  virtual void RecevoirProxyNotification(IPtr<IProxyServiceInvocable> AProxy) = 0;

 protected:
  ~TRecepteurProxiesNotification() = default;
};

// The proxies of one interlocutor by service GUID: executes the requests addressed to its own
// services, and hands out the peer's services loaded from it. Thread: the application's.
class TListeProxiesServicesInvocables {
 public:
  TListeProxiesServicesInvocables() = default;
  TListeProxiesServicesInvocables(const TListeProxiesServicesInvocables&) = delete;
  TListeProxiesServicesInvocables& operator=(const TListeProxiesServicesInvocables&) = delete;
  ~TListeProxiesServicesInvocables() { Vider(); }

  bool ProxyRecense(const TGUID& AGuid) const { return FProxies.contains(AGuid); }
  // "Service non recensé {…}" when absent.
  IPtr<IProxyServiceInvocable> GetProxy(const TGUID& AGuid) const;
  // Adds or replaces (the replaced one is released, the place kept); null removes.
  void SetProxy(const TGUID& AGuid, IPtr<IProxyServiceInvocable> AProxy);
  void AjouterProxy(IPtr<IProxyServiceInvocable> AProxy);
  void Vider();

  // The interface of AGuid of the proxy's implementation, else of the proxy itself (its generated
  // one on the calling side); false when there is none.
  bool TryGetServiceDeGuid(const TGUID& AGuid, IPtr<IInterface>& AService) const;
  IPtr<IInterface> GetServiceDeGuid(const TGUID& AGuid) const;
  template <Interface I>
  IPtr<I> TryGetService() const {
    IPtr<IInterface> service;
    if (!TryGetServiceDeGuid(I::IID, service)) return nullptr;
    // An interface pointer is its IInterface at the same address.
    return IPtr<I>::Adopter(static_cast<I*>(service.Detacher()));
  }

  // The proxies whose client-kind mask shares a bit with AMasque, in the order their GUIDs were
  // first registered.
  TypeTableauProxies TableauProxies(uint32_t AMasque) const;

  // Executes a request for a service of this process, in the transaction that AGestion opens
  // from the annex data (none with 0x8000); returns the answer block.
  TBytes InvoquerService(const TGUID& AGuid, int32_t ANumero, TBytes ABlocParametres,
                         const TBytes& ADonneesAnnexes, IGestionDonneesAnnexes* AGestion,
                         const IPtr<IContexteSerialisation>& AContexte, int32_t AAutorisations);

  // Loads the proxies the peer behind AInvocateur offers, gives them AInvocateur and registers
  // them; the peer's notification proxies go to ARecepteur, when given, so that what the
  // peer notifies reaches the local subscribers. Then runs the peer's verification of application
  // constraints when it offers one. AGestion receives the peer's annex-data manager before that
  // verification, which is a call of the peer's like any other: it carries the annex data.
  void ChargerProxiesDistants(const IPtr<IInvocateurService>& AInvocateur,
                              TypeClasseFormatSerialisation AFormat,
                              IPtr<IGestionDonneesAnnexes>& AGestion,
                              TRecepteurProxiesNotification* ARecepteur = nullptr);

  IPtr<IJournalInvocationsServices> GetJournalInvocations() const { return FJournal; }
  void SetJournalInvocations(IPtr<IJournalInvocationsServices> AJournal) {
    FJournal = std::move(AJournal);
  }
  void SetTrace(TypeTraceServices ATrace) { FTrace = std::move(ATrace); }

 private:
  struct TEntree {
    IPtr<IProxyServiceInvocable> Proxy;
    uint64_t Rang;
  };

  void Tracer(const String& ALigne) const {
    if (FTrace) FTrace(ALigne);
  }

  std::unordered_map<TGUID, TEntree, HachageGuid> FProxies;
  uint64_t FRangSuivant = 0;
  IPtr<IJournalInvocationsServices> FJournal;
  TypeTraceServices FTrace;
};

// Flags of a request executed without reading its annex data.
inline constexpr int32_t kSansDonneesAnnexes = 0x8000;
