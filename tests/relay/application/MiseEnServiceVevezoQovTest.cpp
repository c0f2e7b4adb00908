// The relay program put in service: its client port, its discovery answer, its journal lines, a
// port held elsewhere, and the blacklist refusing a machine at accept.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Securite/Crypto/CorpsVerifie.h"
#include "CommunProduits/Securite/Droits/ExceptionDeconnexionClient.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/relay/application/ConnexionsSourceEssai.h"
#include "tests/relay/application/ParametresEcouteEssai.h"
#include "tests/relay/application/RelaisEssai.h"
#include "tests/relay/service/ClientRelaisEssai.h"
#include "tools/appels/BoucleAppels.h"

namespace {

// An upper bound for the waits, which end as soon as their condition holds; only a failing run
// lasts this long.
constexpr int kDelaiRelaisMs = 30000;

// The answer to one datagram sent to the relay's UDP port, empty when none comes in ADelaiMs.
std::string Interroger(uint16_t APort, const std::string& ADatagramme, int ADelaiMs) {
  // Timeout, receive error and empty datagram all come back as an empty string, so a caller that
  // expects an answer must check the content.
  const int s = SocketDepuis(SOCK_DGRAM, "127.0.0.1");
  socklen_t longueur;
  const sockaddr_storage a = AdresseBouclageEssai(AF_INET, APort, longueur);
  sendto(s, ADatagramme.data(), ADatagramme.size(), 0, reinterpret_cast<const sockaddr*>(&a),
         longueur);
  std::string reponse;
  pollfd p{s, POLLIN, 0};
  if (poll(&p, 1, ADelaiMs) == 1) {
    // Larger than any UDP payload over IPv4, so an answer is never cut short. The string is then
    // shrunk to what was read, and to nothing when recv returns -1.
    reponse.resize(65536);
    const ssize_t lus = recv(s, reponse.data(), reponse.size(), 0);
    reponse.resize(lus > 0 ? static_cast<size_t>(lus) : 0);
  }
  close(s);
  return reponse;
}

int CodeSortieRelais(const std::optional<int>& AStatut) {
  // -1 covers both a relay still running after the wait and one ended by a signal. A result of 0
  // therefore proves that it left by itself, with success.
  return AStatut && WIFEXITED(*AStatut) ? WEXITSTATUS(*AStatut) : -1;
}

// A relay of its own context in the foreground, on free ports written in its settings file.
class MiseEnServiceVevezoQov : public ::testing::Test {
 protected:
  // Runs once for the suite, before the first relay is started. FOptions names the file that
  // allows a relay in the foreground; it has to stay until the last test is over, so the suite's
  // teardown removes it.
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
    EnregistrerInterfacesServeurPrincipal();
    EnregistrerExceptionDeconnexionClient();
    FOptions = AutoriserRelaisPremierPlan();
  }
  static void TearDownTestSuite() { std::filesystem::remove(FOptions); }

