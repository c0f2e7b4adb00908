/*
 * Drives the pipe and socket connectors against real local sockets and checks what their
 * subscribers are told. A test creates a connector, subscribes a journal to it, activates it, then
 * waits for the expected journal entries, since channel events come asynchronously. The
 * subscribers belong to the connector and not to its service, which is why several tests detach or
 * replace the service and then look at the same subscribers again.
 */
#include "CommunProduits/Communication/Connecteurs/ConnecteurServiceCommunication.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "CommunProduits/Communication/Connecteurs/ConnecteurClientSocket.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurTubesNommes.h"
#include "CommunProduits/Execution/ArretApplication.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/Support.h"

namespace {

constexpr uint32_t kModeOuvertureServeur = 0x40080003;  // duplex, first instance, overlapped
constexpr uint32_t kAccesLectureEcriture = 0xC0000000;

// Counts what a connector's deferred-execution invoker brings.
class TAbonneDiffere final
    : public TImplemente<TObjetInterfacable, IAbonneServiceAvecDemandesDifferees> {
 public:
  KZ_CLASSE(TAbonneDiffere, TObjetInterfacable)
  TAbonneDiffere() : TImplemente(true) {}
  // The options in order of arrival, so that a test can compare the sequence and not just the
  // number of calls.
  std::vector<int> Executions;
  void ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) override {
    Executions.push_back(AOption);
  }
  void VerifierInactivite() override {}
};

class Connecteurs : public TEnvironnementCommunication {
 protected:
  // Both ends are built with protocol version 17, the value GetVersionProtocole gives back below.
  IPtr<TConnecteurServeurTubesNommes> Serveur(const String& ANom) {
    return CreerReference<TConnecteurServeurTubesNommes>(FAttente, ANom, nullptr, 17,
                                                         kModeOuvertureServeur, 0);
  }
  IPtr<TConnecteurClientTubeNomme> Client(const String& ANom) {
    return CreerReference<TConnecteurClientTubeNomme>(FAttente, ANom, nullptr, 17,
                                                      kAccesLectureEcriture, 0);
  }
  // A failed ASSERT returns from this helper only: the calling test goes on without its
  // subscriber.
  static void Abonner(IConnecteurServiceCommunication& AConnecteur, TAbonneJournal& AAbonne) {
    ASSERT_TRUE(AConnecteur.GetAbonnes()->Ajouter(IPtr<IInterface>(AAbonne.CommeInterface())));
  }
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value.
  static TAdresseSocket Boucle(uint16_t APort) {
    TAdresseSocket adresse;
    EXPECT_EQ(ChaineEnAdresseSocket(u"127.0.0.1:" + DepuisUtf8(std::to_string(APort)), kFamilleIPv4,
                                    adresse),
              0u);
    return adresse;
  }
};

