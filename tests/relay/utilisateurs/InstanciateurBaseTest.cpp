/*
 * Exercises how an instantiator publishes one database at a time by connecting the database's
 * endpoint to a publication endpoint, and how it undoes this. The first fixture owns the
 * endpoints, the instantiator and a database numbered 0; a test hands the publication endpoint to
 * the instantiator when it wants the lookup to succeed. The replica hooks are then called
 * directly, in the order a test needs, and their effects are read from the endpoints. The later
 * tests follow events instead: session starts and ends, load states, and pending notifications
 * dropped by a callback.
 */
#include "relay/utilisateurs/InstanciateurBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "relay/base/Fichier/CallbackFinFabricationFlux.h"
#include "relay/base/SessionDeTravail.h"
#include "relay/utilisateurs/BaseXiAvecSession.h"
#include "relay/utilisateurs/ContexteSerialisationNetBase.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/CommandeEssai.h"
#include "tests/relay/base/NetBaseEssai.h"

namespace {

// Both a database's own endpoint and the replica test's client carry this value, which is how the
// hooks can match one with the other.
constexpr int32_t kRolesBase = 8192;

// Instantiates nothing itself. The test chooses what the endpoint lookup returns: while
// Publication is null, publishing fails with "Interlocuteur non trouvé."
class TInstanciateurBaseEssai : public TInstanciateurBaseAvecSession {
 public:
  KZ_CLASSE(TInstanciateurBaseEssai, TInstanciateurBaseAvecSession)
  using TInstanciateurBaseAvecSession::TInstanciateurBaseAvecSession;

  void Instancier(uint32_t, TPossede<TBaseXi>&, TPossede<TNetBase>&) override {}
  String ExtensionFichier(TNetBase&) override { return u".dat"; }
  IPtr<IInterlocuteur> Publication;

 protected:
  IPtr<IInterlocuteur> InterlocuteurPublication() override { return Publication; }
};

// Looks in one direction only, from A to B, so the tests call it twice with the arguments swapped.
bool Relies(const IPtr<IInterlocuteur>& A, const IPtr<IInterlocuteur>& B) {
  const auto accessibles = A->GetInterlocuteursAccessibles();
  return std::find(accessibles.begin(), accessibles.end(), B) != accessibles.end();
}

// Member order matters: the initialiser of Publication already appends to Interlocuteurs, and that
// of Base uses Xi and Instanciateur, so these must be declared first.
struct TInstanciateurBase : ::testing::Test {
  ~TInstanciateurBase() override {
    // The database goes before the endpoints it uses are closed. Databases local to a test body
    // are already destroyed by now, but their endpoints are still in the list and are closed here.
    Base.Vider();
    for (const IPtr<IInterlocuteur>& interlocuteur : Interlocuteurs) interlocuteur->Fermer();
  }
  // Keeps a reference in the list so that the destructor closes the endpoint, even if the test has
  // dropped its own.
  IPtr<IInterlocuteur> NouvelInterlocuteur(int32_t ARoles) {
    Interlocuteurs.push_back(IPtr<IInterlocuteur>(
        CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = ARoles})));
    return Interlocuteurs.back();
  }
  // Gives every database an endpoint of its own. The number matters to the replica hooks, which
  // act on 0 and ignore 1.
  TPossede<TNetBaseTransEssai> NouvelleBase(uint32_t ANumero) {
    auto base = CreerNetBase<TNetBaseTransEssai>(
        ANumero, Xi.get(), 0u, IPtr<IPersonnalisationNetBase>(Instanciateur.get()),
        InformationApplicationEssai());
    base->AffecterInterlocuteur(NouvelInterlocuteur(kRolesBase));
    return base;
  }

  std::vector<IPtr<IInterlocuteur>> Interlocuteurs;
  IPtr<IInterlocuteur> Publication = NouvelInterlocuteur(8);
  IPtr<TInstanciateurBaseEssai> Instanciateur =
      CreerReference<TInstanciateurBaseEssai>(TInstanciateurBaseAvecSession::CreerExtensions(
          InformationApplicationEssai(), nullptr, nullptr, nullptr, nullptr, nullptr));
  TPossede<TBaseXiEssai> Xi = CreerBaseXiEssai();
  TPossede<TNetBaseTransEssai> Base = NouvelleBase(0);
};

