// A stand-in for systemd running a Type=notify service, for the relay's tests and `make run`'s
// check: it starts the command in a process group of its own with NOTIFY_SOCKET set, prints each
// assignment the service sends on a line of its own ("READY=1", "STATUS=RUNNING"...), turns each
// SIGINT or SIGTERM it receives into one SIGTERM to the service, kills the service 90 s after the
// stop began unless EXTEND_TIMEOUT_USEC extends that, and exits with the service's exit status.
//
//   hote-service <program> [arguments...]
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommunProduits/Plateforme/Processus.h"

namespace {

using THorloge = std::chrono::steady_clock;
constexpr std::chrono::seconds kDelaiArret{90};
constexpr std::string_view kProlongation = "EXTEND_TIMEOUT_USEC=";

int Echec(const char* AQuoi) {
  std::perror(AQuoi);
  return 125;
}

// The socket the service notifies, bound to a path of this process's own.
int OuvrirSocketNotification(std::string& AChemin) {
  const char* dossier = std::getenv("TMPDIR");
  AChemin = std::string(dossier && *dossier ? dossier : "/tmp") + "/hote-service-" +
            std::to_string(getpid()) + ".sock";
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  if (AChemin.size() >= sizeof(adresse.sun_path)) return -1;
  AChemin.copy(adresse.sun_path, AChemin.size());
  unlink(AChemin.c_str());
  const int socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (socket < 0 || bind(socket, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse)) != 0) {
    if (socket >= 0) close(socket);
    return -1;
  }
  return socket;
}

class THote {
 public:
  explicit THote(int ASocket) : FSocket(ASocket) {}

  // Prints every datagram waiting, one line per assignment.
  void LireNotifications() {
    char tampon[4096];
    for (;;) {
      const ssize_t lus = recv(FSocket, tampon, sizeof tampon, 0);
      if (lus <= 0) return;
      std::string_view reste(tampon, static_cast<size_t>(lus));
      while (!reste.empty()) {
        const size_t fin = std::min(reste.find('\n'), reste.size());
        const std::string_view affectation = reste.substr(0, fin);
        reste.remove_prefix(std::min(fin + 1, reste.size()));
        if (affectation.empty()) continue;
        std::printf("%.*s\n", static_cast<int>(affectation.size()), affectation.data());
        std::fflush(stdout);
        Appliquer(affectation);
      }
    }
  }

  void CommencerArret() {
    if (!FEcheanceArret) FEcheanceArret = THorloge::now() + kDelaiArret;
  }

  // Milliseconds until the kill; -1 when no stop began.
  int DelaiAvantMort() const {
    if (!FEcheanceArret) return -1;
    const auto reste =
        std::chrono::ceil<std::chrono::milliseconds>(*FEcheanceArret - THorloge::now());
    return static_cast<int>(std::clamp<int64_t>(reste.count(), 0, 1 << 30));
  }

 private:
  void Appliquer(std::string_view AAffectation) {
    if (AAffectation == "STOPPING=1") CommencerArret();
    if (!AAffectation.starts_with(kProlongation) || !FEcheanceArret) return;
    const std::string valeur(AAffectation.substr(kProlongation.size()));
    char* fin = nullptr;
    const unsigned long long microsecondes = std::strtoull(valeur.c_str(), &fin, 10);
    if (fin == valeur.c_str() || *fin != '\0') return;
    FEcheanceArret =
        std::max(*FEcheanceArret, THorloge::now() + std::chrono::microseconds(microsecondes));
  }

  int FSocket;
  std::optional<THorloge::time_point> FEcheanceArret;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: hote-service <programme> [arguments...]\n");
    return 125;
  }
  sigset_t arrets;
  sigemptyset(&arrets);
  sigaddset(&arrets, SIGINT);
  sigaddset(&arrets, SIGTERM);
  if (sigprocmask(SIG_BLOCK, &arrets, nullptr) != 0) return Echec("sigprocmask");
  const int signaux = signalfd(-1, &arrets, SFD_CLOEXEC | SFD_NONBLOCK);
  if (signaux < 0) return Echec("signalfd");
  std::string chemin;
  const int socket = OuvrirSocketNotification(chemin);
  if (socket < 0) return Echec("socket de notification");
  setenv("NOTIFY_SOCKET", chemin.c_str(), 1);

  std::vector<String> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(DepuisUtf8(argv[i]));
  const int service = DemarrerProcessusGroupePropre(arguments.front(), arguments, u"", true);
  if (service < 0) {
    unlink(chemin.c_str());
    return Echec(argv[1]);
  }

  THote hote(socket);
  for (;;) {
    pollfd attentes[3] = {{socket, POLLIN, 0}, {signaux, POLLIN, 0}, {service, POLLIN, 0}};
    const int prets = poll(attentes, 3, hote.DelaiAvantMort());
    if (prets < 0) {
      if (errno == EINTR) continue;
      TuerProcessus(service);
      break;
    }
    hote.LireNotifications();
    if (prets == 0) TuerProcessus(service);
    if (attentes[1].revents != 0) {
      signalfd_siginfo signal;
      while (read(signaux, &signal, sizeof signal) == sizeof signal) {
        DemanderArretProcessus(service);
        hote.CommencerArret();
      }
    }
    if (attentes[2].revents != 0) break;
  }
  hote.LireNotifications();
  TFinProcessus fin;
  RecolterProcessus(service, true, fin);
  unlink(chemin.c_str());
  return static_cast<int>(fin.CodeSortie);
}
