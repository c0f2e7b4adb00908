// The blacklist of the relay's client port, each measure beside a bound timed in the same run.
// An event recorded and its admission checked with 500 and 1,000 entries in the table (counter
// x_1000_sur_500 on the second: its cost over the first's, aim near 1, the orders being
// logarithmic); a suspension that rebuilds the filter's map among 1,000 suspended addresses
// (counter us_par_suspension; x_objectif over the budget of 1 ms, above which the map must be
// updated incrementally); the filter's lookup of an address among 10,000 blocks (counter
// x_upper_bound: its cost over std::upper_bound on the blocks' starts as 32-bit numbers, the bare
// binary search of the same array); a UDP responder's round trip on loopback with the presence
// admission before each answer (counter x_boucle_nue: its cost over the same loop without it);
// connections of a barred loopback source refused at accept by the relay's listener beside
// HAProxy 2.6 refusing the same source with "tcp-request connection reject", both on one core
// (counter x_haproxy: HAProxy's refusals per second over the relay's; skipped without haproxy).

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurSockets.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Services/ProxyServiceInvocable.h"
#include "CommunProduits/Securite/Crypto/CorpsVerifie.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Transports/AdresseIp.h"
#include "CommunProduits/Transports/AssocAdresseIpTickcount.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "relay/securite/BlackListageClientServeur.h"
#include "relay/securite/LimitationDemandeDePresence.h"

namespace {

String Adresse(uint32_t AIndice) {
  return AdresseIpEnTexte({10, static_cast<uint8_t>(AIndice >> 16),
                           static_cast<uint8_t>(AIndice >> 8), static_cast<uint8_t>(AIndice)},
                          fiCompresse);
}

// An engine whose table holds ANombre address entries, each below the limit.
std::unique_ptr<TBlackListageClientServeur> Moteur(IPtr<IFiltreSocketsParAdresseIp> AFiltre,
                                                   int64_t ANombre) {
  auto moteur = std::make_unique<TBlackListageClientServeur>(
      std::move(AFiltre), std::span<const TypeGenreApplicationVesk>(),
      std::span<const TypeGenreApplicationVesk>(), nullptr, u"");
  moteur->SetLimiteBlackListage(TypeGenreEntiteABlacklister::EntiteIP, 1000000);
  moteur->Reglages().LimiteNombreEnregistrementBlackList = static_cast<int32_t>(ANombre) + 10;
  moteur->DeclarerEvenement(u"Connexion", false, true, 5, 0);
  for (int64_t i = 0; i < ANombre; ++i)
    moteur->EnregistrerResultatEvenement(u"Connexion", Adresse(static_cast<uint32_t>(i)), u"", true,
                                         u"");
  return moteur;
}

double CoutEvenement(int64_t ANombre, int64_t AIterations) {
  const auto moteur = Moteur(nullptr, ANombre);
  const auto debut = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < AIterations; ++i) {
    const uint32_t indice = static_cast<uint32_t>((i * 7919) % ANombre);
    moteur->EnregistrerResultatEvenement(u"Connexion", Adresse(indice), u"", true, u"");
    TypeGenreEntiteABlacklister nature;
    int64_t delai = 0;
    benchmark::DoNotOptimize(moteur->AutoriserEvenement(
        {10, static_cast<uint8_t>(indice >> 16), static_cast<uint8_t>(indice >> 8),
         static_cast<uint8_t>(indice)},
        u"", nature, delai));
  }
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - debut)
             .count() /
         static_cast<double>(AIterations);
}