  // AAutresNoeuds: more nodes of the settings file.
  void Demarrer(const std::string& AContexte, const std::string& AAutresNoeuds = "") {
    FContexte = AContexte;
    // Written before the launch, because the child process takes its ports from this file. Each
    // test passes its own context name, which keeps its settings and journal apart from the
    // others'.
    EcrireParametresEcouteEssai(FichierParametresRelais(AContexte, FVersion), FVersion, FPortTcp,
                                FPortUdp, AAutresNoeuds);
    FRelais = std::make_unique<TProgrammeEnfantEssai>(kProgrammeRelais,
                                                      std::vector<std::string>{"-Serveur", AContexte});
    ASSERT_TRUE(FRelais->Lance());
  }
  // Whether the operations journal comes to hold ATexte within the delay.
  bool AttendreJournal(const std::string& ATexte) {
    const auto limite =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kDelaiRelaisMs);
    while (std::chrono::steady_clock::now() < limite) {
      if (Journal().find(ATexte) != std::string::npos) return true;
      // The relay may write the text and end between the read above and this check, so the journal
      // is read one last time before giving up. Once the process has ended nothing more will be
      // written, and waiting longer is pointless.
      if (FRelais->AttendreFin(0)) return Journal().find(ATexte) != std::string::npos;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  std::string Journal() { return JournalOperationsRelais(FContexte); }
  // SIGTERM, then its exit status.
  int Arreter() {
    FRelais->Signaler(SIGTERM);
    // Gives -1 when the relay has not stopped within the delay, so comparing with 0 checks a stop
    // that is both timely and orderly.
    return CodeSortieRelais(FRelais->AttendreFin(kDelaiRelaisMs));
  }
  std::string MiseEnService() {
    // Includes the port, so finding this line also shows that the relay took the TCP port from the
    // settings file written for it.
    return "<MESSAGE>Mise en service du Vevezo sur le port " + std::to_string(FPortTcp) +
           "</MESSAGE>";
  }

  static inline std::filesystem::path FOptions;
  // Must stay ahead of the two ports below, whose initialisers index it. Both are requested in one
  // call, one for TCP and one for UDP.
  const std::vector<uint16_t> FPorts = PortsLibresEssai(2);
  const uint16_t FPortTcp = FPorts[0];
  const uint16_t FPortUdp = FPorts[1];
  std::string FContexte;
  TypeVersion FVersion;  // the relay's
  std::unique_ptr<TProgrammeEnfantEssai> FRelais;
};

}  // namespace

TEST_F(MiseEnServiceVevezoQov, ListensAnswersDiscoveryAndLeavesServiceOnStop) {
  Demarrer("en-service");
  ASSERT_TRUE(AttendreJournal(MiseEnService())) << Journal();
  const int client = Connecter("127.0.0.1", FPortTcp);
  EXPECT_GE(client, 0) << "the client port listens";
  // Has to wait out its 300 ms to succeed: it shows that a client which sends nothing is not
  // dropped during that time.
  EXPECT_FALSE(FermeeParLePair(client, 300)) << "a client is kept";
  IPtr<IAttente> attente = CreerReference<IAttente, TAttenteApplicationConsole>();
  // Returns when the condition holds or when the delay has passed, without saying which, so each
  // caller checks the outcome afterwards.
  const auto attendre = [&](const std::function<bool()>& AAtteinte) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDelaiRelaisMs);
    AttendreQue(
        attente, [&] { return AAtteinte() || std::chrono::steady_clock::now() > limite; }, 100);
  };
  TAdresseSocket adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
  adresse.DefinirPort(FPortTcp);
  auto produit = std::make_unique<TClientRelaisEssai>(attente, adresse, attendre, FVersion);
  ASSERT_TRUE(produit->Pret()) << "a product client reaches the relay";

  // The length is given explicitly because the header is raw bytes, not text ending in a zero.
  const std::string entete(reinterpret_cast<const char*>(kEnteteCorpsVerifie), 8);
  const std::string reponse =
      Interroger(FPortUdp, entete + "Demande présence serveur depuis essai", 10000);
  // An empty answer fails here as well, so the extraction below only sees a datagram that starts
  // with the header.
  ASSERT_EQ(reponse.compare(0, 8, entete), 0);
  const TBytes corps = ExtraireCorpsVerifie(reinterpret_cast<const uint8_t*>(reponse.data()),
                                            reponse.size());
  const std::string xml(corps.begin(), corps.end());
  EXPECT_NE(xml.find("<GenreApplication>GAI_Vevezo</GenreApplication>"), std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<PortTcp>" + std::to_string(FPortTcp) + "</PortTcp>"), std::string::npos)
      << xml;
  EXPECT_EQ(Interroger(FPortUdp, "Demande présence serveur", 300), "")
      << "a datagram without the discovery header gets no answer";

  // The stop: the product client hears why before its connection goes.
  FRelais->Signaler(SIGTERM);
  // The product client is still alive at this point, so the notice it received just before the
  // disconnection can be compared.
  attendre([&] { return !produit->Connecte(); });
  EXPECT_EQ(produit->Notices->Lignes, std::vector<std::string>{"imminente 3"});
  // The client was built on attente, so it is released first, then the wait itself, and the
  // application services are reset last.
  produit = nullptr;
  attente = nullptr;
  TServicesApplication::Reinitialiser();
  EXPECT_EQ(CodeSortieRelais(FRelais->AttendreFin(kDelaiRelaisMs)), 0);
  close(client);
  const std::string journal = Journal();
  // Positions in the journal stand for order in time: put in service, taken out of service, then
  // the relay's own stop.
  const size_t arret = journal.find("<MESSAGE>Arrêt de la mise en service du Vevezo</MESSAGE>");
  EXPECT_TRUE(arret != std::string::npos && arret > journal.find(MiseEnService()) &&
              arret < journal.find("<MESSAGE>Arrêt du relais</MESSAGE>"))
      << journal;
}

