/*
 * Times calls one by one and reduces the durations to a rate and percentiles. The plain ping-pong
 * connects a pair of sockets, hands one end to an echo loop in a thread or a forked child, and
 * runs its round trips through the same timing function; shutting the near end down is what ends
 * the echo. Apart from that, it reads a process's fault and switch counts from /proc and its core
 * affinity from the scheduler.
 */
#include "tools/appels/MesuresAppels.h"

#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// send may take only part of the bytes, hence the loop; MSG_NOSIGNAL turns a closed peer into a
// failed call instead of a SIGPIPE.
bool EcrireTout(int AFd, const uint8_t* AOctets, size_t ATaille) {
  while (ATaille > 0) {
    const ssize_t n = send(AFd, AOctets, ATaille, MSG_NOSIGNAL);
    if (n <= 0) return false;
    AOctets += n;
    ATaille -= static_cast<size_t>(n);
  }
  return true;
}

// A stream may deliver a message in pieces, so this reads until ATaille bytes are in; false on an
// error or when the peer ended the stream first.
bool LireTout(int AFd, uint8_t* AOctets, size_t ATaille) {
  while (ATaille > 0) {
    const ssize_t n = recv(AFd, AOctets, ATaille, 0);
    if (n <= 0) return false;
    AOctets += n;
    ATaille -= static_cast<size_t>(n);
  }
  return true;
}

bool PaireSockets(bool ATcp, int (&AFds)[2]) {
  if (!ATcp) return socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, AFds) == 0;
  // Marks both as unopened, so that the failure path closes only what was made.
  AFds[0] = AFds[1] = -1;
  const int ecoute = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t longueur = sizeof adresse;
  // The port is left at 0 for bind to pick one, and getsockname then writes the picked port into
  // adresse for connect. The listening queue lets the connection complete before accept4 runs, so
  // one thread can make both ends.
  bool ok = ecoute >= 0 &&
            bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0 &&
            listen(ecoute, 1) == 0 &&
            getsockname(ecoute, reinterpret_cast<sockaddr*>(&adresse), &longueur) == 0;
  if (ok) AFds[0] = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ok = ok && AFds[0] >= 0 &&
       connect(AFds[0], reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0;
  if (ok) AFds[1] = accept4(ecoute, nullptr, nullptr, SOCK_CLOEXEC);
  if (ecoute >= 0) close(ecoute);
  const int un = 1;
  for (int fd : AFds)
    if (fd >= 0) setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
  if (ok && AFds[1] >= 0) return true;
  for (int fd : AFds)
    if (fd >= 0) close(fd);
  return false;
}

void Renvoyer(int AFd, size_t ATaille) {
  std::vector<uint8_t> tampon(ATaille);
  while (LireTout(AFd, tampon.data(), ATaille) && EcrireTout(AFd, tampon.data(), ATaille)) {
  }
}

}  // namespace

TStatistiques Statistiques(std::vector<double> ADureesUs) {
  if (ADureesUs.empty()) return {};
  std::sort(ADureesUs.begin(), ADureesUs.end());
  double total = 0;
  for (double duree : ADureesUs) total += duree;
  // Rank in the sorted durations: of 1000, 0.99 gives index 990; of 10, 0.999 gives index 9. The
  // cap keeps the index inside the list.
  const auto rang = [&](double AFraction) {
    return ADureesUs[std::min(ADureesUs.size() - 1,
                              static_cast<size_t>(AFraction * ADureesUs.size()))];
  };
  // Four calls totalling 200 microseconds give 4 / 0.0002 = 20000 calls a second; time between the
  // calls does not count.
  return {ADureesUs.size() / (total / 1e6), rang(0.50), rang(0.99), rang(0.999)};
}

std::vector<double> Chronometrer(int ANombre, const std::function<void()>& AAppel) {
  std::vector<double> durees;
  durees.reserve(ANombre);
  for (int i = 0; i < ANombre; ++i) {
    const auto debut = std::chrono::steady_clock::now();
    AAppel();
    durees.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - debut)
            .count());
  }
  return durees;
}

std::vector<double> PingPongBrut(bool ATcp, size_t ATaille, int ANombre, bool AAutreProcessus,
                                 int ACoeurEcho) {
  int fds[2];
  if (!PaireSockets(ATcp, fds)) return {};
  pid_t enfant = -1;
  std::thread fil;
  if (AAutreProcessus) {
    enfant = fork();
    if (enfant == 0) {
      close(fds[0]);
      if (ACoeurEcho >= 0) {
        cpu_set_t coeurs;
        CPU_ZERO(&coeurs);
        CPU_SET(ACoeurEcho, &coeurs);
        sched_setaffinity(0, sizeof coeurs, &coeurs);
      }
      Renvoyer(fds[1], ATaille);
      // _exit skips the exit handlers and the stdio buffers copied from the parent, which exit
      // would run and flush a second time.
      _exit(0);
    }
    close(fds[1]);
  } else {
    fil = std::thread(Renvoyer, fds[1], ATaille);
  }
  std::vector<uint8_t> tampon(ATaille, 0x5A);
  std::vector<double> durees = Chronometrer(ANombre, [&] {
    EcrireTout(fds[0], tampon.data(), ATaille);
    LireTout(fds[0], tampon.data(), ATaille);
  });
  // The echoing end sees the end of the stream and stops.
  shutdown(fds[0], SHUT_RDWR);
  close(fds[0]);
  if (AAutreProcessus) {
    if (enfant > 0) waitpid(enfant, nullptr, 0);
  } else {
    fil.join();
    close(fds[1]);
  }
  return durees;
}

TCompteursProcessus CompteursProcessus(pid_t APid) {
  TCompteursProcessus compteurs;
  const std::string dossier = "/proc/" + std::to_string(APid);
  // Field 10 of stat, counted after the command's closing parenthesis (the name may hold spaces).
  std::ifstream stat(dossier + "/stat");
  std::string ligne;
  if (std::getline(stat, ligne)) {
    const size_t fin = ligne.rfind(')');
    if (fin != std::string::npos) {
      std::istringstream champs(ligne.substr(fin + 1));
      std::string champ;
      // What follows the parenthesis begins at field 3, so the eighth word read is field 10.
      for (int i = 3; i <= 10 && champs >> champ; ++i)
        if (i == 10) compteurs.FautesMineures = std::stoull(champ);
    }
  }
  if (DIR* taches = opendir((dossier + "/task").c_str())) {
    while (const dirent* tache = readdir(taches)) {
      if (tache->d_name[0] == '.') continue;
      std::ifstream statut(dossier + "/task/" + tache->d_name + "/status");
      // Matches both the voluntary_ctxt_switches and the nonvoluntary_ctxt_switches lines, added
      // up over the threads.
      while (std::getline(statut, ligne))
        if (ligne.find("ctxt_switches:") != std::string::npos)
          compteurs.ChangementsContexte += std::stoull(ligne.substr(ligne.find(':') + 1));
    }
    closedir(taches);
  }
  return compteurs;
}

std::string CoeursDe(pid_t APid) {
  cpu_set_t coeurs;
  if (sched_getaffinity(APid, sizeof coeurs, &coeurs) != 0) return {};
  std::string texte;
  // Cores 0, 1 and 4 give "0,1,4".
  for (int coeur = 0; coeur < CPU_SETSIZE; ++coeur)
    if (CPU_ISSET(coeur, &coeurs)) texte += (texte.empty() ? "" : ",") + std::to_string(coeur);
  return texte;
}
