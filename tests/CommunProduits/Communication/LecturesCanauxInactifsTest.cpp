// Idle channels of a TCP server lend no buffer: their next bytes are read into the communication
// thread's buffer, shared by all. A channel keeps what it holds of an incomplete frame as its own,
// whatever the others read meanwhile, and channels that stay idle receive nothing.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Transports/ListesAdressesIp.h"
#include "CommunProduits/Transports/PointDAttacheServeurSockets.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/Support/FluxEncadre.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/SubstitutionAppelsSockets.h"

namespace LecturesInactives {
namespace {

using Octets = std::vector<uint8_t>;

// The system's socket calls, counting the bytes that reads take.
class TAppelsSocketsComptes final : public TSubstitutionAppelsSockets {
 public:
  ssize_t Recevoir(int ADescripteur, void* ATampon, size_t ATaille, int AFlags) override {
    const ssize_t n = AppelsSocketsSysteme().Recevoir(ADescripteur, ATampon, ATaille, AFlags);
    if (n > 0 && !(AFlags & MSG_PEEK)) Recus += static_cast<uint64_t>(n);
    return n;
  }

  std::atomic<uint64_t> Recus = 0;
};

Octets Encadre(const Octets& AMessage) {
  Octets flux;
  AjouterEncadre(flux, AMessage);
  return flux;
}

Octets Message(const std::string& ADebut, size_t ATaille) {
  Octets message(ADebut.begin(), ADebut.end());
  for (size_t i = message.size(); i < ATaille; ++i) message.push_back(static_cast<uint8_t>(i * 13));
  return message;
}

class LecturesCanauxInactifs : public TEnvironnementCommunication {
 protected:
  void SetUp() override {
    FPort = PortLibreEssai(AF_INET);
    TAdresseSocket adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
    adresse.DefinirPort(FPort);
    FService =
        Service(CreerReference<IPointDAttacheCanauxCommunication, TPointDAttacheServeurSockets>(
            adresse, IPtr<IFiltreSockets>(CreerReference<TFiltreSocketsParAdresseIp>().get()),
            TPointDAttacheServeurSockets::kNbMaxConnexionsEnAttente));
    FService->Activer(true);
    AttendreQue([&] { return FAbonne->Contient("activation") || FAbonne->Compter("erreur"); });
  }
  void TearDown() override { FService->Activer(false); }

  TSocketBrute Connecter() {
    TSocketBrute client(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    socklen_t longueur;
    const sockaddr_storage adresse = AdresseBouclageEssai(AF_INET, FPort, longueur);
    EXPECT_EQ(connect(client.Fd(), reinterpret_cast<const sockaddr*>(&adresse), longueur), 0)
        << strerror(errno);
    return client;
  }
  // Until the server's reads took AOctets bytes: bytes of an incomplete frame raise no event.
  void AttendreLus(uint64_t AOctets) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (FAppels.Recus.load() < AOctets && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(FAppels.Recus.load(), AOctets);
  }
  // Until ANombre messages came, or a channel failed or closed (the test then fails, not hangs).
  void AttendreMessages(size_t ANombre) {
    AttendreQue([&] {
      return FAbonne->Recus.size() >= ANombre || FAbonne->Compter("erreur") > 0 ||
             FAbonne->Compter("fermeture ") > 0;
    });
    ASSERT_EQ(FAbonne->Recus.size(), ANombre);
  }
  // The messages received so far, in order.
  std::vector<Octets> Recus() const {
    std::vector<Octets> recus;
    for (const TBytes& octets : FAbonne->Recus) recus.emplace_back(octets.begin(), octets.end());
    return recus;
  }

  // Before the service: its thread calls it until TearDown stops that thread.
  TAppelsSocketsComptes FAppels;
  IPtr<IServiceCommunication> FService;
  uint16_t FPort = 0;
};

TEST_F(LecturesCanauxInactifs, AFrameCutAtEveryByteAndIdleMeanwhileArrivesWholeAndOthersStayQuiet) {
  // As many idle channels as the descriptors allow, up to a thousand (each takes two here).
  rlimit limite{};
  getrlimit(RLIMIT_NOFILE, &limite);
  const size_t nombre = std::min<size_t>(1000, (limite.rlim_cur - 64) / 2);
  ASSERT_GE(nombre, 3u);
  std::vector<TSocketBrute> clients;
  for (size_t i = 0; i < nombre; ++i) clients.push_back(Connecter());
  AttendreQue([&] { return FAbonne->Compter("ouverture ") == nombre; });
  TSocketBrute& a = clients[0];
  TSocketBrute& b = clients[1];

  // A small frame cut at every byte, and a frame of many reads cut in its header, in its first
  // read and further on; between the two parts the other channel's frames go through the shared
  // buffer.
  struct Cas {
    Octets Message;
    std::vector<size_t> Coupures;
  };
  std::vector<Cas> cas{{Message("petit", 40), {}},
                       {Message("grand", 300000), {3, 16, 9000, 70000}}};
  for (size_t i = 1; i < EnTeteFlux::kTaille + 40; ++i) cas[0].Coupures.push_back(i);
  const Octets b1 = Message("b1", 100), b2 = Message("b2", 20000);
  Octets fluxB = Encadre(b1);
  const Octets encadreB2 = Encadre(b2);
  fluxB.insert(fluxB.end(), encadreB2.begin(), encadreB2.end());
  for (const Cas& c : cas) {
    const Octets flux = Encadre(c.Message);
    for (size_t coupure : c.Coupures) {
      SCOPED_TRACE(testing::Message() << c.Message.size() << " octets coupés après " << coupure);
      const size_t avant = FAbonne->Recus.size();
      const uint64_t lus = FAppels.Recus.load();
      a.Ecrire(std::span(flux).first(coupure));
      ASSERT_NO_FATAL_FAILURE(AttendreLus(lus + coupure));
      b.Ecrire(fluxB);
      ASSERT_NO_FATAL_FAILURE(AttendreMessages(avant + 2));
      a.Ecrire(std::span(flux).subspan(coupure));
      ASSERT_NO_FATAL_FAILURE(AttendreMessages(avant + 3));
      const std::vector<Octets> recus = Recus();
      EXPECT_EQ(recus[avant], b1);
      EXPECT_TRUE(recus[avant + 1] == b2);
      EXPECT_TRUE(recus[avant + 2] == c.Message);
    }
  }

  // The idle channels received nothing meanwhile and each still takes its own frame.
  const size_t avant = FAbonne->Recus.size();
  for (size_t i = 2; i < nombre; ++i) clients[i].Ecrire(Encadre(Message(std::to_string(i), 30)));
  ASSERT_NO_FATAL_FAILURE(AttendreMessages(avant + nombre - 2));
  std::vector<Octets> attendus, recus = Recus();
  for (size_t i = 2; i < nombre; ++i) attendus.push_back(Message(std::to_string(i), 30));
  recus.erase(recus.begin(), recus.begin() + static_cast<std::ptrdiff_t>(avant));
  std::sort(attendus.begin(), attendus.end());
  std::sort(recus.begin(), recus.end());
  EXPECT_TRUE(recus == attendus);
  EXPECT_EQ(FAbonne->Compter("erreur"), 0u);
  EXPECT_EQ(FAbonne->Compter("fermeture "), 0u);
}

}  // namespace
}  // namespace LecturesInactives
