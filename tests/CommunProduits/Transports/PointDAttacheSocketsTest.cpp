#include "CommunProduits/Transports/PointDAttacheSockets.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Handles.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"

namespace {

// A TCP listener on an ephemeral loopback port, written with the system's calls so that it
// checks the attachment point from outside.
class TEcouteTcp {
 public:
  explicit TEcouteTcp(int ABacklog = 16) {
    FFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(FFd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    listen(FFd, ABacklog);
    socklen_t longueur = sizeof adresse;
    getsockname(FFd, reinterpret_cast<sockaddr*>(&adresse), &longueur);
    FPort = ntohs(adresse.sin_port);
  }
  ~TEcouteTcp() { close(FFd); }

  uint16_t Port() const { return FPort; }
  // The peer's port of the next accepted connection.
  uint16_t Accepter() {
    sockaddr_in pair{};
    socklen_t longueur = sizeof pair;
    const int fd = accept(FFd, reinterpret_cast<sockaddr*>(&pair), &longueur);
    if (fd >= 0) FAcceptees.push_back(fd);
    return ntohs(pair.sin_port);
  }
  // A connection left in the backlog, never accepted (or dropped when the backlog is full).
  void Remplir() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    adresse.sin_port = htons(FPort);
    connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    FAcceptees.push_back(fd);
  }
  void FermerAcceptees() {
    for (int fd : FAcceptees) close(fd);
    FAcceptees.clear();
  }

 private:
  int FFd;
  uint16_t FPort;
  std::vector<int> FAcceptees;
};

TAdresseSocket Boucle(uint16_t APort) {
  TAdresseSocket adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
  adresse.DefinirPort(APort);
  return adresse;
}

class ClientSocket : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CreerPortTerminaison(FPort), 0u); }
  void TearDown() override {
    for (THandle h : FHandles) FermerHandle(h);
  }

  // The code of the opening: its start code, or its completion's.
  uint32_t Connecter(TPointDAttacheClientSocket& APoint, THandle& AHandle) {
    AHandle = INVALID_HANDLE_VALUE;
    TOverlapped o;
    uint8_t tampon[16];
    APoint.Ouvrir(*FPort);
    uint32_t code = APoint.PreparerCanal(*FPort, &o, tampon, AHandle);
    if (AHandle != INVALID_HANDLE_VALUE) FHandles.push_back(AHandle);
    if (code == CodesErreur::EnCours) {
      TPaquetTerminaison p;
      FPort->Attendre(5000, p);
      EXPECT_EQ(p.Overlapped, &o);
      code = p.Code;
    }
    return code;
  }

  std::unique_ptr<IPortTerminaison> FPort;
  std::vector<THandle> FHandles;
};

}  // namespace

TEST_F(ClientSocket, ConnectionToALoopbackListenerCompletesAndIsDescribed) {
  TEcouteTcp ecoute;
  IPtr<TPointDAttacheClientSocket> point =
      CreerReference<TPointDAttacheClientSocket>(Boucle(ecoute.Port()));
  THandle handle;
  ASSERT_EQ(Connecter(*point, handle), 0u);
  const uint16_t portLocal = ecoute.Accepter();
  String description;
  ASSERT_TRUE(point->FinaliserOuvertureCanal(12, handle, description));
  EXPECT_EQ(description,
            u"{\"type\":\"tcp\",\"role\":\"client\",\"localaddress\":\"127.0.0.1:" +
                DepuisUtf8(std::to_string(portLocal)) + u"\",\"remoteaddress\":\"127.0.0.1:" +
                DepuisUtf8(std::to_string(ecoute.Port())) + u"\",\"id\":\"CN_12\",\"handle\":\"" +
                DepuisUtf8(std::to_string(handle)) + u"\"}");
  EXPECT_TRUE(point->EstSocket());
  EXPECT_FALSE(point->EstModeMessage());
  EXPECT_EQ(point->FermerCanal(handle), 0u);
  EXPECT_EQ(point->FermerCanal(INVALID_HANDLE_VALUE), 0u);
}

TEST_F(ClientSocket, OneChannelPerOuvrir) {
  TEcouteTcp ecoute;
  IPtr<TPointDAttacheClientSocket> point =
      CreerReference<TPointDAttacheClientSocket>(Boucle(ecoute.Port()));
  THandle handle;
  ASSERT_EQ(Connecter(*point, handle), 0u);
  THandle second = INVALID_HANDLE_VALUE;
  TOverlapped o;
  uint8_t tampon[16];
  EXPECT_EQ(point->PreparerCanal(*FPort, &o, tampon, second), 0u);
  EXPECT_EQ(second, INVALID_HANDLE_VALUE);
}

