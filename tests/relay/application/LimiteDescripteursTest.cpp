// The relay at its descriptor limit: a child whose hard limit is 1,100 descriptors takes 1,500
// clients. Those beyond the limit wait in the listener's backlog, neither refused nor reset, and
// are accepted as others leave; meanwhile the communication thread sleeps through each 100 ms
// pause instead of spinning on the listener.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CommunProduits/Communication/EnTeteFlux.h"
#include "tests/Support/RacineTests.h"
#include "tests/relay/application/TroisProcessusEssai.h"

// Named: the file shares a unity batch with the program's other process tests.
namespace LimiteDescripteursEssai {

using TInstant = std::chrono::steady_clock::time_point;

const TProgrammesTroisProcessus kProgrammes{KZ_SERVEUR_PRINCIPAL, KZ_VEVEZOQOV, KZ_CLIENT_APPELS};
constexpr rlim_t kLimiteRelais = 1100;
constexpr size_t kNombreClients = 1500;
constexpr size_t kNombreDeparts = 500;
// The test's own descriptors: the clients, and some to spare.
constexpr rlim_t kDescripteursEssai = kNombreClients + 100;
constexpr int kDelaiMs = TTroisProcessusEssai::kDelaiMs;
// Serving a new client costs the relay's application thread milliseconds under the sanitizers: a
// bound against hangs only, for a thousand clients on a loaded machine.
constexpr int kDelaiServiceMs = 4 * kDelaiMs;
// The listener's pause after a failed accept for want of descriptors.
constexpr int kPauseMs = 100;
// How often a wait looks at its end condition.
constexpr int kTrancheMs = 100;
// How long the clients beyond the limit are watched while nothing else happens.
constexpr int kObservationMs = 1000;

// Loopback privileged: 1,500 connections from one address would otherwise suspend it.
const std::string kBouclagePrivilegie =
    "<ParametresSecuriteClientServeur VERSION=\"2\"><AdressesIPBlacklistage>"
    "<IP genre=\"ParametreSecurite_AdressePrivilegiee\" debut=\"127.0.0.0\" "
    "fin=\"127.255.255.255\"/></AdressesIPBlacklistage></ParametresSecuriteClientServeur>";

// The test's soft descriptor limit raised for the test, and put back.
class TLimiteEssai {
 public:
  TLimiteEssai() {
    if (getrlimit(RLIMIT_NOFILE, &FAvant) != 0 || FAvant.rlim_max < kDescripteursEssai) return;
    rlimit limite = FAvant;
    if (limite.rlim_cur < kDescripteursEssai) limite.rlim_cur = kDescripteursEssai;
    FAssez = setrlimit(RLIMIT_NOFILE, &limite) == 0;
  }
  ~TLimiteEssai() { setrlimit(RLIMIT_NOFILE, &FAvant); }
  TLimiteEssai(const TLimiteEssai&) = delete;
  TLimiteEssai& operator=(const TLimiteEssai&) = delete;

  bool Assez() const { return FAssez; }
  rlim_t Dure() const { return FAvant.rlim_max; }

 private:
  rlimit FAvant{};
  bool FAssez = false;
};

// The sanitizers' options of the programs the test starts, for its duration. At the descriptor
// limit the undefined-behaviour checker cannot probe a vtable (its probe needs a pipe) and would
// report every type check it has not cached as a fault: those checks are left out.
class TOptionsSanitiseurEssai {
 public:
  explicit TOptionsSanitiseurEssai(const std::filesystem::path& ADossier) {
    if (const char* avant = std::getenv(kVariable)) FAvant = avant;
    std::filesystem::create_directories(ADossier);
    const std::filesystem::path suppressions = ADossier / "ubsan.supp";
    std::ofstream(suppressions) << "vptr:*\n";
    const std::string options =
        (FAvant ? *FAvant + ":" : std::string()) + "suppressions=" + suppressions.string();
    setenv(kVariable, options.c_str(), 1);
  }
  ~TOptionsSanitiseurEssai() {
    if (FAvant)
      setenv(kVariable, FAvant->c_str(), 1);
    else
      unsetenv(kVariable);
  }
  TOptionsSanitiseurEssai(const TOptionsSanitiseurEssai&) = delete;
  TOptionsSanitiseurEssai& operator=(const TOptionsSanitiseurEssai&) = delete;