void BM_EvenementEtAdmission(benchmark::State& AEtat) {
  THorlogeManuelle horloge{1000000, 13349793600000};
  TSubstitutionHorloge substitution{horloge};
  double ns500 = 0, ns1000 = 0;
  for (auto _ : AEtat) {
    ns500 = CoutEvenement(500, 20000);
    ns1000 = CoutEvenement(1000, 20000);
  }
  AEtat.counters["ns_500"] = ns500;
  AEtat.counters["ns_1000"] = ns1000;
  AEtat.counters["x_1000_sur_500"] = ns1000 / ns500;
}
BENCHMARK(BM_EvenementEtAdmission)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SuspensionParmiMille(benchmark::State& AEtat) {
  THorlogeManuelle horloge{1000000, 13349793600000};
  TSubstitutionHorloge substitution{horloge};
  const auto filtre = CreerReference<TFiltreSocketsParAdresseIp>();
  const auto moteur = Moteur(IPtr<IFiltreSocketsParAdresseIp>(filtre.get()), 0);
  moteur->DeclarerEvenement(u"Lourd", false, true, 1000000, 0);
  // Apart and of distinct release ticks, so that no two blocks join.
  for (uint32_t i = 0; i < 1000; ++i) {
    horloge.Avancer(1);
    moteur->EnregistrerResultatEvenement(u"Lourd", Adresse(2 * i), u"", true, u"");
  }
  uint32_t suivante = 2000;
  double ns = 0;
  for (auto _ : AEtat) {
    horloge.Avancer(1);
    const auto debut = std::chrono::steady_clock::now();
    moteur->EnregistrerResultatEvenement(u"Lourd", Adresse(suivante), u"", true, u"");
    suivante += 2;
    ns +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - debut).count();
  }
  const double us = ns / static_cast<double>(AEtat.iterations()) / 1000;
  AEtat.counters["us_par_suspension"] = us;
  AEtat.counters["x_objectif"] = us / 1000;
}
BENCHMARK(BM_SuspensionParmiMille)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_TryGetTickcountDixMilleBlocs(benchmark::State& AEtat) {
  constexpr uint32_t kNombre = 10000;
  // Every other /24 of 10.0.0.0/8: a looked-up address falls inside a block or between two.
  std::vector<TypeBlocIp> blocs(kNombre);
  std::vector<uint32_t> debuts(kNombre);
  for (uint32_t i = 0; i < kNombre; ++i) {
    const uint32_t debut = (10u << 24) | ((2 * i) << 8);
    debuts[i] = debut;
    blocs[i].InitDepuisSuffixe(
        {10, static_cast<uint8_t>((2 * i) >> 8), static_cast<uint8_t>(2 * i), 0}, 24);
  }
  const TypeAssocAdresseIpTickcount assoc =
      TypeAssocAdresseIpTickcount::CreerAssocSimple(std::move(blocs), 1);
  std::vector<TBytes> adresses;
  std::vector<uint32_t> nombres;
  for (uint32_t i = 0; i < 4096; ++i) {
    const uint32_t nombre = (10u << 24) | ((i * 7919u) % (2 * kNombre * 256));
    nombres.push_back(nombre);
    adresses.push_back({static_cast<uint8_t>(nombre >> 24), static_cast<uint8_t>(nombre >> 16),
                        static_cast<uint8_t>(nombre >> 8), static_cast<uint8_t>(nombre)});
  }
  double nsFiltre = 0, nsBorne = 0;
  for (auto _ : AEtat) {
    auto debut = std::chrono::steady_clock::now();
    for (int tour = 0; tour < 100; ++tour)
      for (const TBytes& adresse : adresses) {
        int64_t tick = 0;
        benchmark::DoNotOptimize(assoc.TryGetTickcount(adresse, tick));
        benchmark::DoNotOptimize(tick);
      }
    nsFiltre +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - debut).count();
    debut = std::chrono::steady_clock::now();
    for (int tour = 0; tour < 100; ++tour)
      for (const uint32_t nombre : nombres)
        benchmark::DoNotOptimize(std::upper_bound(debuts.begin(), debuts.end(), nombre));
    nsBorne +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - debut).count();
  }
  const double recherches = static_cast<double>(AEtat.iterations()) * 100 * 4096;
  AEtat.counters["ns_recherche"] = nsFiltre / recherches;
  AEtat.counters["ns_upper_bound"] = nsBorne / recherches;
  AEtat.counters["x_upper_bound"] = nsFiltre / nsBorne;
}
BENCHMARK(BM_TryGetTickcountDixMilleBlocs)->Unit(benchmark::kMillisecond)->Iterations(5);