TEST_F(ClientSocket, LocalAddressIsBoundWhenGiven) {
  TEcouteTcp ecoute;
  uint16_t portLocal;
  {
    TEcouteTcp libre;  // a free port, once this listener is closed
    portLocal = libre.Port();
  }
  IPtr<TPointDAttacheClientSocket> point =
      CreerReference<TPointDAttacheClientSocket>(Boucle(ecoute.Port()));
  point->SetAdresseLocale(Boucle(portLocal));
  THandle handle;
  const uint32_t code = Connecter(*point, handle);
  if (code == CodesErreur::WsaAdresseUtilisee) GTEST_SKIP() << "port taken meanwhile";
  ASSERT_EQ(code, 0u);
  EXPECT_EQ(ecoute.Accepter(), portLocal);
}

TEST_F(ClientSocket, ClosedPortCompletesWith10061) {
  uint16_t port;
  {
    TEcouteTcp ferme;
    port = ferme.Port();
  }
  IPtr<TPointDAttacheClientSocket> point = CreerReference<TPointDAttacheClientSocket>(Boucle(port));
  THandle handle;
  EXPECT_EQ(Connecter(*point, handle), CodesErreur::WsaConnexionRefusee);
}

TEST_F(ClientSocket, ClosingWhileConnectingCompletesWith995) {
  // A full backlog drops the handshake: the connection stays pending.
  TEcouteTcp ecoute(0);
  for (int i = 0; i < 2; ++i) ecoute.Remplir();
  IPtr<TPointDAttacheClientSocket> point =
      CreerReference<TPointDAttacheClientSocket>(Boucle(ecoute.Port()));
  THandle handle = INVALID_HANDLE_VALUE;
  TOverlapped o;
  uint8_t tampon[16];
  ASSERT_EQ(point->Ouvrir(*FPort), 0u);
  ASSERT_EQ(point->PreparerCanal(*FPort, &o, tampon, handle), CodesErreur::EnCours);
  EXPECT_EQ(point->FermerCanal(handle), 0u);
  TPaquetTerminaison p;
  FPort->Attendre(5000, p);
  EXPECT_EQ(p.Overlapped, &o);
  EXPECT_EQ(p.Code, CodesErreur::OperationAnnulee);
}

TEST_F(ClientSocket, ConnectedSocketHasNoDelay) {
  TEcouteTcp ecoute;
  IPtr<TPointDAttacheClientSocket> point =
      CreerReference<TPointDAttacheClientSocket>(Boucle(ecoute.Port()));
  THandle handle;
  ASSERT_EQ(Connecter(*point, handle), 0u);
  // Observed from the descriptor the handle stands for: the only TCP socket of this test.
  int trouves = 0;
  for (int fd = 3; fd < 1024; ++fd) {
    int type = 0, nodelay = 0;
    socklen_t l = sizeof type;
    sockaddr_in pair{};
    socklen_t lp = sizeof pair;
    if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &l) != 0 || type != SOCK_STREAM) continue;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&pair), &lp) != 0 ||
        pair.sin_family != AF_INET || ntohs(pair.sin_port) != ecoute.Port())
      continue;
    l = sizeof nodelay;
    getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nodelay, &l);
    EXPECT_EQ(nodelay, 1);
    ++trouves;
  }
  EXPECT_EQ(trouves, 1);
}

TEST(ClientSocketErreurs, SignificanceOfEachTcpRowOfTheErrorTable) {
  IPtr<TPointDAttacheClientSocket> point = CreerReference<TPointDAttacheClientSocket>(Boucle(1));
  const struct {
    int Errno;
    bool EnConnexion;
    uint32_t Code;
    bool Significatif;
  } lignes[] = {
      {ECONNRESET, false, 10054, false},   {EPIPE, false, 64, false},
      {ECONNABORTED, false, 10053, false}, {ETIMEDOUT, false, 121, false},
      {ETIMEDOUT, true, 10060, true},      {ECONNREFUSED, true, 10061, true},
      {EADDRINUSE, false, 10048, true},    {ENETUNREACH, true, 10051, true},
      {EHOSTUNREACH, true, 10065, true},   {EADDRNOTAVAIL, false, 10049, true},
      {EACCES, false, 10013, true},        {EMFILE, false, 10024, true},
      {ECANCELED, false, 995, true},       {EINVAL, false, 10022, true},
  };
  for (const auto& l : lignes) {
    const uint32_t code = CodeErreurCanal(l.Errno, TypeGenreCanal::Tcp, l.EnConnexion);
    EXPECT_EQ(code, l.Code) << l.Errno;
    EXPECT_EQ(point->EstErreurSignificative(code), l.Significatif) << code;
  }
  EXPECT_FALSE(point->EstErreurSignificative(1236));
}
