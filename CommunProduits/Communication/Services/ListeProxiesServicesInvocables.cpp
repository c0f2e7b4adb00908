#include "CommunProduits/Communication/Services/ListeProxiesServicesInvocables.h"

#include <algorithm>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Services/BlocDonneesAnnexes.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"

IPtr<IProxyServiceInvocable> TListeProxiesServicesInvocables::GetProxy(const TGUID& AGuid) const {
  auto it = FProxies.find(AGuid);
  if (it == FProxies.end()) LeverProxyNonRecense(AGuid);
  return it->second.Proxy;
}

void TListeProxiesServicesInvocables::SetProxy(const TGUID& AGuid,
                                               IPtr<IProxyServiceInvocable> AProxy) {
  // The replaced proxy is released once the list is consistent: its service may use the list.
  IPtr<IProxyServiceInvocable> ancien;
  auto it = FProxies.find(AGuid);
  if (!AProxy) {
    if (it == FProxies.end()) return;
    ancien = std::move(it->second.Proxy);
    FProxies.erase(it);
  } else if (it == FProxies.end()) {
    FProxies.emplace(AGuid, TEntree{std::move(AProxy), FRangSuivant++});
  } else {
    ancien = std::exchange(it->second.Proxy, std::move(AProxy));
  }
}

void TListeProxiesServicesInvocables::AjouterProxy(IPtr<IProxyServiceInvocable> AProxy) {
  const TGUID guid = AProxy->GetGuidService();
  SetProxy(guid, std::move(AProxy));
}

void TListeProxiesServicesInvocables::Vider() {
  auto proxies = std::move(FProxies);
  FProxies.clear();
}

bool TListeProxiesServicesInvocables::TryGetServiceDeGuid(const TGUID& AGuid,
                                                          IPtr<IInterface>& AService) const {
  AService = nullptr;
  auto it = FProxies.find(AGuid);
  if (it == FProxies.end()) return false;
  IPtr<IInterface> objet = it->second.Proxy->GetImplementation();
  if (!objet) objet = IPtr<IInterface>(it->second.Proxy.get());
  void* interface = nullptr;
  if (objet->QueryInterface(AGuid, &interface) != S_OK) return false;
  AService = IPtr<IInterface>::Adopter(static_cast<IInterface*>(interface));
  return true;
}

IPtr<IInterface> TListeProxiesServicesInvocables::GetServiceDeGuid(const TGUID& AGuid) const {
  IPtr<IInterface> service;
  if (!TryGetServiceDeGuid(AGuid, service)) LeverProxyNonRecense(AGuid);
  return service;
}

TypeTableauProxies TListeProxiesServicesInvocables::TableauProxies(uint32_t AMasque) const {
  std::vector<const TEntree*> entrees;
  for (const auto& [guid, entree] : FProxies)
    if ((entree.Proxy->GetTypeClient() & AMasque) != 0) entrees.push_back(&entree);
  std::sort(entrees.begin(), entrees.end(),
            [](const TEntree* A, const TEntree* B) { return A->Rang < B->Rang; });
  TypeTableauProxies proxies;
  proxies.reserve(entrees.size());
  for (const TEntree* entree : entrees) proxies.push_back(entree->Proxy);
  return proxies;
}

namespace {

// The serving side's own flags for method ANumero of AProxy, which the request cannot choose:
// its description's; the request's for a proxy without one.
int32_t AutorisationsLocales(const IPtr<IProxyServiceInvocable>& AProxy, int32_t ANumero,
                             int32_t AAutorisations) {
  const IPtr<IAvecInfoServiceInvocable> avecInfo = Supports<IAvecInfoServiceInvocable>(AProxy);
  const IPtr<IInfoServiceInvocable> info = avecInfo ? avecInfo->GetInfoServiceInvocable() : nullptr;
  if (!info || ANumero < 3 || ANumero >= info->NombreMethodes()) return AAutorisations;
  return info->GetAutorisationsSpeciales() | info->GetMethode(ANumero)->AutorisationsSpeciales();
}

}  // namespace