TEST_F(TInstanciateurBase, OneBaseIsPublishedAtATime) {
  // No database has been assigned yet, and this is reported before the missing endpoint is.
  EXPECT_RAISES_MESSAGE(Instanciateur->Publier(), Exception,
                        u"Il faut affecter la netbase publiée avant de la publier");
  Instanciateur->Publication = Publication;
  Instanciateur->PublierBase(Base.get());
  EXPECT_TRUE(Base->EstPubliee());
  Instanciateur->PublierBase(Base.get());  // the same base again: nothing
  // Also numbered 0, so the refusal comes from the place being taken and not from a different
  // number.
  auto autre = NouvelleBase(0);
  EXPECT_RAISES_MESSAGE(Instanciateur->PublierBase(autre.get()), Exception,
                        u"Impossible de publier deux bases");
  EXPECT_FALSE(autre->EstPubliee());
  EXPECT_EQ(Instanciateur->GetBasePubliee(), Base.get());

  // Withdrawing frees the place, so the database refused above can now be published.
  Instanciateur->RetirerPublication(true);
  EXPECT_FALSE(Base->EstPubliee());
  Instanciateur->PublierBase(autre.get());
  EXPECT_EQ(Instanciateur->GetBasePubliee(), autre.get());
}

TEST_F(TInstanciateurBase, PublishingConnectsTheTwoEndpointsAndWithdrawingDisconnectsThem) {
  const IPtr<IInterlocuteur>& propre = Base->GetInterlocuteur();
  // Assigns without connecting. Publication is still null, so the next call gets as far as the
  // endpoint lookup and fails there.
  Instanciateur->AffecterBasePubliee(Base.get());
  EXPECT_RAISES_MESSAGE(Instanciateur->Publier(), Exception, u"Interlocuteur non trouvé.");
  EXPECT_EQ(propre->GetContexteSerialisationParent(), Base->GetContexteSerialisation())
      << "the own endpoint gets the context before the lookup fails";

  Instanciateur->Publication = Publication;
  // Succeeds without assigning the database again: the failed attempt left it in place.
  Instanciateur->Publier();
  EXPECT_TRUE(Relies(propre, Publication));
  EXPECT_TRUE(Relies(Publication, propre));

  Instanciateur->RetirerPublication(true);
  EXPECT_FALSE(Relies(propre, Publication));
  EXPECT_FALSE(Relies(Publication, propre));
  EXPECT_EQ(propre->GetContexteSerialisationParent(), nullptr);
  EXPECT_EQ(Instanciateur->GetBasePubliee(), nullptr);
}

TEST_F(TInstanciateurBase, AReplicaReadBindsThePublicationSidesEndpointOfTheBaseRoles) {
  const IPtr<IInterlocuteur> client = NouvelInterlocuteur(kRolesBase);
  // Makes the client reachable from the publication endpoint, where the hooks look for the
  // database's roles.
  ConnecterInterlocuteurs(Publication, client);
  Instanciateur->Publication = Publication;

  auto base1 = NouvelleBase(1);
  Instanciateur->SurFinLectureReplique(*base1);
  Instanciateur->SurVerrouillageMAJ(*base1);
  EXPECT_EQ(base1->GetInterlocuteurClient(), nullptr);
  EXPECT_EQ(client->GetContexteSerialisationParent(), nullptr) << "base 1 is left alone";

  // The two hooks do separate halves of the work: this one gives the client the database's
  // serialisation context, and the end of the replica read binds it as the database's client
  // endpoint.
  Instanciateur->SurVerrouillageMAJ(*Base);
  EXPECT_EQ(client->GetContexteSerialisationParent(), Base->GetContexteSerialisation());
  EXPECT_EQ(Base->GetInterlocuteurClient(), nullptr);
  Instanciateur->SurFinLectureReplique(*Base);
  EXPECT_EQ(Base->GetInterlocuteurClient(), client);

  // Detaching undoes both halves and also leaves the database's own endpoint inactive.
  Instanciateur->SurDetachementBase(*Base);
  EXPECT_EQ(Base->GetInterlocuteurClient(), nullptr);
  EXPECT_EQ(client->GetContexteSerialisationParent(), nullptr);
  EXPECT_FALSE(Base->GetInterlocuteur()->EstActif());
}

