/*
 * Checks which peers may have their batches of commands applied to a replica's database. The
 * fixture links the replica's peer to two others and starts the notification manager for role 8. A
 * batch is serialised by the database formatter, turned into a method number and parameter block
 * by a proxy with a capturing invoker, then handed to the replica's peer as if it had arrived from
 * a given source. The target's list of executed values and the subscriber's events then show what
 * became of it.
 */
#include "relay/base/NotificationsCommandes.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Serialisation/Descriptions/DeclarationService.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteurEssai.h"
#include "tests/relay/base/CommandeEssai.h"
#include "tests/relay/base/EssaiNetBase.h"
#include "tests/relay/base/NetBaseEssai.h"

namespace {

// Keeps the parameter block of the one call it carries.
class TInvocateurCapture : public TImplemente<TObjetInterfacable, IInvocateurService> {
 public:
  KZ_CLASSE(TInvocateurCapture, TObjetInterfacable)
  TInvocateurCapture() : TImplemente(true) {}
  uint32_t TypeDeClient() override { return kTypeClientTous; }
  bool EstSansReponse() override { return true; }
  IPtr<IContexteSerialisation> GetContexteSerialisation() override { return nullptr; }
  // Returns empty bytes because the invoker declares itself without reply; the caller has nothing
  // to decode.
  TBytes Invoquer(const TGUID&, int32_t ANumero, TBytes ABlocParametres, int32_t, bool) override {
    Numero = ANumero;
    Bloc = std::move(ABlocParametres);
    return {};
  }
  int32_t Numero = 0;
  TBytes Bloc;
};

// The same kind of proxy serves two purposes: BlocNotification uses it to encode a call, and the
// fixture registers one as the notification proxy of its own peer.
IPtr<IProxyServiceInvocable> ProxyNotification() {
  auto info = CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
      KzDeclarationDe<INotifieurCSCommandesModifications>::Declaration(), 0);
  return TProxyGeneriqueServiceInvocable::CreerPour<INotifieurCSCommandesModifications>(
      info, kTypeClientTous, false);
}

// The method number and parameter block of SurNotificationCommandes(ALot, AIdProxiesSource).
std::pair<int32_t, TBytes> BlocNotification(const TBytes& ALot, const TGUID& AIdProxiesSource) {
  IPtr<IProxyServiceInvocable> proxy = ProxyNotification();
  auto capture = CreerReference<TInvocateurCapture>();
  // The local reference is kept beside the one given to the proxy, so the captured number and
  // block can be read after the call.
  proxy->SetInvocateur(IPtr<IInvocateurService>(capture.get()));
  Supports<INotifieurCSCommandesModifications>(proxy)->SurNotificationCommandes(ALot,
                                                                              AIdProxiesSource);
  return {capture->Numero, capture->Bloc};
}

// A replica's database linked in process to a stand-in main server (role 8) and another peer.
class NotificationsCommandes : public TEssaiNetBase {
 protected:
  static void SetUpTestSuite() {
    TEssaiNetBase::SetUpTestSuite();
    EnregistrerCommande<TCommandeEssai>();
  }
  NotificationsCommandes() {
    // The target joins the database and the serialisation context under the same name, "Cible",
    // before a command that refers to it is written or run.
    F.Base->AjouterDonnee(IPtr<TCustomNetDonnee>(Cible.get()));
    dynamic_cast<TContexteSerialisation&>(*F.Base->GetContexteSerialisation())
        .SetObjet(u"Cible", Cible.get());
    ConnecterInterlocuteurs(IPtr<IInterlocuteur>(Propre.get()),
                            IPtr<IInterlocuteur>(Principal.get()));
    ConnecterInterlocuteurs(IPtr<IInterlocuteur>(Propre.get()), IPtr<IInterlocuteur>(Autre.get()));
    F.Base->AffecterInterlocuteur(IPtr<IInterlocuteur>(Propre.get()));
    Propre->GetAbonnes()->Ajouter(IPtr<IInterface>(Abonne->CommeInterface()));
    // The manager is created once the database has its peer; the 8 is the role given to Principal,
    // which Autre, with role 1, doesn't have.
    TGestionNotificationsCommandesModifications::Creer(*F.Base, 8);
    // As a peer's loaded proxies do: its notifications trigger the invokers.
    Propre->GetGestionnaireInvocateursMultiples().RecevoirProxyNotification(ProxyNotification());
  }
  ~NotificationsCommandes() override {
    // Taken down in reverse: the manager leaves first, then the database lets go of its peer, and
    // the three linked peers are closed last.
    F.Xi->DeEnregistrerObjet(TGestionNotificationsCommandesModifications::Classe(), true);
    F.Base->AffecterInterlocuteur(nullptr);
    Propre->Fermer();
    Principal->Fermer();
    Autre->Fermer();
  }

  // A batch here is a single command aimed at Cible. EcrireCommande must return null, which the
  // test takes as success.
  TBytes Lot(int32_t AValeur) {
    TFluxMemoire flux;
    const auto formateur = TNetDatabaseFormatter::Format().Creer(flux, F.Base.get(), nullptr);
    auto commande = CreerReference<TCommandeEssai>(TCreationVirtuelle{true});
    commande->SetCible(Cible.get());
    commande->Valeur = AValeur;
    EXPECT_EQ(formateur->EcrireCommande(*commande), nullptr);
    return flux.Octets();
  }
  // A notification of a batch arriving from ASource.
  void Notifier(const IPtr<TInterlocuteur>& ASource, int32_t AValeur) {
    // The source's identifier goes in twice, inside the parameter block and as the sender of the
    // request, so both agree.
    auto [numero, bloc] = BlocNotification(Lot(AValeur), ASource->GetIdentifiant());
    Propre->TraiterRequete(ASource->GetIdentifiant(), Propre->GetIdentifiant(), 0,
                           kMessageNotification, INotifieurCSCommandesModifications::IID, numero,
                           std::move(bloc), {});
  }

  // Must stay ahead of Cible, whose initialiser uses F.Base: members are initialised in the order
  // of their declaration.
  TNetBaseFixture F;
  IPtr<TNetDonneeCible> Cible = CreerReference<TNetDonneeCible>(F.Base.get(), u"Cible");
  IPtr<TInterlocuteur> Propre =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 1});
  IPtr<TInterlocuteur> Principal =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 8});
  IPtr<TInterlocuteur> Autre = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 1});
  IPtr<InterlocuteursEssai::TAbonneInterlocuteurEssai> Abonne =
      CreerReference<InterlocuteursEssai::TAbonneInterlocuteurEssai>();
};

// Batch 1 comes from role 8 and runs, so Executees is {1}. Batch 2 comes from the role 1 peer: it
// adds no value, and the one event the subscriber receives contains that peer's identifier.
TEST_F(NotificationsCommandes, OnlyTheMainServersBatchesAreApplied) {
  Notifier(Principal, 1);
  Notifier(Autre, 2);
  EXPECT_EQ(Cible->Executees, std::vector<int32_t>{1});
  ASSERT_EQ(Abonne->Evenements.size(), 1u);
  EXPECT_NE(Abonne->Evenements[0].find(Autre->GetIdentifiant().TexteUtf8()), std::string::npos);
}

}  // namespace
