// A console's login on a real relay outlives the relay's changes of its client port, whether the
// relay's new listener opens or not, over the administration socket and over TCP.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASConfCommunication.h"
#include "tests/Support/PortsLibres.h"
#include "tests/console/application/RelaisLogueEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace SessionConsolePortRelaisEssai {

enum class TransportEssai { SocketLocale, Tcp };

std::string NomTransport(const testing::TestParamInfo<TransportEssai>& AInfo) {
  return AInfo.param == TransportEssai::Tcp ? "Tcp" : "SocketLocale";
}

// A TCP port another program listens on, while the object lives.
class TPortOccupe {
 public:
  explicit TPortOccupe(uint16_t APort) : FSocket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_ANY);
    adresse.sin_port = htons(APort);
    FOccupe = bind(FSocket, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0 &&
              listen(FSocket, 1) == 0;
  }
  ~TPortOccupe() { close(FSocket); }
  TPortOccupe(const TPortOccupe&) = delete;
  TPortOccupe& operator=(const TPortOccupe&) = delete;
  bool Occupe() const { return FOccupe; }

 private:
  int FSocket;
  bool FOccupe = false;
};

class SessionConsolePortRelais : public RelaisLogueEssai,
                                 public testing::WithParamInterface<TransportEssai> {
 protected:
  static bool Tcp() { return GetParam() == TransportEssai::Tcp; }
  TypeParametresConfCommunication Lire(TypeEtatActivationCommunication& AEtat) {
    TypeParametresConfCommunication parametres;
    FServeur->GetService<IServiceASConfCommunication>()->GetInfos(parametres, AEtat);
    return parametres;
  }
};

INSTANTIATE_TEST_SUITE_P(Transports, SessionConsolePortRelais,
                         testing::Values(TransportEssai::SocketLocale, TransportEssai::Tcp),
                         NomTransport);

// The relay ends its clients' sessions when it takes its listener down; the console, which is not
// one of them, goes on changing settings under the same login.
TEST_P(SessionConsolePortRelais, TheConsoleKeepsItsLoginAcrossChangesOfTheClientPort) {
  TRelaisAdministreEssai relais(std::string("session-port-") + (Tcp() ? "tcp" : "local"),
                                {.AdministrationTcp = Tcp()});
  ASSERT_TRUE(ConnecterEtLoguer(relais, Tcp()));
  const IPtr<IServiceASConfCommunication> service =
      FServeur->GetService<IServiceASConfCommunication>();
  const std::vector<uint16_t> ports = PortsLibresEssai(2);
  TypeEtatActivationCommunication etat;
  {
    TPortOccupe occupe(ports[0]);
    ASSERT_TRUE(occupe.Occupe());
    EXPECT_ANY_THROW(service->SetPortTCP(ports[0], {})) << "the listener cannot open";
    EXPECT_FALSE(Lire(etat).ErreurActivationTCP.empty());
    EXPECT_FALSE(etat.ActifTcp);
  }
  // After a failed change, then after a successful one.
  for (const uint16_t port : {ports[1], relais.Processus().PortRelais}) {
    try {
      service->SetPortTCP(port, {});
    } catch (const std::exception& e) {
      ADD_FAILURE() << "port " << port << ": " << e.what();
    }
    EXPECT_EQ(Lire(etat).PortTCP, port);
    EXPECT_TRUE(etat.ActifTcp);
  }
}

}  // namespace SessionConsolePortRelaisEssai
