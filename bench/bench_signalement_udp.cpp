// Discovery answers per second: the relay's UDP responder (its thread, completion port, two
// receives posted, header check) against a bare blocking recvfrom and sendto loop on its own
// thread, both answering the same bursts of requests from one loopback client in the same run.
// Counters: answers per second of the responder (reponses_par_s) and x_objectif, its time over the
// bare loop's.

#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "CommunProduits/Securite/Crypto/CorpsVerifie.h"
#include "relay/signalement/ServeurSignalementUdp.h"

namespace {

constexpr int kRafale = 32;

const std::string kDemande =
    std::string(std::begin(kEnteteCorpsVerifie), std::end(kEnteteCorpsVerifie)) +
    "Demande présence serveur depuis Admin 2026.2.6.0";

sockaddr_in Bouclage(uint16_t APort) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(APort);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

int SocketLie(uint16_t APort = 0) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const sockaddr_in a = Bouclage(APort);
  bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
  return fd;
}

uint16_t Port(int AFd) {
  sockaddr_in a{};
  socklen_t longueur = sizeof a;
  getsockname(AFd, reinterpret_cast<sockaddr*>(&a), &longueur);
  return ntohs(a.sin_port);
}

// One burst sent to APort and its answers taken; false when one is missing after a second.
bool Rafale(int AClient, uint16_t APort) {
  const sockaddr_in cible = Bouclage(APort);
  for (int i = 0; i < kRafale; ++i)
    sendto(AClient, kDemande.data(), kDemande.size(), 0, reinterpret_cast<const sockaddr*>(&cible),
           sizeof cible);
  char tampon[4096];
  for (int i = 0; i < kRafale; ++i) {
    pollfd p{AClient, POLLIN, 0};
    if (poll(&p, 1, 1000) != 1) return false;
    recv(AClient, tampon, sizeof tampon, 0);
  }
  return true;
}

// The bound: answers every datagram that begins with the header, until an empty one.
void BoucleNue(int AFd, const TBytes& AReponse) {
  char tampon[2048];
  for (;;) {
    sockaddr_storage source;
    socklen_t longueur = sizeof source;
    const ssize_t n =
        recvfrom(AFd, tampon, sizeof tampon, 0, reinterpret_cast<sockaddr*>(&source), &longueur);
    if (n <= 0) return;
    if (n >= 8 && std::memcmp(tampon, kEnteteCorpsVerifie, 8) == 0)
      sendto(AFd, AReponse.data(), AReponse.size(), MSG_NOSIGNAL,
             reinterpret_cast<sockaddr*>(&source), longueur);
  }
}

template <class F>
double Chronometrer(F&& AAction) {
  const auto debut = std::chrono::steady_clock::now();
  AAction();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

void BM_ReponsesSignalementUdp(benchmark::State& AEtat) {
  const TBytes reponse(700, 'x');
  TParamSignalementUdp param(0);
  param.SetJoindreGroupeMulticastIPv4(false);
  TServeurSignalementUdp serveur(param, false, reponse);
  serveur.Activer();
  const uint16_t portServeur = serveur.AdresseLocale().Port();

  const int nu = SocketLie();
  const uint16_t portNu = Port(nu);
  std::thread fil(BoucleNue, nu, reponse);

  const int client = SocketLie();
  double tempsServeur = 0, tempsNu = 0;
  for (auto _ : AEtat) {
    bool complet = true;
    tempsServeur += Chronometrer([&] { complet = Rafale(client, portServeur) && complet; });
    tempsNu += Chronometrer([&] { complet = Rafale(client, portNu) && complet; });
    if (!complet) {
      AEtat.SkipWithError("answer lost");
      break;
    }
  }
  const sockaddr_in cible = Bouclage(portNu);
  sendto(client, "", 0, 0, reinterpret_cast<const sockaddr*>(&cible), sizeof cible);
  fil.join();
  close(nu);
  close(client);
  serveur.Desactiver();
  const double reponses = static_cast<double>(AEtat.iterations()) * kRafale;
  AEtat.counters["reponses_par_s"] = tempsServeur > 0 ? reponses / tempsServeur : 0;
  AEtat.counters["x_objectif"] = tempsNu > 0 ? tempsServeur / tempsNu : 0;
}
BENCHMARK(BM_ReponsesSignalementUdp)->MinTime(1.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
