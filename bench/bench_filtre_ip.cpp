// The accept-time IP filter's association, each measure beside a bound timed in the same run;
// counter x_objectif: the association's time over the bound's. A lookup among 10,000 and 100,000
// barred blocks against std::upper_bound on the same sorted starts (aim: near 1, logarithmic);
// the overlay of 1,000 suspended /32 blocks on 10,000 blocks and the complement of 10,000 blocks,
// whose cost per block (counter ns_par_bloc) must stay flat from 1,000 to 10,000. A storm of
// loopback connections accepted, filtered among 10,000 blocks and described by the listening
// attach point on its completion port, against a bare epoll and accept4 loop on the same port.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "CommunProduits/Transports/AssocAdresseIpTickcount.h"
#include "CommunProduits/Transports/ListesAdressesIp.h"
#include "CommunProduits/Transports/PointDAttacheServeurSockets.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"

namespace {

TBytes Octets(uint32_t AAdresse) {
  return {static_cast<uint8_t>(AAdresse >> 24), static_cast<uint8_t>(AAdresse >> 16),
          static_cast<uint8_t>(AAdresse >> 8), static_cast<uint8_t>(AAdresse)};
}

// ANombre /AB its blocks from 10.0.0.0 on, every other block left out; their starts.
std::vector<TypeBlocIp> Blocs(int64_t ANombre, int ABits,
                              std::vector<uint32_t>* ADebuts = nullptr) {
  std::vector<TypeBlocIp> blocs;
  const uint32_t taille = 1u << (32 - ABits);
  for (int64_t i = 0; i < ANombre; ++i) {
    const uint32_t debut = 0x0A000000u + static_cast<uint32_t>(i) * 2 * taille;
    TypeBlocIp bloc;
    bloc.InitDepuisSuffixe(Octets(debut), ABits);
    blocs.push_back(std::move(bloc));
    if (ADebuts) ADebuts->push_back(debut);
  }
  return blocs;
}

template <class F>
double Chronometrer(F&& AAction) {
  const auto debut = std::chrono::steady_clock::now();
  AAction();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - debut).count();
}

void BM_TryGetTickcount(benchmark::State& AEtat) {
  std::vector<uint32_t> debuts;
  const auto assoc =
      TypeAssocAdresseIpTickcount::CreerAssocSimple(Blocs(AEtat.range(0), 28, &debuts), 1);
  std::mt19937 alea(47);
  const uint32_t etendue = debuts.back() + 16 - debuts.front();
  std::vector<uint32_t> adresses(1024);
  std::vector<TBytes> octets;
  for (uint32_t& a : adresses) {
    a = debuts.front() + alea() % etendue;
    octets.push_back(Octets(a));
  }
  double filtre = 0, borne = 0;
  for (auto _ : AEtat) {
    filtre += Chronometrer([&] {
      for (const TBytes& a : octets) {
        int64_t tick = 0;
        benchmark::DoNotOptimize(assoc.TryGetTickcount(a, tick));
      }
    });
    borne += Chronometrer([&] {
      for (uint32_t a : adresses) {
        auto it = std::upper_bound(debuts.begin(), debuts.end(), a);
        benchmark::DoNotOptimize(it != debuts.begin() && a - *std::prev(it) < 16);
      }
    });
  }
  AEtat.counters["x_objectif"] = filtre / borne;
  AEtat.SetItemsProcessed(AEtat.iterations() * 1024);
}
BENCHMARK(BM_TryGetTickcount)->Arg(10000)->Arg(100000);