TEST_F(TInstanciateurBase, AReplicaHookWithoutEndpointForTheRolesRaisesAndChangesNothing) {
  // The publication endpoint exists but is connected to nothing. The database's own endpoint has
  // the roles, yet it cannot be reached from here, so both hooks raise.
  Instanciateur->Publication = Publication;
  EXPECT_RAISES_MESSAGE(Instanciateur->SurFinLectureReplique(*Base), Exception,
                        u"Interlocuteur non trouvé.");
  EXPECT_RAISES_MESSAGE(Instanciateur->SurVerrouillageMAJ(*Base), Exception,
                        u"Interlocuteur non trouvé.");
  EXPECT_EQ(Base->GetInterlocuteurClient(), nullptr);
}

TEST_F(TInstanciateurBase, TheContextNamesTheBaseItsTablesAndTheRegistry) {
  const auto table = CreerReference<TNetDonneeCible>(Base.get(), u"Table");
  Base->AjouterDonnee(IPtr<TCustomNetDonnee>(table.get()));
  auto contexte = CreerReference<TContexteSerialisationNetBase>(nullptr, *Base);
  EXPECT_EQ(contexte->GetObjet(u"NetBase"), Base.get());
  EXPECT_EQ(contexte->GetObjet(u"BaseXi"), Xi.get());
  EXPECT_EQ(contexte->GetObjet(u"Table"), table.get());
  TObject* objet = nullptr;
  // The Try forms answer false for a name they cannot resolve, where a raise would fail the test.
  EXPECT_FALSE(contexte->TryGetObjet(u"Inconnue", objet));
  IPtr<IInterface> registre;
  EXPECT_FALSE(contexte->TryGetInterface(u"GestionSessionsUtilisateurs", registre));
}

// Subscribes before creating the session, so no change can be missed. The handler holds a raw
// pointer to this fixture, and the destructor removes it while Base still exists, since the
// parent's destructor runs afterwards.
struct TSessionDeTravail : TInstanciateurBase {
  TSessionDeTravail() {
    Base->GetEvenements().GetInvocateur<TSessionDeTravailChangeEvent>()->Ajouter(
        TSessionDeTravailChangeEvent(this, &TSessionDeTravail::Recevoir));
    Session = Instanciateur->CreerSessionDeTravail(Base->GetEvenements(), *Base, *Base);
  }
  ~TSessionDeTravail() override {
    Base->GetEvenements().GetInvocateur<TSessionDeTravailChangeEvent>()->Retirer(
        TSessionDeTravailChangeEvent(this, &TSessionDeTravail::Recevoir));
  }
  // Records the state as seen during the event: true for a start, false for an end.
  void Recevoir(ISessionDeTravail& ASession) { Etats.push_back(ASession.EstDemarree()); }

  IPtr<ISessionDeTravail> Session;
  std::vector<bool> Etats;
};

// Four calls give two events: the second start and the second end change nothing and stay silent.
TEST_F(TSessionDeTravail, EachChangeIsToldOnce) {
  Session->Demarrer();
  Session->Demarrer();
  Session->Terminer();
  Session->Terminer();
  EXPECT_EQ(Etats, (std::vector<bool>{true, false}));
}

