// A listening TCP attach point under a communication service, over real loopback sockets: the
// channels' descriptions, the filter, connection storms, resets, and accept failures.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurSockets.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Services/ProxyServiceInvocable.h"
#include "CommunProduits/Transports/ListesAdressesIp.h"
#include "CommunProduits/Transports/PointDAttacheServeurSockets.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/Support/AppelsSocketsPannes.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/Support.h"

namespace {

// A client of the test on 127.0.0.1 (bound to ASource when given), or on ::1; its local port in
// APortLocal.
TSocketBrute ConnecterTcp(uint16_t APort, const char* ASource = nullptr, bool AIPv6 = false,
                          uint16_t* APortLocal = nullptr) {
  const int famille = AIPv6 ? AF_INET6 : AF_INET;
  TSocketBrute client(socket(famille, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (ASource) {
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, ASource, &source.sin_addr);
    EXPECT_EQ(bind(client.Fd(), reinterpret_cast<sockaddr*>(&source), sizeof source), 0);
  }
  socklen_t longueur;
  const sockaddr_storage adresse = AdresseBouclageEssai(famille, APort, longueur);
  EXPECT_EQ(connect(client.Fd(), reinterpret_cast<const sockaddr*>(&adresse), longueur), 0)
      << strerror(errno);
  if (APortLocal) *APortLocal = PortLocalEssai(client.Fd());
  return client;
}

class ServeurSockets : public TEnvironnementCommunication {
 protected:
  void Demarrer(bool AIPv6 = false) {
    FPort = PortLibreEssai(AIPv6 ? AF_INET6 : AF_INET);
    TAdresseSocket adresse =
        TexteEnAdresseSocket(AIPv6 ? kFamilleIPv6 : kFamilleIPv4, AIPv6 ? u"::1" : u"127.0.0.1");
    adresse.DefinirPort(FPort);
    FPoint = CreerReference<TPointDAttacheServeurSockets>(
        adresse, IPtr<IFiltreSockets>(FFiltre.get()),
        TPointDAttacheServeurSockets::kNbMaxConnexionsEnAttente);
    FService = Service(IPtr<IPointDAttacheCanauxCommunication>(FPoint.get()));
    FService->Activer(true);
    AttendreQue([&] { return FAbonne->Contient("activation") || FAbonne->Compter("erreur"); });
  }
  void TearDown() override {
    if (FService) FService->Activer(false);
  }
  // The channels opened so far.
  size_t Ouvertures() const { return FAbonne->Compter("ouverture "); }

  IPtr<TFiltreSocketsParAdresseIp> FFiltre = CreerReference<TFiltreSocketsParAdresseIp>();
  // Before the service: the service's thread calls it until TearDown stops that thread.
  std::unique_ptr<TAppelsSocketsPannes> FPannes;
  IPtr<TPointDAttacheServeurSockets> FPoint;
  IPtr<IServiceCommunication> FService;
  uint16_t FPort = 0;
};

std::string Description(const std::string& ALocale, const std::string& ADistante) {
  return "{\"type\":\"tcp\",\"role\":\"server\",\"localaddress\":\"" + ALocale +
         "\",\"remoteaddress\":\"" + ADistante + "\",\"id\":\"CN_1\",\"handle\":\"";
}

}  // namespace

TEST_F(ServeurSockets, ChannelsAreDescribedWithBothAddresses) {
  for (bool ipv6 : {false, true}) {
    SCOPED_TRACE(ipv6);
    Demarrer(ipv6);
    uint16_t portClient = 0;
    TSocketBrute client = ConnecterTcp(FPort, nullptr, ipv6, &portClient);
    AttendreQue([&] { return Ouvertures() == 1; });
    const std::string hote = ipv6 ? "[::1]" : "127.0.0.1";
    const std::string description = EnUtf8(FAbonne->NomsCanaux.at(0));
    EXPECT_TRUE(description.starts_with(
        Description(hote + ":" + std::to_string(FPort), hote + ":" + std::to_string(portClient))))
        << description;
    EXPECT_TRUE(description.ends_with("\"}")) << description;
    FService->Activer(false);
    FAbonne->Journal.clear();
    FAbonne->NomsCanaux.clear();
  }
}

TEST_F(ServeurSockets, BarredPeerIsClosedWithoutChannelAndOthersStay) {
  TypeBlocIp bloc;
  ASSERT_TRUE(EssayerTexteEnBlocIp(u"127.0.0.7/32", bloc));
  FFiltre->SetAssoc(TypeAssocAdresseIpTickcount::CreerAssocSimple(
      {bloc}, TypeAssocAdresseIpTickcount::kTickRefusPermanent));
  Demarrer();
  TSocketBrute barre = ConnecterTcp(FPort, "127.0.0.7");
  EXPECT_TRUE(barre.FinDeFlux()) << "the relay closes a barred peer";
  TSocketBrute admis = ConnecterTcp(FPort);
  AttendreQue([&] { return Ouvertures() == 1; });
  EXPECT_EQ(FAbonne->Compter("erreur"), 0u);
  EXPECT_NE(EnUtf8(FAbonne->NomsCanaux.at(0)).find("\"remoteaddress\":\"127.0.0.1:"),
            std::string::npos);
}

TEST_F(ServeurSockets, FiftySimultaneousClientsAreAllAccepted) {
  Demarrer();
  std::vector<TSocketBrute> clients;
  for (int i = 0; i < 50; ++i) clients.push_back(ConnecterTcp(FPort));
  AttendreQue([&] { return Ouvertures() == 50; });
  EXPECT_EQ(FAbonne->Compter("erreur"), 0u);
}

TEST_F(ServeurSockets, ResetsBeforeAcceptLeaveTheListenerServing) {
  Demarrer();
  for (int i = 0; i < 20; ++i) {
    TSocketBrute client = ConnecterTcp(FPort);
    const linger immediat{1, 0};
    setsockopt(client.Fd(), SOL_SOCKET, SO_LINGER, &immediat, sizeof immediat);
  }
  TSocketBrute dernier = ConnecterTcp(FPort);
  dernier.Ecrire(std::string("\x05\x00\x00\x00", 4));  // a header: the channel is read
  AttendreQue([&] {
    for (const String& nom : FAbonne->NomsCanaux)
      if (EnUtf8(nom).find(std::to_string(FPort) + "\",\"remoteaddress\"") != std::string::npos &&
          Ouvertures() >= 1)
        return FAbonne->Compter("fermeture ") + 1 >= Ouvertures();
    return false;
  });
  // A peer whose reset arrives after its accept had an open channel, whose error is reported; a
  // reset before the accept is nobody's error. The race between the two is the machine's.
  EXPECT_LE(FAbonne->Compter("erreur"), Ouvertures() - 1)
      << "a reset before the accept is nobody's error";
}

// Accept failures of one peer are retried silently; a shortage of descriptors fails the opening,
// which is replaced after a pause: the listener never goes deaf, and never spins meanwhile.
TEST_F(ServeurSockets, AcceptFailuresNeverLeaveTheListenerDeaf) {
  FPannes = std::make_unique<TAppelsSocketsPannes>();
  FPannes->ErreursALAcceptation({EPROTO, ECONNABORTED, EPERM, ENETUNREACH});
  FPannes->ErreursALAcceptation(std::vector<int>(12, EMFILE));
  Demarrer();
  TSocketBrute client = ConnecterTcp(FPort);
  AttendreQue([&] { return Ouvertures() == 1; });
  // One report per EMFILE: each failed opening waited its pause before the next try.
  EXPECT_EQ(FAbonne->Compter("erreur"), 12u);
  EXPECT_EQ(FAbonne->Compter("erreur 1 0 Erreur de connexion (0x00002728) : Too many open files"),
            1u);
}

namespace {

// The sanitized build: address and undefined-behaviour checks always come together.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSousAsanEtUbsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSousAsanEtUbsan = true;
#else
constexpr bool kSousAsanEtUbsan = false;
#endif
#else
constexpr bool kSousAsanEtUbsan = false;
#endif

// Fills every free descriptor number below the highest open one, so that the next descriptor the
// process gets is the highest plus one; returns that number.
int BoucherTrousDescripteurs() {
  std::vector<int> ouverts;
  for (const auto& entree : std::filesystem::directory_iterator("/proc/self/fd"))
    ouverts.push_back(std::stoi(entree.path().filename().string()));
  // The walk's own descriptor is closed by now.
  int plusHaut = 0;
  for (int fd : ouverts)
    if (fcntl(fd, F_GETFD) >= 0) plusHaut = std::max(plusHaut, fd);
  const int bouche = open("/dev/null", O_RDONLY | O_CLOEXEC);
  for (int fd = 0; fd < plusHaut; ++fd)
    if (fcntl(fd, F_GETFD) < 0) dup2(bouche, fd);
  return std::max(plusHaut, bouche) + 1;
}

}  // namespace

// In a process whose descriptor limit leaves room for one accepted client, the others wait in the
// backlog through paused retries and are each accepted once the previous one leaves.
TEST_F(ServeurSockets, UnderALoweredDescriptorLimitWaitingClientsAreAcceptedLater) {
  if (kSousAsanEtUbsan)
    GTEST_SKIP() << "the undefined-behaviour checks test memory through a pipe, which the limit "
                    "refuses: run by the ThreadSanitizer and Release builds";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto executer = [&]() -> int {
    FPannes = std::make_unique<TAppelsSocketsPannes>();
    Demarrer();
    std::vector<TSocketBrute> clients;
    for (int i = 0; i < 3; ++i)
      clients.emplace_back(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int prochain = BoucherTrousDescripteurs();
    rlimit limite{};
    getrlimit(RLIMIT_NOFILE, &limite);
    limite.rlim_cur = static_cast<rlim_t>(prochain + 1);
    if (setrlimit(RLIMIT_NOFILE, &limite) != 0) return 10;
    socklen_t longueur;
    const sockaddr_storage adresse = AdresseBouclageEssai(AF_INET, FPort, longueur);
    for (TSocketBrute& client : clients)
      if (connect(client.Fd(), reinterpret_cast<const sockaddr*>(&adresse), longueur) != 0)
        return 11;
    // Accepted in the order they connected: while some wait, the oldest accepted one leaves and
    // frees its descriptor.
    AttendreQue([&] { return Ouvertures() >= 1 && FAbonne->Compter("erreur") >= 1; });
    size_t partis = 0;
    while (Ouvertures() < clients.size()) {
      const size_t ouvertes = Ouvertures();
      clients[partis++].Fermer();
      AttendreQue([&] { return Ouvertures() > ouvertes; });
    }
    if (FAbonne->Journal.end() ==
        std::find_if(FAbonne->Journal.begin(), FAbonne->Journal.end(), [](const std::string& l) {
          return l.starts_with("erreur ") &&
                 l.ends_with(" 0 Erreur de connexion (0x00002728) : Too many open files");
        }))
      return 12;
    // Each of the sequencer's ten pending openings tries once per pause, which the completion port
    // times on the system clock: a spinning thread would meet EMFILE more often.
    constexpr size_t kOuverturesEnAttente = 10;
    const std::vector<int64_t> ticks = FPannes->TicksEMFileSysteme();
    if (ticks.empty()) return 13;
    for (size_t i = kOuverturesEnAttente; i < ticks.size(); ++i)
      if (ticks[i] - ticks[i - kOuverturesEnAttente] < 100) return 14;
    return 0;
  };
  EXPECT_EXIT(std::_Exit(executer()), testing::ExitedWithCode(0), "");
}

TEST_F(ServeurSockets, APortHeldElsewhereNamesItsHolder) {
  TEcouteTcpBrute occupant;
  TAdresseSocket adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
  adresse.DefinirPort(occupant.Port());
  FPoint = CreerReference<TPointDAttacheServeurSockets>(adresse, nullptr, 16);
  FService = Service(IPtr<IPointDAttacheCanauxCommunication>(FPoint.get()));
  const std::string attendu =
      "Communication impossible (0x00002740) : Address already in use\r\n"
      "L'application tests_communication utilise déjà le port TCP " +
      std::to_string(occupant.Port()) + ".";
  try {
    FService->Activer(true);
    ADD_FAILURE() << "the activation must fail";
  } catch (const Exception& e) {
    EXPECT_EQ(EnUtf8(e.Message()), attendu);
  }
  FService = nullptr;
}

TEST(PointDAttacheServeurSockets, ClosingTwiceAndWithoutSocket) {
  TAdresseSocket adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
  IPtr<TPointDAttacheServeurSockets> point = CreerReference<TPointDAttacheServeurSockets>(
      adresse, nullptr, TPointDAttacheServeurSockets::kNbMaxConnexionsEnAttente);
  std::unique_ptr<IPortTerminaison> port;
  ASSERT_EQ(CreerPortTerminaison(port), 0u);
  ASSERT_EQ(point->Ouvrir(*port), 0u);
  EXPECT_EQ(point->Fermer(), 0u);
  EXPECT_EQ(point->Fermer(), 0u);
  THandle handle = INVALID_HANDLE_VALUE;
  TOverlapped o;
  EXPECT_NE(point->PreparerCanal(*port, &o, {}, handle), 0u) << "nothing is armed once closed";
  EXPECT_EQ(handle, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(point->EstErreurSignificative(10054));
  EXPECT_TRUE(point->EstErreurSignificative(10048));
}

namespace {

// Whether a client of the test gets a connection on the loopback port.
bool PortEcoute(uint16_t APort) {
  TSocketBrute client(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  socklen_t longueur;
  const sockaddr_storage adresse = AdresseBouclageEssai(AF_INET, APort, longueur);
  return connect(client.Fd(), reinterpret_cast<const sockaddr*>(&adresse), longueur) == 0;
}

}  // namespace

TEST_F(ServeurSockets, ConnectorReplacesItsListenerOnEveryAddress) {
  const auto fabrique =
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientTous, FAttente, nullptr);
  IPtr<TConnecteurServeurSockets> connecteur = CreerReference<TConnecteurServeurSockets>(
      FAttente, IPtr<IFiltreSockets>(FFiltre.get()), TAdresseSocket{}, fabrique, 17);
  EXPECT_FALSE(connecteur->GetServiceCommunication()) << "nothing listens on no address";

  TAdresseSocket adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
  adresse.DefinirPort(PortLibreEssai());
  connecteur->SetAdresse(adresse);
  const IPtr<IServiceCommunication> premier = connecteur->GetServiceCommunication();
  ASSERT_TRUE(premier);
  connecteur->Activer(true);
  EXPECT_TRUE(connecteur->EstActif());
  EXPECT_TRUE(PortEcoute(adresse.Port()));

  connecteur->SetAdresse(adresse);
  EXPECT_NE(connecteur->GetServiceCommunication(), premier) << "a new service, a new socket";
  EXPECT_FALSE(PortEcoute(adresse.Port())) << "the old listener is closed, the new not active";
  connecteur->Activer(true);
  EXPECT_TRUE(PortEcoute(adresse.Port()));

  connecteur->SetAdresse(TAdresseSocket{});
  EXPECT_FALSE(connecteur->GetServiceCommunication());
  EXPECT_FALSE(PortEcoute(adresse.Port()));
  EXPECT_EQ(connecteur->GetAdresse(), TAdresseSocket{});
  connecteur->Detacher();
}