TBytes TListeProxiesServicesInvocables::InvoquerService(
    const TGUID& AGuid, int32_t ANumero, TBytes ABlocParametres, const TBytes& ADonneesAnnexes,
    IGestionDonneesAnnexes* AGestion, const IPtr<IContexteSerialisation>& AContexte,
    int32_t AAutorisations) {
  // Counted for the whole execution: the service may replace or remove its own proxy.
  const IPtr<IProxyServiceInvocable> proxy = GetProxy(AGuid);
  const IPtr<IJournalInvocationsServices> journal = FJournal;
  IPtr<ITransactionBackendServices> transaction;
  if (AGestion && (AAutorisations & kSansDonneesAnnexes) == 0)
    transaction = LireBlocDonneesAnnexes(*AGestion, ADonneesAnnexes, AAutorisations,
                                         AutorisationsLocales(proxy, ANumero, AAutorisations));
  if (transaction) {
    try {
      transaction->Debuter(journal.get());
    } catch (const Exception& e) {
      if (journal) journal->SurException(e, AGuid, ANumero, AAutorisations);
      throw;
    }
  }
  TBytes reponse;
  try {
    reponse = proxy->ExecuterAppel(ANumero, AContexte, std::move(ABlocParametres), AAutorisations,
                                   journal.get());
  } catch (...) {
    try {
      throw;
    } catch (const Exception& e) {
      if (journal) journal->SurException(e, AGuid, ANumero, AAutorisations);
    } catch (...) {
    }
    if (transaction) transaction->Terminer(false);
    throw;
  }
  if (transaction) transaction->Terminer(true);
  return reponse;
}

void TListeProxiesServicesInvocables::ChargerProxiesDistants(
    const IPtr<IInvocateurService>& AInvocateur, TypeClasseFormatSerialisation AFormat,
    IPtr<IGestionDonneesAnnexes>& AGestion, TRecepteurProxiesNotification* ARecepteur) {
  constexpr int32_t kAutorisationsGestionProxies = 0x8100;
  constexpr uint32_t kTypeClientGestionProxies = 0x80000000;
  TypeTableauProxies proxies;
  TypeTableauProxies proxiesNotif;
  IPtr<IGestionDonneesAnnexes> gestion;
  {
    const IPtr<IProxyServiceInvocable> proxyGestion =
        TProxyGeneriqueServiceInvocable::CreerPour<IServiceGestionProxies>(
            CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
                KzDeclarationDe<IServiceGestionProxies>::Declaration(),
                kAutorisationsGestionProxies),
            kTypeClientGestionProxies, false, AFormat);
    proxyGestion->SetInvocateur(AInvocateur);
    Supports<IServiceGestionProxies>(proxyGestion)
        ->RecupererProxies(AInvocateur->TypeDeClient(), proxies, gestion, proxiesNotif);
  }
  AGestion = std::move(gestion);
  for (IPtr<IProxyServiceInvocable>& proxy : proxies) {
    if (!proxy) continue;
    const TGUID guid = proxy->GetGuidService();
    if (const IPtr<IProxyRecu> recu = Supports<IProxyRecu>(proxy)) {
      if (recu->GetEtatRecu() == eprRefuse) {
        Tracer(Format(u"Proxy refusé %s : %s", {guid.Texte(), recu->GetDifferenceRecue()}));
        continue;
      }
      if (recu->GetEtatRecu() == eprOpaque)
        Tracer(Format(u"Proxy opaque %s : service inconnu", {guid.Texte()}));
    }
    proxy->SetInvocateur(AInvocateur);
    AjouterProxy(proxy);
  }
  // They execute what the peer notifies: no invoker towards it.
  if (ARecepteur)
    for (IPtr<IProxyServiceInvocable>& proxy : proxiesNotif)
      if (proxy) ARecepteur->RecevoirProxyNotification(std::move(proxy));
  if (const IPtr<IServiceVerificationContraintesApplicatives> verification =
          TryGetService<IServiceVerificationContraintesApplicatives>())
    verification->VerifierContraintesApplicatives();
}
