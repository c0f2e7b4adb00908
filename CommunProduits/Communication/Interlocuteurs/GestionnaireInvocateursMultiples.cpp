/*
 * Gives each declared service GUID a single multiple invoker and ties notification proxies to it
 * in one of two directions. A proxy is matched to its invoker by the GUID of its service
 * description, resolved in the local registry. Binding either makes the invoker the proxy's
 * implementation or adds the proxy to the invoker's subscribers, and unbinding works out from the
 * proxy which of the two was done. A proxy of an unknown service is traced and left unbound.
 */
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"

#include "CommunProduits/Base/Format.h"

TGestionnaireInvocateursMultiples::~TGestionnaireInvocateursMultiples() = default;

IPtr<IInvocateurMultipleInterface> TGestionnaireInvocateursMultiples::InvocateurInterface(
    const TEntreeServiceInvocable& AEntree) {
  auto it = FDictParGuid.find(AEntree.Guid());
  if (it != FDictParGuid.end()) return it->second;
  IPtr<IInvocateurMultipleInterface> invocateur = InstancierInvocateurMultiple(AEntree, FGestion);
  // An empty GUID identifies no service: stored, it would make unrelated interfaces share one
  // invoker. Such an entry gets a new invoker at each call here.
  if (!AEntree.Guid().EstVide()) FDictParGuid.emplace(AEntree.Guid(), invocateur);
  return invocateur;
}

IPtr<IInvocateurMultipleInterface> TGestionnaireInvocateursMultiples::GetInvocateurDeService(
    const IPtr<IInfoServiceInvocable>& AInfo) {
  const TGUID guid = AInfo->GetGuidService();
  auto it = FDictParGuid.find(guid);
  if (it != FDictParGuid.end()) return it->second;
  // A description received from a peer never drives the local calls.
  const std::optional<TEntreeServiceInvocable> entree = TRegistreServicesInvocables::Chercher(guid);
  if (!entree) return nullptr;
  return InvocateurInterface(*entree);
}

// The proxies are unbound in this body because the invoker dictionaries belong to the base class
// and are destroyed only after it.
TGestionnaireInvocateursMultiplesCS::~TGestionnaireInvocateursMultiplesCS() { ViderListeProxies(); }

IPtr<IInvocateurMultipleInterface> TGestionnaireInvocateursMultiplesCS::InvocateurDuProxy(
    const IPtr<IProxyServiceInvocable>& AProxy) {
  // A proxy that does not offer its service description is treated like one of an unknown service.
  const IPtr<IAvecInfoServiceInvocable> avecInfo = Supports<IAvecInfoServiceInvocable>(AProxy);
  IPtr<IInvocateurMultipleInterface> invocateur =
      avecInfo ? GetInvocateurDeService(avecInfo->GetInfoServiceInvocable()) : nullptr;
  if (!invocateur && FTrace)
    FTrace(Format(u"Proxy de notification non associé %s : service inconnu",
                  {AProxy->GetGuidService().Texte()}));
  return invocateur;
}

void TGestionnaireInvocateursMultiplesCS::AjouterProxy(IPtr<IProxyServiceInvocable> AProxy,
                                                       TypeAssocProxyInvocateurMultiple AAssoc) {
  // Listed before binding and whatever its outcome, so a proxy without an invoker stays in the
  // list and InvoquerService still goes through it.
  FListeProxies.AjouterProxy(AProxy);
  AssocierProxy(AProxy, AAssoc);
}

void TGestionnaireInvocateursMultiplesCS::AssocierProxy(const IPtr<IProxyServiceInvocable>& AProxy,
                                                        TypeAssocProxyInvocateurMultiple AAssoc) {
  const IPtr<IInvocateurMultipleInterface> invocateur = InvocateurDuProxy(AProxy);
  if (!invocateur) return;
  // In the first direction, a call executed by the proxy runs the invoker, which passes it to the
  // subscribers. In the other, the proxy is itself a subscriber, and a call on the invoker reaches
  // the peer through it.
  if (AAssoc == apiProxyDelencheInvocateur)
    AProxy->SetImplementation(invocateur->GetInvocateur());
  else
    invocateur->Ajouter(IPtr<IInterface>(AProxy.get()), false);
}

void TGestionnaireInvocateursMultiplesCS::DissocierProxy(
    const IPtr<IProxyServiceInvocable>& AProxy) {
  // An implementation marks a proxy bound as apiProxyDelencheInvocateur, and clearing it is
  // enough. Without one, the proxy can only be among the invoker's subscribers.
  if (AProxy->GetImplementation()) {
    AProxy->SetImplementation(nullptr);
    return;
  }
  if (const IPtr<IInvocateurMultipleInterface> invocateur = InvocateurDuProxy(AProxy))
    invocateur->Retirer(IPtr<IInterface>(AProxy.get()));
}

void TGestionnaireInvocateursMultiplesCS::ViderListeProxies() {
  // Unbinding comes before emptying, since the list is what tells which proxies to unbind.
  for (const IPtr<IProxyServiceInvocable>& proxy : FListeProxies.TableauProxies(0xFFFFFFFF))
    DissocierProxy(proxy);
  FListeProxies.Vider();
}

void TGestionnaireInvocateursMultiplesCS::AbonnerProxies(
    const TGestionnaireInvocateursMultiplesCS& AAutre, TypeAssocProxyInvocateurMultiple AAssoc) {
  for (const IPtr<IProxyServiceInvocable>& proxy : AAutre.TableauProxies(0xFFFFFFFF))
    AssocierProxy(proxy, AAssoc);
}

void TGestionnaireInvocateursMultiplesCS::DesabonnerProxies(
    const TGestionnaireInvocateursMultiplesCS& AAutre) {
  // Undoes AbonnerProxies, so it has to run while AAutre still lists the proxies: those already
  // gone from its list are not visited.
  for (const IPtr<IProxyServiceInvocable>& proxy : AAutre.TableauProxies(0xFFFFFFFF))
    DissocierProxy(proxy);
}

void TDeclProxyNotification::Declarer(IPtr<IProxyServiceInvocable> AProxy) {
  // Set before the binding, because once subscribed the proxy may be called at the next
  // notification and needs the invoker to send it.
  AProxy->SetInvocateur(FInvocateurService);
  FGestInvocateursCS.AjouterProxy(std::move(AProxy), apiInvocateurDelencheProxy);
}