// Two UDP sockets on 127.0.0.1: a client and a responder that answers each request with a
// 400-byte message, through AAdmission when given. Nanoseconds per round trip.
double CoutAllerRetourUdp(TAdmissionSignalerPresence* AAdmission, int ANombre) {
  const int client = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const int repondeur = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t longueur = sizeof adresse;
  bind(repondeur, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
  getsockname(repondeur, reinterpret_cast<sockaddr*>(&adresse), &longueur);
  std::vector<uint8_t> demande(std::begin(kEnteteCorpsVerifie), std::end(kEnteteCorpsVerifie));
  demande.resize(64, 'x');
  const std::vector<uint8_t> reponse(400, 'r');
  std::vector<uint8_t> tampon(2048);
  int64_t tick = 0;
  const auto debut = std::chrono::steady_clock::now();
  for (int i = 0; i < ANombre; ++i) {
    sendto(client, demande.data(), demande.size(), 0, reinterpret_cast<sockaddr*>(&adresse),
           sizeof adresse);
    sockaddr_in source{};
    socklen_t longueurSource = sizeof source;
    const ssize_t lus = recvfrom(repondeur, tampon.data(), tampon.size(), 0,
                                 reinterpret_cast<sockaddr*>(&source), &longueurSource);
    // A new second each time: the admission answers, and clears its sources each time.
    tick += 1000;
    const uint8_t* ip = reinterpret_cast<const uint8_t*>(&source.sin_addr);
    if (!AAdmission || AAdmission->Admettre(std::span(tampon.data(), static_cast<size_t>(lus)),
                                            TBytes(ip, ip + 4), ntohs(source.sin_port), tick))
      sendto(repondeur, reponse.data(), reponse.size(), 0, reinterpret_cast<sockaddr*>(&source),
             longueurSource);
    recv(client, tampon.data(), tampon.size(), 0);
  }
  const double ns =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - debut).count();
  close(client);
  close(repondeur);
  return ns / ANombre;
}

void BM_AdmissionPresenceUdp(benchmark::State& AEtat) {
  TAdmissionSignalerPresence admission(nullptr);
  admission.SetLimites(1000, 0);
  double nsAdmission = 0, nsNue = 0;
  for (auto _ : AEtat) {
    nsNue += CoutAllerRetourUdp(nullptr, 20000);
    nsAdmission += CoutAllerRetourUdp(&admission, 20000);
  }
  AEtat.counters["ns_admission"] = nsAdmission / static_cast<double>(AEtat.iterations());
  AEtat.counters["ns_boucle_nue"] = nsNue / static_cast<double>(AEtat.iterations());
  AEtat.counters["x_boucle_nue"] = nsAdmission / nsNue;
}
BENCHMARK(BM_AdmissionPresenceUdp)->Unit(benchmark::kMillisecond)->Iterations(3);

// A port of 127.0.0.1 that nothing listens on right now.
uint16_t PortLibre() {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t longueur = sizeof adresse;
  bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
  getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &longueur);
  close(s);
  return ntohs(adresse.sin_port);
}

// One connection from ASource to APort read to its end: true when the peer closed it.
bool ConnexionRefusee(const char* ASource, uint16_t APort) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  inet_pton(AF_INET, ASource, &adresse.sin_addr);
  bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  adresse.sin_port = htons(APort);
  bool refusee = false;
  if (connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0) {
    char octet;
    refusee = recv(s, &octet, 1, 0) <= 0;
  }
  close(s);
  return refusee;
}

// Refused connections of 127.0.0.9 per second, over ANombre.
double RefusParSeconde(uint16_t APort, int ANombre) {
  const auto debut = std::chrono::steady_clock::now();
  int refusees = 0;
  for (int i = 0; i < ANombre; ++i) refusees += ConnexionRefusee("127.0.0.9", APort);
  const double secondes =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  return refusees / secondes;
}