// The overlay costs as much as a merge of both lists: the bound is the sort of their starts.
void BM_OverlaySuspensions(benchmark::State& AEtat) {
  const int64_t n = AEtat.range(0);
  const auto gauche = TypeAssocAdresseIpTickcount::CreerAssocSimple(Blocs(n, 24), 0);
  std::vector<TypeBlocIp> suspendus;
  for (int64_t i = 0; i < n / 10; ++i) {
    TypeBlocIp bloc;
    bloc.InitDepuisSuffixe(Octets(0x0A000000u + static_cast<uint32_t>(i) * 5120 + 7), 32);
    suspendus.push_back(std::move(bloc));
  }
  const auto droite = TypeAssocAdresseIpTickcount::CreerAssocSimple(
      suspendus, TypeAssocAdresseIpTickcount::kTickRefusPermanent);
  double temps = 0;
  for (auto _ : AEtat) temps += Chronometrer([&] { benchmark::DoNotOptimize(gauche * droite); });
  AEtat.counters["ns_par_bloc"] =
      temps / static_cast<double>(AEtat.iterations()) / static_cast<double>(n + n / 10);
}
BENCHMARK(BM_OverlaySuspensions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ComplementBlocsIp(benchmark::State& AEtat) {
  const int64_t n = AEtat.range(0);
  const std::vector<TypeBlocIp> blocs = Blocs(n, 30);
  double temps = 0;
  for (auto _ : AEtat)
    temps += Chronometrer([&] { benchmark::DoNotOptimize(ComplementBlocsIp(blocs)); });
  AEtat.counters["ns_par_bloc"] =
      temps / static_cast<double>(AEtat.iterations()) / static_cast<double>(n);
}
BENCHMARK(BM_ComplementBlocsIp)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Clients connect in batches that the backlog holds: beyond it the kernel drops their SYN, and
// its retries would be measured instead of the accepts.
constexpr int64_t kLot = 500;

// ANombre clients connect to the loopback port, non-blocking, and are closed once accepted.
std::vector<int> Connecter(uint16_t APort, int64_t ANombre) {
  std::vector<int> clients;
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  adresse.sin_port = htons(APort);
  for (int64_t i = 0; i < ANombre; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    clients.push_back(fd);
  }
  return clients;
}

// Connects the clients batch by batch, AAccepter(total so far) accepting each batch before the
// next; AAccepter's false (a time-out) ends the storm.
template <class F>
void ParLots(uint16_t APortTcp, int64_t ANombre, std::vector<int>& AClients, F&& AAccepter) {
  for (int64_t cible = 0; cible < ANombre;) {
    cible = std::min(ANombre, cible + kLot);
    const std::vector<int> lot = Connecter(APortTcp, cible - static_cast<int64_t>(AClients.size()));
    AClients.insert(AClients.end(), lot.begin(), lot.end());
    if (!AAccepter(cible)) return;
  }
}

void Fermer(std::vector<int>& AClients) {
  for (int fd : AClients) close(fd);
  AClients.clear();
}

// Accepts ANombre connections through the attach point, ten accepts armed as the sequencer does;
// an accept done at once is completed at once, as the sequencer does.
double TempeteAttache(TPointDAttacheServeurSockets& APoint, IPortTerminaison& APort,
                      uint16_t APortTcp, int64_t ANombre) {
  std::vector<TOverlapped> blocs(10);
  std::vector<THandle> handles(10, INVALID_HANDLE_VALUE);
  int64_t acceptes = 0;
  const auto terminer = [&](size_t AIndice) {
    String description;
    APoint.FinaliserOuvertureCanal(static_cast<uint64_t>(acceptes), handles[AIndice], description);
    APoint.FermerCanal(handles[AIndice]);
    handles[AIndice] = INVALID_HANDLE_VALUE;
    ++acceptes;
  };
  const auto armer = [&](size_t AIndice) {
    while (APoint.PreparerCanal(APort, &blocs[AIndice], {}, handles[AIndice]) == 0)
      terminer(AIndice);
  };
  std::vector<int> clients;
  const double temps = Chronometrer([&] {
    for (size_t i = 0; i < blocs.size(); ++i) armer(i);
    ParLots(APortTcp, ANombre, clients, [&](int64_t ACible) {
      while (acceptes < ACible) {
        TPaquetTerminaison paquet;
        APort.Attendre(5000, paquet);
        if (!paquet.Overlapped) return false;
        const size_t i = static_cast<size_t>(paquet.Overlapped - blocs.data());
        terminer(i);
        armer(i);
      }
      return true;
    });
  });
  for (THandle h : handles) APoint.FermerCanal(h);
  Fermer(clients);
  return temps;
}

double TempeteNue(uint16_t APortTcp, int64_t ANombre) {
  const int ecoute = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int un = 1;
  setsockopt(ecoute, SOL_SOCKET, SO_REUSEADDR, &un, sizeof un);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  adresse.sin_port = htons(APortTcp);
  bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
  listen(ecoute, SOMAXCONN);
  const int epoll = epoll_create1(EPOLL_CLOEXEC);
  epoll_event evenement{};
  evenement.events = EPOLLIN | EPOLLET;
  epoll_ctl(epoll, EPOLL_CTL_ADD, ecoute, &evenement);
  std::vector<int> clients;
  const double temps = Chronometrer([&] {
    int64_t acceptes = 0;
    ParLots(APortTcp, ANombre, clients, [&](int64_t ACible) {
      while (acceptes < ACible) {
        const int fd = accept4(ecoute, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
          sockaddr_in pair{};
          socklen_t longueur = sizeof pair;
          getpeername(fd, reinterpret_cast<sockaddr*>(&pair), &longueur);
          close(fd);
          ++acceptes;
        } else if (epoll_wait(epoll, &evenement, 1, 5000) <= 0) {
          return false;
        }
      }
      return true;
    });
  });
  Fermer(clients);
  close(epoll);
  close(ecoute);
  return temps;
}

void BM_TempeteConnexions(benchmark::State& AEtat) {
  // Every client stays open until the storm is accepted.
  rlimit limite;
  if (getrlimit(RLIMIT_NOFILE, &limite) == 0) {
    limite.rlim_cur = limite.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limite);
  }
  const int64_t n = AEtat.range(0);
  TAdresseSocket adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
  const uint16_t portAttache = 41000 + static_cast<uint16_t>(n % 1000);
  adresse.DefinirPort(portAttache);
  const auto filtre = CreerReference<TFiltreSocketsParAdresseIp>();
  filtre->SetAssoc(TypeAssocAdresseIpTickcount::CreerAssocSimple(
      Blocs(10000, 28), TypeAssocAdresseIpTickcount::kTickRefusPermanent));
  const auto point = CreerReference<TPointDAttacheServeurSockets>(
      adresse, IPtr<IFiltreSockets>(filtre.get()),
      TPointDAttacheServeurSockets::kNbMaxConnexionsEnAttente);
  std::unique_ptr<IPortTerminaison> port;
  CreerPortTerminaison(port);
  point->Ouvrir(*port);
  double attache = 0, nue = 0;
  for (auto _ : AEtat) {
    attache += TempeteAttache(*point, *port, portAttache, n);
    nue += TempeteNue(static_cast<uint16_t>(portAttache + 1), n);
  }
  point->Fermer();
  AEtat.counters["x_objectif"] = attache / nue;
  AEtat.counters["connexions/s"] = static_cast<double>(n * AEtat.iterations()) * 1e9 / attache;
}
BENCHMARK(BM_TempeteConnexions)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
