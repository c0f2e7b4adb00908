/*
 * Passes the update client's notices on to the connected clients by making a multicast invoker the
 * subscriber, so ordinary notices never go through a method of this class. The constructor watches
 * for new clients, declares the notification proxy, then subscribes its invoker to the update
 * client; the destructor cancels both subscriptions. The one notice sent from here is the catch-up
 * in SurNouveauClient, aimed at a single client.
 */
#include "relay/service/DiffuseurMajProgrammee.h"

#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "relay/connexions/AbonneInterlocuteurDelegue.h"
#include "relay/service/TousClients.h"

namespace {

// The notification proxy of the update notices, for every client kind.
class TImplNotifCSMiseAJour final : public TDeclProxyNotification {
 public:
  using TDeclProxyNotification::TDeclProxyNotification;

 protected:
  void DefinirProxies() override {
    const auto info = CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
        KzDeclarationDe<IAbonneClientSvcMaj>::Declaration(), 0);
    info->ChercherMethode(u"SurArretPourMaj")->SetAutorisationsSpeciales(256);
    // This notice has its own value because it is also sent to one targeted client, from
    // SurNouveauClient; the other two are only declared here for general sending.
    info->ChercherMethode(u"SurMajProgrammee")->SetAutorisationsSpeciales(8448);
    info->ChercherMethode(u"SurMajAnnulee")->SetAutorisationsSpeciales(256);
    Declarer(
        TProxyGeneriqueServiceInvocable::CreerPour<IAbonneClientSvcMaj>(info, kTousClients, true));
  }
};

}  // namespace

void DeclarerNotificationsMiseAJour(TGestionnaireInvocateursMultiplesCS& AGestionnaire,
                                    IPtr<IInvocateurService> AInvocateur) {
  TDeclProxyNotification::Declarer<TImplNotifCSMiseAJour>(AGestionnaire, std::move(AInvocateur));
}

using TAbonneNouveauxClients = TAbonneInterlocuteurDelegue<TDiffuseurMajProgrammee>;

TDiffuseurMajProgrammee::TDiffuseurMajProgrammee(IPtr<IClientSvcMaj> AClientSvcMaj,
                                                 IPtr<IInterlocuteur> AInterlocuteurDiffusion)
    : FClientSvcMaj(std::move(AClientSvcMaj)),
      FInterlocuteurDiffusion(std::move(AInterlocuteurDiffusion)),
      FAbonneInterlocuteur(CreerReference<IAbonneInterlocuteur, TAbonneNouveauxClients>(
          *this, TAbonneNouveauxClients::TypeRoutines{
                     .AjoutIdentifiantImage = [](TDiffuseurMajProgrammee& ADiffuseur,
                                                 const TGUID& AIdentifiant) {
                       ADiffuseur.SurNouveauClient(AIdentifiant);
                     }})) {
  // The subscriber calls back into this object by reference, which is why the destructor must
  // withdraw it and why copying is deleted.
  FInterlocuteurDiffusion->GetAbonnes()->Ajouter(FAbonneInterlocuteur, false);
  // Must precede the subscription below: Diffusion() looks up, in this same manager, the invoker
  // for the interface declared here.
  DeclarerNotificationsMiseAJour(
      FInterlocuteurDiffusion->GetGestionnaireInvocateursMultiples(),
      InstancierInvocateurNotification(FInterlocuteurDiffusion, kTousClients));
  FClientSvcMaj->AjouterAbonne(Diffusion());
}

TDiffuseurMajProgrammee::~TDiffuseurMajProgrammee() {
  // The invoker is looked up again rather than kept, so the removal relies on the manager
  // returning the one that was added.
  FClientSvcMaj->EnleverAbonne(Diffusion());
  FInterlocuteurDiffusion->GetAbonnes()->Retirer(FAbonneInterlocuteur);
}

IPtr<IAbonneClientSvcMaj> TDiffuseurMajProgrammee::Diffusion() {
  return FInterlocuteurDiffusion->GetGestionnaireInvocateursMultiples()
      .GetInvocateur<IAbonneClientSvcMaj>()
      ->GetInvocateurDe<IAbonneClientSvcMaj>();
}

void TDiffuseurMajProgrammee::SurNouveauClient(const TGUID& AIdentifiant) {
  TypeProduitMorvane produit{};
  TypeGenreApplicationVesk genre{};
  TypeVersion version;
  int32_t secondes = 0;
  TypeNatureDelaiAvantMaj nature{};
  // With no update to announce, nothing is sent and the target stays untouched; the five values
  // are used only after a true result.
  if (!FClientSvcMaj->MajProgrammee(produit, genre, version, secondes, nature)) return;
  // The target has to be set before the send, since Diffusion() itself carries no recipient.
  FInterlocuteurDiffusion->SetIdCibleExclusive(AIdentifiant);
  Diffusion()->SurMajProgrammee(produit, genre, version, secondes, nature);
}