 private:
  static constexpr const char* kVariable = "UBSAN_OPTIONS";
  std::optional<std::string> FAvant;
};

size_t SomaxConn() {
  size_t valeur = 0;
  std::ifstream("/proc/sys/net/core/somaxconn") >> valeur;
  return valeur;
}

// A client's connection to the relay, closed with it: the start of what the relay sent it, and
// how many reads brought bytes.
struct TClient {
  TClient() = default;
  ~TClient() { Fermer(); }
  TClient(const TClient&) = delete;
  TClient& operator=(const TClient&) = delete;

  bool Servi() const { return Debut.size() >= EnTeteFlux::kTaille; }
  void Fermer() {
    if (Socket >= 0) close(Socket);
    Socket = -1;
  }

  int Socket = -1;
  std::string Debut;
  size_t Lectures = 0;
};

// Whether the first bytes the relay sent are a stream header.
bool EnTeteValide(const std::string& AOctets) {
  uint32_t longueur = 0;
  return AOctets.size() >= EnTeteFlux::kTaille &&
         LireEnTeteFlux(reinterpret_cast<const uint8_t*>(AOctets.data()), longueur) ==
             TypeControleEnTeteFlux::cefValide;
}

int Connecter(uint16_t APort) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(APort);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (s >= 0 && connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return s;
  if (s >= 0) close(s);
  return -1;
}

int RestantMs(TInstant ALimite) {
  const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(
      ALimite - std::chrono::steady_clock::now());
  return reste.count() > 0 ? static_cast<int>(reste.count()) : 0;
}

// Reads what the relay sends to the open clients, for at most ADelaiMs or until AFin says so. A
// client the relay closes or resets is recorded in AFermes: a client that sends nothing is closed
// once its channel stayed idle and unconfirmed for 30 s, which a loaded machine may reach.
template <class TFin>
void Recevoir(std::vector<TClient>& AClients, int ADelaiMs, std::vector<size_t>& AFermes,
              TFin AFin) {
  const TInstant limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
  std::vector<pollfd> attente;
  std::vector<size_t> places;
  while (!AFin() && RestantMs(limite) > 0) {
    attente.clear();
    places.clear();
    for (size_t i = 0; i < AClients.size(); ++i)
      if (AClients[i].Socket >= 0) {
        attente.push_back({AClients[i].Socket, POLLIN, 0});
        places.push_back(i);
      }
    if (attente.empty()) return;
    if (poll(attente.data(), attente.size(), std::min(RestantMs(limite), kTrancheMs)) <= 0)
      continue;
    for (size_t k = 0; k < attente.size(); ++k) {
      if (attente[k].revents == 0) continue;
      TClient& client = AClients[places[k]];
      char octets[65536];
      const ssize_t lus = recv(client.Socket, octets, sizeof octets, MSG_DONTWAIT);
      if (lus > 0) {
        ++client.Lectures;
        client.Debut.append(octets, std::min(static_cast<size_t>(lus),
                                             EnTeteFlux::kTaille - std::min(client.Debut.size(),
                                                                            EnTeteFlux::kTaille)));
      } else if (lus == 0 || (errno != EAGAIN && errno != EINTR)) {
        AFermes.push_back(places[k]);
        client.Fermer();
      }
    }
  }
}

// The relay's listening socket on APort as /proc shows it: its inode and its accept queue.
struct TEcoute {
  uint64_t Inode = 0;
  size_t FileAttente = 0;
};
std::optional<TEcoute> Ecoute(pid_t APid, uint16_t APort) {
  std::ifstream fichier("/proc/" + std::to_string(APid) + "/net/tcp");
  std::string ligne;
  std::getline(fichier, ligne);
  while (std::getline(fichier, ligne)) {
    std::istringstream champs(ligne);
    std::string numero, local, distante, etat, files, minuterie, retransmissions, uid, delai;
    uint64_t inode = 0;
    champs >> numero >> local >> distante >> etat >> files >> minuterie >> retransmissions >> uid >>
        delai >> inode;
    if (etat != "0A" || local.size() < 5 ||
        std::stoul(local.substr(local.find(':') + 1), nullptr, 16) != APort)
      continue;
    return TEcoute{inode, std::stoul(files.substr(files.find(':') + 1), nullptr, 16)};
  }
  return std::nullopt;
}

std::string Lien(const std::filesystem::path& AChemin) {
  std::error_code erreur;
  return std::filesystem::read_symlink(AChemin, erreur).string();
}

// Whether the system call numbered ANumero is one of the epoll waits.
bool EstAttenteEpoll(long ANumero) {
#ifdef SYS_epoll_wait
  if (ANumero == SYS_epoll_wait) return true;
#endif
#ifdef SYS_epoll_pwait2
  if (ANumero == SYS_epoll_pwait2) return true;
#endif
  return ANumero == SYS_epoll_pwait;
}

// The relay's thread that waits on the listening socket AInode: the thread blocked in an epoll
// wait on the epoll descriptor that watches the listener. None while it is not waiting.
std::optional<pid_t> ThreadEcoute(pid_t APid, uint64_t AInode) {
  const std::filesystem::path processus = "/proc/" + std::to_string(APid);
  std::string ecoute;
  std::vector<std::string> epolls;
  std::error_code erreur;
  for (const auto& fd : std::filesystem::directory_iterator(processus / "fd", erreur)) {
    const std::string lien = Lien(fd.path());
    if (lien == "socket:[" + std::to_string(AInode) + "]") ecoute = fd.path().filename();
    if (lien == "anon_inode:[eventpoll]") epolls.push_back(fd.path().filename());
  }
  if (ecoute.empty()) return std::nullopt;
  std::optional<long> epoll;
  for (const std::string& fd : epolls) {
    std::ifstream info(processus / "fdinfo" / fd);
    for (std::string ligne; std::getline(info, ligne);) {
      std::istringstream champs(ligne);
      std::string cle, valeur;
      if (champs >> cle >> valeur && cle == "tfd:" && valeur == ecoute) epoll = std::stol(fd);
    }
  }
  if (!epoll) return std::nullopt;
  for (const auto& tache : std::filesystem::directory_iterator(processus / "task", erreur)) {
    std::ifstream appel(tache.path() / "syscall");
    long numero = -1;
    std::string argument;
    if (!(appel >> numero >> argument)) continue;
    if (EstAttenteEpoll(numero) && std::stol(argument, nullptr, 16) == *epoll)
      return static_cast<pid_t>(std::stol(tache.path().filename()));
  }
  return std::nullopt;
}

// A thread's counts: how many times it went to sleep (each sleep ends in one wake-up), and its
// processor time in clock ticks.
struct TCompteursThread {
  uint64_t Sommeils = 0;
  uint64_t Ticks = 0;
};
TCompteursThread Compteurs(pid_t APid, pid_t AThread) {
  const std::filesystem::path tache =
      "/proc/" + std::to_string(APid) + "/task/" + std::to_string(AThread);
  TCompteursThread compteurs;
  std::ifstream statut(tache / "status");
  for (std::string ligne; std::getline(statut, ligne);)
    if (ligne.starts_with("voluntary_ctxt_switches:"))
      compteurs.Sommeils = std::stoull(ligne.substr(ligne.find(':') + 1));
  std::ifstream stat(tache / "stat");
  std::string texte((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Fields 14 and 15 (utime, stime), counted after the name's closing parenthesis (field 2).
  std::istringstream champs(texte.substr(texte.rfind(')') + 2));
  std::string champ;
  for (int numero = 3; numero <= 15 && champs >> champ; ++numero)
    if (numero >= 14) compteurs.Ticks += std::stoull(champ);
  return compteurs;
}

TEST(LimiteDescripteurs, ClientsBeyondTheLimitWaitInTheBacklogWhileTheListenerSleepsThroughPauses) {
  TLimiteEssai limite;
  if (!limite.Assez())
    GTEST_SKIP() << "the test's hard descriptor limit (" << limite.Dure() << ") is below the "
                 << kDescripteursEssai << " it needs";
  if (SomaxConn() < kNombreClients)
    GTEST_SKIP() << "net.core.somaxconn (" << SomaxConn() << ") is below " << kNombreClients
                 << ": the clients beyond the limit would not fit the listener's backlog";

  const std::filesystem::path dossier = RacineTests() / "limite";
  const TOptionsSanitiseurEssai options(dossier);
  TTroisProcessusEssai essai(kProgrammes, dossier, "limite", kBouclagePrivilegie);
  ASSERT_EQ(essai.Erreur(), "");
  const pid_t relais = essai.Relais->Pid();
  // Lowered once the relay is in service, before any client: both limits, as a service unit's.
  const rlimit limiteRelais{kLimiteRelais, kLimiteRelais};
  ASSERT_EQ(prlimit(relais, RLIMIT_NOFILE, &limiteRelais, nullptr), 0) << strerror(errno);

  std::vector<TClient> clients(kNombreClients);
  for (size_t i = 0; i < kNombreClients; ++i) {
    clients[i].Socket = Connecter(essai.PortRelais);
    ASSERT_GE(clients[i].Socket, 0) << "client " << i << ": " << strerror(errno);
  }

  // Settled once every client is either served or waiting in the listener's queue. A client the
  // relay closed was served first: nobody is refused or reset.
  std::vector<size_t> fermes;
  size_t enAttente = 0, attenteMax = 0;
  const auto servis = [&] {
    size_t nombre = 0;
    for (const TClient& client : clients) nombre += client.Servi();
    return nombre;
  };
  const auto stable = [&] {
    const std::optional<TEcoute> ecoute = Ecoute(relais, essai.PortRelais);
    enAttente = ecoute ? ecoute->FileAttente : 0;
    attenteMax = std::max(attenteMax, enAttente);
    size_t traites = 0;
    for (const TClient& client : clients) traites += client.Servi() || client.Socket < 0;
    return traites + enAttente == kNombreClients;
  };
  Recevoir(clients, kDelaiServiceMs, fermes, stable);
  ASSERT_TRUE(stable()) << servis() << " served, " << enAttente << " waiting";
  // Open and served: never more than the limit allows.
  const auto ouverts = [&] {
    size_t nombre = 0;
    for (const TClient& client : clients) nombre += client.Servi() && client.Socket >= 0;
    return nombre;
  };
  EXPECT_GT(servis(), 900u) << "most of the limit serves clients";
  EXPECT_LT(ouverts(), kLimiteRelais);
  // On a machine slow enough for the relay to close its first idle clients before serving the
  // last, some of those beyond the limit are in already, and fewer (or none) are left waiting.
  EXPECT_GT(attenteMax, 0u) << "some clients are beyond the limit";
  ASSERT_LE(enAttente, kNombreDeparts) << "those who leave make room for all who wait";
  std::vector<size_t> servisOuverts, enTrop;
  for (size_t i = 0; i < kNombreClients; ++i) {
    if (!clients[i].Servi())
      enTrop.push_back(i);
    else if (clients[i].Socket >= 0)
      servisOuverts.push_back(i);
  }

  // The communication thread of the listener, found while it waits.
  const std::optional<TEcoute> ecoute = Ecoute(relais, essai.PortRelais);
  ASSERT_TRUE(ecoute);
  std::optional<pid_t> fil;
  ASSERT_TRUE(TTroisProcessusEssai::Attendre([&] {
    return fil = ThreadEcoute(relais, ecoute->Inode);
  })) << "no thread of the relay waits on its listener";

  // Nothing happens but the pauses: those who wait get nothing, and each pause costs the thread
  // one wake-up and next to no processor time. What the relay does meanwhile for the served
  // clients (a write, a close) may cost one more each, and a client it closes lets one in.
  const auto lectures = [&] {
    size_t nombre = 0;
    for (const TClient& client : clients) nombre += client.Lectures;
    return nombre;
  };
  const size_t lecturesAvant = lectures(), fermesAvant = fermes.size();
  const TCompteursThread avant = Compteurs(relais, *fil);
  const TInstant debut = std::chrono::steady_clock::now();
  Recevoir(clients, kObservationMs, fermes, [] { return false; });
  const TCompteursThread apres = Compteurs(relais, *fil);
  const auto dureeMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - debut)
                           .count();
  const size_t ecritures = lectures() - lecturesAvant, departs = fermes.size() - fermesAvant;
  EXPECT_LT(ouverts(), kLimiteRelais) << "accepted beyond the limit";
  // A pause lasts at least what was asked: at most one per 100 ms and the one under way, and two
  // wake-ups to spare for what the relay was finishing.
  const uint64_t pausesMax = static_cast<uint64_t>(dureeMs) / kPauseMs + 1;
  EXPECT_LE(apres.Sommeils - avant.Sommeils, pausesMax + 2 + ecritures + departs)
      << "in " << dureeMs << " ms, " << ecritures << " reads, " << departs << " closes";
  const uint64_t msParTick = 1000 / static_cast<uint64_t>(sysconf(_SC_CLK_TCK));
  EXPECT_LE((apres.Ticks - avant.Ticks) * msParTick, static_cast<uint64_t>(dureeMs) / 2)
      << "the thread spins";

  // 500 of the first leave: everyone waiting is accepted and served.
  for (size_t k = 0; k < kNombreDeparts && k < servisOuverts.size(); ++k)
    clients[servisOuverts[k]].Fermer();
  Recevoir(clients, kDelaiServiceMs, fermes, [&] {
    for (size_t i : enTrop)
      if (!clients[i].Servi() && clients[i].Socket >= 0) return false;
    return true;
  });
  for (size_t i : enTrop)
    EXPECT_TRUE(EnTeteValide(clients[i].Debut)) << "client " << i << " waited in vain";
  for (size_t i : fermes)
    EXPECT_TRUE(EnTeteValide(clients[i].Debut)) << "client " << i << " refused or reset";
}

}  // namespace LimiteDescripteursEssai
