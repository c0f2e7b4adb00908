#include "relay/utilisateurs/ProxiesServeurPrincipal.h"

#include <cassert>

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"

namespace {

// The calls of the main server's copied proxies: they go as the main server's own proxies' do,
// through its interlocutor, but their parameters and answers are read in the context of the
// replica's endpoint, which holds the replica's database (none of these services takes a
// callback, whose target only the main server's own context names). A main server that went away
// is as absent as one that offered nothing ("Service non recensé").
class TInvocateurServeurPrincipal final
    : public TImplemente<TObjetInterfacable, IInvocateurService> {
 public:
  KZ_CLASSE(TInvocateurServeurPrincipal, TObjetInterfacable)
  TInvocateurServeurPrincipal(IPtr<IInterlocuteur> APropre, IPtr<IInterlocuteur> APrincipal,
                              IPtr<IInvocateurService> AInvocateur)
      : TImplemente(true),
        FPropre(std::move(APropre)),
        FPrincipal(std::move(APrincipal)),
        FInvocateur(std::move(AInvocateur)) {}

  uint32_t TypeDeClient() override { return FInvocateur->TypeDeClient(); }
  bool EstSansReponse() override { return FInvocateur->EstSansReponse(); }
  IPtr<IContexteSerialisation> GetContexteSerialisation() override {
    return FPropre->GetContexteSerialisation();
  }
  TBytes Invoquer(const TGUID& AGuidService, int32_t ANumero, TBytes ABlocParametres,
                  int32_t AAutorisations, bool AAsynchrone) override {
    if (!FPrincipal->EstActif()) LeverProxyNonRecense(AGuidService);
    return FInvocateur->Invoquer(AGuidService, ANumero, std::move(ABlocParametres), AAutorisations,
                                 AAsynchrone);
  }

 private:
  IPtr<IInterlocuteur> FPropre;
  IPtr<IInterlocuteur> FPrincipal;
  IPtr<IInvocateurService> FInvocateur;
};

// A copy of the main server's proxy of I in AListe, calling through AInvocateur; nothing when the
// main server does not offer I.
template <class I>
void OffrirService(TListeProxiesServicesInvocables& AListe,
                   const TListeProxiesServicesInvocables& APrincipal,
                   const IPtr<IInvocateurService>& AInvocateur) {
  if (!APrincipal.ProxyRecense(I::IID)) return;
  const IPtr<IProxyServiceInvocable> recu = APrincipal.GetProxy(I::IID);
  auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(recu.get());
  if (!generique) return;
  const IPtr<IProxyServiceInvocable> copie = TProxyGeneriqueServiceInvocable::CreerPour<I>(
      generique->GetInfoServiceInvocable(), recu->GetTypeClient(), recu->GetAsynchronePossible(),
      generique->GetFormat());
  copie->SetInvocateur(AInvocateur);
  AListe.SetProxy(I::IID, copie);
}

}  // namespace

void OffrirServicesServeurPrincipal(const IPtr<IInterlocuteur>& APropre,
                                    const IPtr<IInterlocuteur>& APrincipal) {
  assert(EstThreadPrincipal());
  if (!APrincipal || !APrincipal->ProxiesCharges()) return;
  const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique = APrincipal->GetFabriqueInvocateurs();
  if (!fabrique) return;
  const auto invocateur = CreerReference<IInvocateurService, TInvocateurServeurPrincipal>(
      APropre, APrincipal,
      fabrique->Instancier(APrincipal, APrincipal->GetIdInterlocuteurOrig(), 0, 0));
  const TListeProxiesServicesInvocables& offerts = APrincipal->GetListeProxies();
  TListeProxiesServicesInvocables& liste = APropre->GetListeProxies();
  OffrirService<IServiceServeurDonnees>(liste, offerts, invocateur);
  OffrirService<IServiceUtilisateur>(liste, offerts, invocateur);
  OffrirService<IServiceAffectationUtilisateur>(liste, offerts, invocateur);
  OffrirService<IServiceImportBaseUtilisateurs>(liste, offerts, invocateur);
  OffrirService<IServiceSignalementNetBaseDistante>(liste, offerts, invocateur);
}