// HAProxy on APort refusing 127.0.0.9, pinned to ACoeur; its pid, 0 when it cannot run.
pid_t LancerHaproxy(uint16_t APort, int ACoeur, const std::filesystem::path& AConfiguration) {
  std::ofstream(AConfiguration) << "global\n  maxconn 4096\ndefaults\n  mode tcp\n"
                                   "  timeout connect 1s\n  timeout client 5s\n"
                                   "  timeout server 5s\nfrontend refus\n  bind 127.0.0.1:"
                                << APort
                                << "\n  tcp-request connection reject if { src 127.0.0.9 }\n"
                                   "  default_backend aucun\nbackend aucun\n"
                                   "  server s 127.0.0.1:1\n";
  const std::string coeur = std::to_string(ACoeur);
  const std::string configuration = AConfiguration.string();
  const char* const arguments[] = {"taskset", "-c", coeur.c_str(),         "haproxy", "-db",
                                   "-q",      "-f", configuration.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "taskset", nullptr, nullptr, const_cast<char* const*>(arguments),
                   environ) != 0)
    return 0;
  // Ready once a connection of another source is accepted.
  for (int i = 0; i < 200; ++i) {
    if (!ConnexionRefusee("127.0.0.1", APort) || i > 100) break;
    usleep(10000);
  }
  for (int i = 0; i < 200 && !ConnexionRefusee("127.0.0.9", APort); ++i) usleep(10000);
  int etat = 0;
  if (waitpid(pid, &etat, WNOHANG) != 0) return 0;
  return pid;
}

void BM_RefusAcceptHaproxy(benchmark::State& AEtat) {
  if (std::system("command -v haproxy > /dev/null") != 0) {
    AEtat.SkipWithError("haproxy absent");
    return;
  }
  // Everything on the core this thread runs on: the client, the relay's communication thread
  // (made after this), HAProxy.
  const int coeur = sched_getcpu();
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  CPU_SET(coeur, &cpus);
  sched_setaffinity(0, sizeof cpus, &cpus);

  const auto attente = CreerReference<IAttente, TAttenteApplicationConsole>();
  const auto filtre = CreerReference<TFiltreSocketsParAdresseIp>();
  TypeBlocIp bloc;
  bloc.InitDepuisSuffixe({127, 0, 0, 9}, 32);
  filtre->SetAssoc(TypeAssocAdresseIpTickcount::CreerAssocSimple(
      {bloc}, TypeAssocAdresseIpTickcount::kTickRefusPermanent));
  const uint16_t portRelais = PortLibre();
  const auto connecteur = CreerReference<TConnecteurServeurSockets>(
      attente, IPtr<IFiltreSockets>(filtre.get()), TAdresseSocket{},
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientTous, attente, nullptr),
      17);
  TAdresseSocket adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
  adresse.DefinirPort(portRelais);
  connecteur->SetAdresse(adresse);
  connecteur->Activer(true);

  const std::filesystem::path configuration =
      std::filesystem::temp_directory_path() /
      ("bench-haproxy-" + std::to_string(getpid()) + ".cfg");
  const uint16_t portHaproxy = PortLibre();
  const pid_t haproxy = LancerHaproxy(portHaproxy, coeur, configuration);
  double relais = 0, reference = 0;
  if (haproxy != 0) {
    for (auto _ : AEtat) {
      relais += RefusParSeconde(portRelais, 3000);
      reference += RefusParSeconde(portHaproxy, 3000);
    }
    kill(haproxy, SIGTERM);
    waitpid(haproxy, nullptr, 0);
  }
  std::filesystem::remove(configuration);
  connecteur->Detacher();
  if (haproxy == 0) {
    AEtat.SkipWithError("haproxy did not start");
    return;
  }
  const double tours = static_cast<double>(AEtat.iterations());
  AEtat.counters["refus_par_s"] = relais / tours;
  AEtat.counters["refus_par_s_haproxy"] = reference / tours;
  AEtat.counters["x_haproxy"] = reference / relais;
}
BENCHMARK(BM_RefusAcceptHaproxy)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
