/*
 * Checks how notification proxies are tied to multiple invokers, in both directions. A signal on
 * A's invoker triggers A's proxy, whose loop invoker passes the call to the list Liaison; the
 * proxy found there triggers B's invoker, which calls the subscriber, and the subscriber writes to
 * the journal. The tests then undo parts of that chain, or take the receiving proxy from a peer,
 * and read the journal to see what still gets through.
 */
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/InvocateursMultiplesEssai.h"
#include "tests/Support/InvocateurBoucle.h"
#include "tests/Support/PairGestionProxies.h"

namespace InvocateursEssai {
namespace {

// Each call builds a new proxy for client type 512, the type that the loop invokers here also use.
IPtr<IProxyServiceInvocable> ProxyNotification() {
  return TProxyGeneriqueServiceInvocable::CreerPour<INotificationMultiple>(
      CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
          KzDeclarationDe<INotificationMultiple>::Declaration(), 0),
      512, true);
}

// A sends through its notification proxy, which a loop invoker carries to the list where B's
// proxy executes it.
class TGestionnaireCS : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
    TRegistreServicesInvocables::Enregistrer<INotificationMultiple>();
  }
  // Builds the receiving half only: Liaison finds ProxyB, which triggers B's invoker and so the
  // subscriber. Each test ties A to the loop in its own way, and without that nothing is sent.
  void SetUp() override {
    Boucle = CreerReference<TInvocateurBoucle>(Liaison, 512);
    ProxyB = ProxyNotification();
    // The association has a direction: here a call executed by the proxy triggers the invoker,
    // whereas apiInvocateurDelencheProxy makes a signal on the invoker go out through the proxy.
    B.AjouterProxy(ProxyB, apiProxyDelencheInvocateur);
    Liaison.AjouterProxy(ProxyB);
    Abonne = CreerReference<TAbonneEssai>(Journal, "b");
    B.GetInvocateur<INotificationMultiple>()->Ajouter(
        IPtr<IInterface>(static_cast<INotificationMultiple*>(Abonne.get())));
  }
  // Undoes the associations while the proxies, the lists and the loop that connects them all still
  // exist.
  void TearDown() override {
    A.ViderListeProxies();
    B.ViderListeProxies();
    Liaison.Vider();
  }
  // Signals on A's invoker as a local caller would; the value ends up in the journal, 1 giving
  // "b:1".
  void Envoyer(int32_t AValeur) {
    A.GetInvocateur<INotificationMultiple>()->GetInvocateurDe<INotificationMultiple>()->Signaler(
        AValeur, u"");
  }

  std::vector<std::string> Journal;
  TListeProxiesServicesInvocables Liaison;
  IPtr<TInvocateurBoucle> Boucle;
  TGestionnaireInvocateursMultiplesCS A, B;
  IPtr<IProxyServiceInvocable> ProxyB;
  IPtr<TAbonneEssai> Abonne;
};

class TDeclNotificationsEssai : public TDeclProxyNotification {
 public:
  using TDeclProxyNotification::TDeclProxyNotification;

 protected:
  void DefinirProxies() override { Declarer(ProxyNotification()); }
};

TEST_F(TGestionnaireCS, NotificationTraverseLesDeuxAssociations) {
  TDeclProxyNotification::Declarer<TDeclNotificationsEssai>(A,
                                                            IPtr<IInvocateurService>(Boucle.get()));
  ASSERT_EQ(A.TableauProxies(512).size(), 1u);
  Envoyer(1);
  EXPECT_EQ(Journal, std::vector<std::string>{"b:1"});
  EXPECT_TRUE(Boucle->Asynchrone);
}

TEST_F(TGestionnaireCS, ProxyDissocieNeTransmetPlus) {
  TDeclProxyNotification::Declarer<TDeclNotificationsEssai>(A,
                                                            IPtr<IInvocateurService>(Boucle.get()));
  // ProxyB stays in Liaison, so the next call still reaches it, but it has no implementation left
  // to execute.
  B.ViderListeProxies();
  EXPECT_EQ(ProxyB->GetImplementation(), nullptr);
  EXPECT_TRUE(B.TableauProxies(0xFFFFFFFF).empty());
  // Sending to a proxy without an implementation may raise or do nothing; both are accepted, as
  // only the journal counts.
  try {
    Envoyer(2);
  } catch (const Exception&) {
  }
  EXPECT_TRUE(Journal.empty()) << "an unbound proxy still forwards";
  A.ViderListeProxies();
  Envoyer(3);
  // The one call counted is that of Envoyer(2); once A's list is emptied, Envoyer(3) does not
  // reach the loop.
  EXPECT_EQ(Boucle->Appels, 1) << "the invoker still drives a removed proxy";
}

