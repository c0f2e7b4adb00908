// The relay's start-up: from its launch as a service to its readiness ("READY=1" on its notify
// socket), for this tree's program and, alternately in the same run, an earlier tree's program
// given by KZ_VEVEZOQOV_AVANT (a Release build with the same options). x_avant is this tree's
// time over the earlier one's; x_avant_processeur the same for the processor time of a whole
// life (start, then stop by SIGTERM). Each program runs under a root and a context of its own.
//
//   KZ_VEVEZOQOV_AVANT=<earlier build>/programmes/vevezoqov/VevezoQov bench_demarrage_relais
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/Support/PortsLibres.h"
#include "tests/relay/application/ParametresEcouteEssai.h"
#include "tests/relay/application/RelaisFichiersEssai.h"

namespace {

constexpr int kDelaiMs = 60000;

struct TypeVie {
  double SecondesJusquAPret = 0;
  double SecondesProcesseur = 0;
};

// Milliseconds left before ALimite, at least 0.
int RestantMs(std::chrono::steady_clock::time_point ALimite) {
  const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(
      ALimite - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<int64_t>(reste.count(), 0));
}

// One relay program, started as a service of context AContexte on ports of its own; the notify
// socket lies in the root's folder.
class TRelaisMesure {
 public:
  TRelaisMesure(std::string AProgramme, const std::filesystem::path& ARacine,
                const std::string& AContexte)
      : FProgramme(std::move(AProgramme)), FContexte(AContexte) {
    TypeVersion version;
    const std::vector<uint16_t> ports = PortsLibresEssai(2);
    EcrireParametresEcouteEssai(FichierParametresRelais(AContexte, version), version, ports[0],
                                ports[1]);
    FSocket = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    const std::string chemin = (ARacine / ("notification-" + AContexte)).string();
    if (FSocket < 0 || chemin.size() >= sizeof adresse.sun_path)
      throw std::runtime_error("socket de notification impossible");
    chemin.copy(adresse.sun_path, chemin.size());
    unlink(chemin.c_str());  // a previous repetition's
    if (bind(FSocket, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0)
      throw std::runtime_error("socket de notification non liée : " + chemin);
    for (char** variable = environ; *variable; ++variable)
      if (std::string_view(*variable).rfind("NOTIFY_SOCKET=", 0) != 0)
        FEnvironnement.emplace_back(*variable);
    FEnvironnement.push_back("NOTIFY_SOCKET=" + chemin);
  }
  ~TRelaisMesure() { close(FSocket); }
  TRelaisMesure(const TRelaisMesure&) = delete;
  TRelaisMesure& operator=(const TRelaisMesure&) = delete;

  // Starts the relay, waits for its readiness, stops it and waits for its end; an error when
  // either does not come within the delay.
  TypeVie Vivre() {
    const auto debut = std::chrono::steady_clock::now();
    const pid_t pid = Lancer();
    TypeVie vie;
    const bool pret = AttendrePret(debut + std::chrono::milliseconds(kDelaiMs));
    vie.SecondesJusquAPret =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    kill(pid, SIGTERM);
    const std::optional<rusage> fin = AttendreFin(pid);
    if (!pret) throw std::runtime_error(FProgramme + " : pas prêt dans le délai");
    if (!fin) throw std::runtime_error(FProgramme + " : pas arrêté dans le délai");
    vie.SecondesProcesseur = Secondes(fin->ru_utime) + Secondes(fin->ru_stime);
    return vie;
  }

 private:
  static double Secondes(const timeval& ATemps) {
    return static_cast<double>(ATemps.tv_sec) + static_cast<double>(ATemps.tv_usec) * 1e-6;
  }

  pid_t Lancer() {
    const std::vector<std::string> arguments{FProgramme, "-Serveur", FContexte, "-svc"};
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : FEnvironnement) envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int erreur =
        posix_spawn(&pid, FProgramme.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (erreur != 0) throw std::runtime_error(FProgramme + " : lancement impossible");
    return pid;
  }

  // The notices the relay sends, one datagram each, until one holds "READY=1".
  bool AttendrePret(std::chrono::steady_clock::time_point ALimite) {
    char tampon[4096];
    for (;;) {
      pollfd attente{FSocket, POLLIN, 0};
      if (poll(&attente, 1, RestantMs(ALimite)) <= 0) return false;
      const ssize_t lus = recv(FSocket, tampon, sizeof tampon, 0);
      if (lus > 0 && std::string_view(tampon, static_cast<size_t>(lus)).find("READY=1") !=
                         std::string_view::npos)
        return true;
    }
  }

  // The process's resources once it ended; killed, and nothing, when it outlives the delay.
  static std::optional<rusage> AttendreFin(pid_t APid) {
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, APid, 0));
    pollfd attente{pidfd, POLLIN, 0};
    const bool fini = pidfd >= 0 && poll(&attente, 1, kDelaiMs) == 1;
    if (!fini) kill(APid, SIGKILL);
    if (pidfd >= 0) close(pidfd);
    int statut = 0;
    rusage ressources{};
    wait4(APid, &statut, 0, &ressources);
    if (!fini) return std::nullopt;
    return ressources;
  }