TEST_F(Connecteurs, PipeServerAndClientOpenAChannelAndCarryWhatTheClientSends) {
  const IPtr<TConnecteurServeurTubesNommes> serveur = Serveur(NomTube());
  const IPtr<TConnecteurClientTubeNomme> client = Client(NomTube());
  const auto abonneClient = CreerReference<TAbonneJournal>();
  Abonner(*serveur, *FAbonne);
  Abonner(*client, *abonneClient);
  EXPECT_EQ(serveur->GetVersionProtocole(), 17);

  // The server goes first: its activation creates the socket file that is examined next and that
  // the client connects to.
  serveur->Activer(true);
  EXPECT_TRUE(serveur->EstActif());
  EXPECT_FALSE(client->EstActif());
  // Local processes of this user or of the administrators' group only, never the others.
  struct stat etat;
  ASSERT_EQ(stat(CheminTube(NomTube()).c_str(), &etat), 0);
  EXPECT_TRUE(S_ISSOCK(etat.st_mode));
  // The mask leaves out the group's bits, which may vary: 0660 and 0600 both give 0600, while 0604
  // would fail.
  EXPECT_EQ(etat.st_mode & 0707, 0600u);
  ASSERT_EQ(stat(std::filesystem::path(CheminTube(NomTube())).parent_path().c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0707, 0700u);
  client->Activer(true);
  // Both ends must have announced the channel before anything is sent. The client's line also
  // fixes the channel number, 1, used for the sending below.
  AttendreQue(
      [&] { return FAbonne->Compter("ouverture") == 1 && abonneClient->Contient("ouverture 1"); });
  EXPECT_NE(EnUtf8(FAbonne->NomsCanaux[0]).find("\"namedpipe\""), std::string::npos);

  // Framed both ways: the message arrives whole, as one.
  TBytes message{1, 2, 3};
  client->DemanderEnvoiDonnees(1, message, 0);
  AttendreQue([&] { return FAbonne->Compter("réception") == 1; });
  EXPECT_EQ(FAbonne->Recus[0], (TBytes{1, 2, 3}));

  // Detaching an active connector also deactivates it, and the subscriber hears of it. The second
  // call below checks that detaching twice does no harm.
  client->Detacher();
  EXPECT_FALSE(client->EstActif());
  EXPECT_TRUE(client->GetServiceCommunication() == nullptr);
  EXPECT_TRUE(abonneClient->Contient("désactivation"));
  client->Detacher();
  AttendreQue([&] { return FAbonne->Compter("fermeture") == 1; });
  // Forwarding without a service is nothing, and the invokers stay.
  client->DemanderEnvoiDonnees(1, message, 0);
  client->Activer(true);
  EXPECT_FALSE(client->EstActif());
  // The subscription outlived the service it was made under.
  EXPECT_EQ(client->GetAbonnes()->Nombre(), 1);
}

TEST_F(Connecteurs, APipeConnectorWithoutANameHasNoServiceAndForwardsNothing) {
  const IPtr<IConnecteurServiceCommunication> connecteurs[] = {
      IPtr<IConnecteurServiceCommunication>(Serveur(u"").get()),
      IPtr<IConnecteurServiceCommunication>(Client(u"").get())};
  for (const IPtr<IConnecteurServiceCommunication>& connecteur : connecteurs) {
    Abonner(*connecteur, *FAbonne);
    connecteur->Activer(true);
    connecteur->Demarrer();
    // The buffer is passed by reference and a real sending may take its contents. Finding the 9
    // still there afterwards shows that nobody consumed it.
    TBytes donnees{9};
    connecteur->DemanderEnvoiDonnees(1, donnees, 3);
    connecteur->DemanderFermetureCanal(1, u"raison", gecFatale);
    connecteur->DemanderExecutionDifferee(oedExecuterAvantTraitements);
    EXPECT_FALSE(connecteur->EstActif());
    EXPECT_EQ(donnees, TBytes{9});
    connecteur->Detacher();
  }
  // Runs the idle handlers, so that a deferred execution wrongly queued above would show up in the
  // journal.
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_TRUE(FAbonne->Journal.empty());
}

TEST_F(Connecteurs, ASecondServerOnALiveNameIsRefusedAndTheFirstKeepsServing) {
  const IPtr<TConnecteurServeurTubesNommes> premier = Serveur(NomTube());
  Abonner(*premier, *FAbonne);
  premier->Activer(true);
  const IPtr<TConnecteurServeurTubesNommes> second = Serveur(NomTube());
  const auto abonneSecond = CreerReference<TAbonneJournal>();
  Abonner(*second, *abonneSecond);
  second->Activer(true);
  // The refusal reaches the second server's subscriber as an error event; Activer itself does not
  // raise.
  AttendreQue([&] { return abonneSecond->Compter("erreur") > 0; });
  EXPECT_TRUE(
      abonneSecond->Contient("erreur 1 0 Erreur de connexion (0x00000005) : Permission denied"));
  // Connecting after the refusal shows that the second server did not remove or take over the
  // first one's socket file.
  TSocketBrute client = TSocketBrute::ConnecterUnix(CheminTube(NomTube()));
  AttendreQue([&] { return FAbonne->Compter("ouverture") == 1; });
  EXPECT_EQ(abonneSecond->Compter("ouverture"), 0u);
}

TEST_F(Connecteurs, ActivationRaisesWhatTheServiceRaises) {
  const IPtr<TConnecteurClientTubeNomme> connecteur = Client(NomTube());
  // Must come before the activation: it is the stopped state that makes the service raise, and the
  // connector has to let that exception through and stay inactive.
  TServicesApplication::Arreter(dsiIdle);
  EXPECT_RAISES_MESSAGE(connecteur->Activer(true), Exception, TexteArretApplication());
  EXPECT_FALSE(connecteur->EstActif());
}

TEST_F(Connecteurs, TheSameSocketAddressAgainStillReplacesTheServiceAndStopsTheOldOne) {
  TEcouteTcpBrute ecoute;
  const TAdresseSocket adresse = Boucle(ecoute.Port());
  const auto connecteur = CreerReference<TConnecteurClientSocket>(FAttente, adresse, nullptr, 17);
  const IPtr<IConnecteurSockets> sockets =
      As<IConnecteurSockets>(IPtr<IInterface>(connecteur->CommeInterface()));
  EXPECT_EQ(sockets->GetAdresse(), adresse);
  EXPECT_TRUE(Supports<IConnecteurInterlocuteur>(sockets) != nullptr);
  Abonner(*sockets, *FAbonne);
  sockets->Activer(true);
  TSocketBrute pair = ecoute.Accepter();
  AttendreQue([&] { return FAbonne->Contient("ouverture 1"); });
  // Socket channels are checked for inactivity even when nothing wakes the application.
  EXPECT_EQ(FAttenteEssai->ReveilsInactivite, 1);

  // This reference keeps the old service alive past its replacement, so that its state can still
  // be examined.
  const IPtr<IServiceCommunication> ancien = connecteur->GetServiceCommunication();
  sockets->SetAdresse(adresse);
  EXPECT_TRUE(connecteur->GetServiceCommunication() != ancien);
  EXPECT_TRUE(connecteur->GetServiceCommunication() != nullptr);
  EXPECT_FALSE(ancien->GetActif());
  EXPECT_TRUE(ancien->GetAbonnes() == nullptr);
  // Reading until the end of the stream proves that the old service closed its connection, beyond
  // merely reporting itself inactive.
  pair.Lire(4096);
  EXPECT_TRUE(pair.FinDeFlux());
  // Replacing the service does not carry the activation over: the new one has to be activated
  // explicitly.
  EXPECT_FALSE(sockets->EstActif());

  // The new service serves the same subscribers.
  sockets->Activer(true);
  TSocketBrute secondPair = ecoute.Accepter();
  // The count goes from 1 to 2 on the same journal, with no second subscription.
  AttendreQue([&] { return FAbonne->Compter("ouverture") == 2; });

  // An address without a family leaves the connector with no service at all, and the open channel
  // is closed with it.
  sockets->SetAdresse(TAdresseSocket{});
  EXPECT_TRUE(connecteur->GetServiceCommunication() == nullptr);
  EXPECT_EQ(sockets->GetAdresse().Famille, kFamilleNonSpecifiee);
  secondPair.Lire(4096);
  EXPECT_TRUE(secondPair.FinDeFlux());
}

TEST_F(Connecteurs, DeferredExecutionsReachTheSubscribersThroughTheConnectorsInvoker) {
  const IPtr<TConnecteurClientTubeNomme> connecteur = Client(NomTube());
  const auto differe = CreerReference<TAbonneDiffere>();
  connecteur->GetAbonnesDemandesDifferees()->Ajouter(IPtr<IInterface>(differe->CommeInterface()));
  // Asked for in the reverse of the expected order: the idle pass must bring the "before" request
  // first, although it was made last.
  connecteur->DemanderExecutionDifferee(oedExecuterApresTraitements);
  connecteur->DemanderExecutionDifferee(oedExecuterAvantTraitements);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(differe->Executions,
            (std::vector<int>{oedExecuterAvantTraitements, oedExecuterApresTraitements}));
}

TEST_F(Connecteurs, AnInvokerHeldPastItsConnectorCallsNobodyAndTouchesNoFreedQueue) {
  // Declared outside the block so that it outlives the connector destroyed at its end.
  IPtr<IInvocateurMultipleInterface> abonnes;
  {
    const IPtr<TConnecteurClientTubeNomme> connecteur = Client(NomTube());
    abonnes = connecteur->GetAbonnes();
    Abonner(*connecteur, *FAbonne);
  }
  EXPECT_EQ(abonnes->Nombre(), 0);
  // FAbonne is still alive here, so an empty trace list means that the invoker let go of its
  // subscribers, not that the subscriber had gone.
  abonnes->GetInvocateurDe<IAbonneCommunication>()->TraiterTrace(u"trop tard");
  EXPECT_TRUE(FAbonne->Traces.empty());
}

}  // namespace