TEST_F(TGestionnaireCS, AbonnerProxiesLieSansDeplacer) {
  TGestionnaireInvocateursMultiplesCS autre;
  const IPtr<IProxyServiceInvocable> proxy = ProxyNotification();
  // Set by hand because this proxy does not go through a declaration, which would otherwise supply
  // the invoker.
  proxy->SetInvocateur(IPtr<IInvocateurService>(Boucle.get()));
  autre.AjouterProxy(proxy, apiInvocateurDelencheProxy);
  // Unbound from `autre`'s own invoker, then bound to A's.
  autre.GetInvocateur<INotificationMultiple>()->Vider();
  A.AbonnerProxies(autre, apiInvocateurDelencheProxy);
  // The proxy is still listed by its owner and not by A: the subscription shares it without
  // transferring it.
  EXPECT_EQ(autre.TableauProxies(0xFFFFFFFF).size(), 1u);
  EXPECT_TRUE(A.TableauProxies(0xFFFFFFFF).empty());
  Envoyer(4);
  EXPECT_EQ(Journal, std::vector<std::string>{"b:4"});
  // Cuts the tie with A, so the value 5 sent next adds nothing to the journal.
  A.DesabonnerProxies(autre);
  Envoyer(5);
  EXPECT_EQ(Journal, std::vector<std::string>{"b:4"});
}

// A peer that also offers its notification proxies.
class TGestionProxiesNotifiante : public TServiceGestionProxiesEssai {
 public:
  KZ_CLASSE(TGestionProxiesNotifiante, TServiceGestionProxiesEssai)
  using TServiceGestionProxiesEssai::TServiceGestionProxiesEssai;

  // Runs the base version first, then replaces the notification table with one new proxy, whatever
  // the client type asked for.
  void RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies,
                        IPtr<IGestionDonneesAnnexes>& AGestion,
                        TypeTableauProxies& ATableauProxiesNotif) override {
    TServiceGestionProxiesEssai::RecupererProxies(ATypeDeClient, ATableauProxies, AGestion,
                                                  ATableauProxiesNotif);
    ATableauProxiesNotif = {ProxyNotification()};
  }
};

TEST_F(TGestionnaireCS, ChargerProxiesDistantsLieLesNotificationsDuPairAuxAbonnesLocaux) {
  // Removes the fixture's own receiving proxy so that anything found in B afterwards can only have
  // come from the peer. The subscriber stays attached to B's invoker, which is why a value can
  // still reach the journal at the end.
  B.ViderListeProxies();
  Liaison.Vider();
  TListeProxiesServicesInvocables pair;
  TListeProxiesServicesInvocables locale;
  CreerServiceInvocable<TGestionProxiesNotifiante>(pair, nullptr);
  auto versPair = CreerReference<TInvocateurBoucle>(pair, 512);

  // Without a manager the notification proxies are not kept.
  IPtr<IGestionDonneesAnnexes> gestion;
  locale.ChargerProxiesDistants(versPair, TFSTout::Classe(), gestion);
  EXPECT_TRUE(B.TableauProxies(0xFFFFFFFF).empty());

  locale.ChargerProxiesDistants(versPair, TFSTout::Classe(), gestion, &B);
  const TypeTableauProxies recus = B.TableauProxies(0xFFFFFFFF);
  ASSERT_EQ(recus.size(), 1u);
  EXPECT_FALSE(recus[0]->GetInvocateur()) << "a notification proxy must not call the peer back";
  // The notification proxy goes to the manager only; the local list of callable services does not
  // record it.
  EXPECT_FALSE(locale.ProxyRecense(INotificationMultiple::IID));
  // What the peer sends through it reaches B's subscriber.
  Liaison.AjouterProxy(recus[0]);
  TDeclProxyNotification::Declarer<TDeclNotificationsEssai>(A,
                                                            IPtr<IInvocateurService>(Boucle.get()));
  Envoyer(7);
  EXPECT_EQ(Journal, std::vector<std::string>{"b:7"});
  // The two local lists are unknown to TearDown, so this test empties them itself.
  Liaison.Vider();
  locale.Vider();
  pair.Vider();
}

}  // namespace
}  // namespace InvocateursEssai