TEST_F(MiseEnServiceVevezoQov, WithItsClientPortHeldItJournalsTheFailureAndKeepsRunning) {
  socklen_t longueur;
  const sockaddr_storage a = AdresseBouclageEssai(AF_INET, FPortTcp, longueur);
  // The port is bound and listening before the relay starts, so the relay's own attempt to take it
  // fails.
  const int porteur = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(bind(porteur, reinterpret_cast<const sockaddr*>(&a), longueur), 0);
  ASSERT_EQ(listen(porteur, 1), 0);
  Demarrer("port-tenu");
  ASSERT_TRUE(AttendreJournal("<STATUT>2</STATUT><MESSAGE>Échec de la mise en service du Vevezo ("))
      << Journal();
  // nullopt means that the process had not ended after 500 ms: the failure is journalled without
  // stopping the program.
  EXPECT_EQ(FRelais->AttendreFin(500), std::nullopt) << "the relay keeps running";
  EXPECT_EQ(Arreter(), 0);
  // Released only after the relay has stopped, so the port stays held for the relay's whole life
  // and it can never come into service late.
  close(porteur);
  EXPECT_EQ(Journal().find("Arrêt de la mise en service du Vevezo"), std::string::npos)
      << "never in service";
}

TEST_F(MiseEnServiceVevezoQov, AMachineWhosePointsRunOutIsRefusedAtAccept) {
  // Level 4 without machine entries: 5 points a connection, suspended at 300.
  Demarrer("liste-noire",
           "<ParametresSecuriteClientServeur VERSION=\"2\"><NiveauSecurite>4</NiveauSecurite>"
           "<ActiverModeMachine>false</ActiverModeMachine></ParametresSecuriteClientServeur>");
  ASSERT_TRUE(AttendreJournal(MiseEnService())) << Journal();
  // 60 connections at 5 points each make 300, exactly the limit. They are opened and closed at
  // once, since it is the connection itself that costs.
  for (int i = 0; i < 60; ++i) {
    const int s = Connecter("127.0.0.9", FPortTcp);
    ASSERT_GE(s, 0);
    close(s);
  }
  // The relay counts on its own side, after the client's connect has returned. Waiting for the
  // journal line ensures that the suspension is in force before the next attempt.
  EXPECT_TRUE(AttendreJournal(
      "Blacklistage - Connexion Client (ceci concerne l'adresse IP 127.0.0.9)"))
      << Journal();
  // The system completes the TCP handshake before the program sees the connection, so a refusal
  // shows up as a close by the peer, not as a failed connect.
  const int refuse = Connecter("127.0.0.9", FPortTcp);
  EXPECT_TRUE(FermeeParLePair(refuse, 5000)) << "closed at accept";
  close(refuse);
  // Both addresses belong to the loopback range. Only the source differs, which shows that points
  // are held against one address and not against the port.
  const int admis = Connecter("127.0.0.1", FPortTcp);
  EXPECT_FALSE(FermeeParLePair(admis, 300)) << "another address is still served";
  close(admis);
  EXPECT_EQ(Arreter(), 0);
}