  const std::string FProgramme;
  const std::string FContexte;
  std::vector<std::string> FEnvironnement;
  int FSocket = -1;
};

const std::filesystem::path& RacineBanc() {
  static const std::filesystem::path racine = [] {
    std::string modele = (std::filesystem::temp_directory_path() / "kz-demarrage-XXXXXX").string();
    if (!mkdtemp(modele.data())) throw std::runtime_error("dossier racine impossible");
    return std::filesystem::path(modele);
  }();
  return racine;
}

void BM_DemarrageRelais(benchmark::State& AEtat) {
  const char* avant = std::getenv("KZ_VEVEZOQOV_AVANT");
  std::optional<TRelaisMesure> apres, relaisAvant;
  try {
    apres.emplace(KZ_VEVEZOQOV, RacineBanc(), "demarrage-apres");
    if (avant) relaisAvant.emplace(avant, RacineBanc(), "demarrage-avant");
  } catch (const std::exception& e) {
    AEtat.SkipWithError(e.what());
    return;
  }
  TypeVie sommeApres, sommeAvant;
  bool avantPremier = false;
  for (auto _ : AEtat) {
    try {
      // Alternately first, so that neither always finds the other's files in the cache.
      if (relaisAvant && avantPremier) {
        const TypeVie vie = relaisAvant->Vivre();
        sommeAvant.SecondesJusquAPret += vie.SecondesJusquAPret;
        sommeAvant.SecondesProcesseur += vie.SecondesProcesseur;
      }
      const TypeVie vie = apres->Vivre();
      AEtat.SetIterationTime(vie.SecondesJusquAPret);
      sommeApres.SecondesJusquAPret += vie.SecondesJusquAPret;
      sommeApres.SecondesProcesseur += vie.SecondesProcesseur;
      if (relaisAvant && !avantPremier) {
        const TypeVie vieAvant = relaisAvant->Vivre();
        sommeAvant.SecondesJusquAPret += vieAvant.SecondesJusquAPret;
        sommeAvant.SecondesProcesseur += vieAvant.SecondesProcesseur;
      }
    } catch (const std::exception& e) {
      AEtat.SkipWithError(e.what());
      return;
    }
    avantPremier = !avantPremier;
  }
  if (!relaisAvant) return;
  AEtat.counters["x_avant"] = sommeApres.SecondesJusquAPret / sommeAvant.SecondesJusquAPret;
  AEtat.counters["x_avant_processeur"] =
      sommeApres.SecondesProcesseur / sommeAvant.SecondesProcesseur;
  AEtat.counters["avant_ms"] =
      benchmark::Counter(sommeAvant.SecondesJusquAPret * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DemarrageRelais)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  // Before the first use of the folder functions, which read it once.
  setenv("VEVEZOQOV_RACINE", RacineBanc().c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code erreur;
  std::filesystem::remove_all(RacineBanc(), erreur);
  return 0;
}