TEST_F(TSessionDeTravail, NoStartWhileChangesAreSimulated) {
  IPtr<ITransactionBase> simulation;
  // The true argument makes the transaction a simulation. Starting a session during it is ignored
  // without an exception, and works once the rollback has ended it.
  Base->DemarrerTransaction(simulation, true);
  Session->Demarrer();
  EXPECT_FALSE(Session->EstDemarree());
  simulation->Rollback();
  Session->Demarrer();
  EXPECT_TRUE(Session->EstDemarree());
}

// Keeps the events received in order; the impersonation methods are required by the interface and
// do nothing here.
class TAbonneImpact : public TImplemente<TObjetInterfacable, INotifImpactSessionsUtilisateur> {
 public:
  KZ_CLASSE(TAbonneImpact, TObjetInterfacable)
  TAbonneImpact() : TImplemente(true) {}
  void SurEvenementImpactantSessions(TypeEventImpactantSession AEvenement) override {
    Evenements.push_back(AEvenement);
  }
  void EntrerSectionImpersonnalisationEnTantQueApp(TypeContexteImpersonnalisation&) override {}
  void EntrerSectionImpersonnalisationEnTantQueClientLocale(TypeContexteImpersonnalisation&,
                                                            bool) override {}
  void SortirSectionImpersonnalisation(const TypeContexteImpersonnalisation&) override {}
  void BasculerSurLaSessionApplicative() override {}
  std::vector<TypeEventImpactantSession> Evenements;
};

class TBaseXiSessionEssai : public TBaseXiAvecSession {
 public:
  KZ_CLASSE(TBaseXiSessionEssai, TBaseXiAvecSession)
  using TBaseXiAvecSession::TBaseXiAvecSession;
  void CreerTables() override {}
};

TEST(BaseXiAvecSession, EachLoadIsAnnouncedToTheSessions) {
  const auto notifieur =
      CreerReference<INotifieurEventImpactantSession, TNotifieurEventImpactantSession>();
  const auto abonne = CreerReference<TAbonneImpact>();
  // The cast selects which of the object's interfaces is registered.
  notifieur->GetInvocateur()->Ajouter(
      IPtr<IInterface>(static_cast<INotifImpactSessionsUtilisateur*>(abonne.get())));
  auto base = CreerBaseXi<TBaseXiSessionEssai>(0u, nullptr, notifieur, String(u"Essai"));
  EXPECT_FALSE(base->RepliqueNonAJour);
  base->SetEtatChargement(1);
  base->SetEtatChargement(0);
  base->SetEtatChargement(1);
  // The states set are 1, 0, 1: the two loads are counted and the return to 0 adds nothing.
  EXPECT_EQ(abonne->Evenements.size(), 2u);
  // A null notifier is accepted: setting the load state must then simply not raise.
  auto sansNotifieur = CreerBaseXi<TBaseXiSessionEssai>(0u, nullptr, nullptr, String(u"Essai"));
  sansNotifieur->SetEtatChargement(1);
  EXPECT_EQ(sansNotifieur->Nom(), u"Essai");
}

TEST(CallbackFinFabricationFlux, TheEndOfTheServersWorkDropsThePendingNotifications) {
  const auto interlocuteur =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 1, .EstImage = true});
  interlocuteur->TraiterRequete(NouveauGuid(), interlocuteur->GetIdentifiant(), 0,
                                kMessageNotification, NouveauGuid(), 3, {}, {});
  // Proves that the notification was queued; otherwise the empty queue checked below would show
  // nothing.
  ASSERT_EQ(interlocuteur->NotificationsEnAttente().size(), 1u);
  CreerReference<TCallbackFinFabricationFluxNetBase>(IPtr<IInterlocuteur>(interlocuteur))
      ->SurFinTraitementServeur();
  EXPECT_TRUE(interlocuteur->NotificationsEnAttente().empty());
  // This test has no fixture to close the endpoint for it.
  interlocuteur->Fermer();
}

}  // namespace
