#pragma once

// Free loopback TCP ports for the servers of the tests and the test programs.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// The loopback address of the family (AF_INET or AF_INET6) with APort; its length in ALongueur.
inline sockaddr_storage AdresseBouclageEssai(int AFamille, uint16_t APort, socklen_t& ALongueur) {
  sockaddr_storage adresse{};
  if (AFamille == AF_INET6) {
    auto& v6 = reinterpret_cast<sockaddr_in6&>(adresse);
    v6.sin6_family = AF_INET6;
    v6.sin6_addr = in6addr_loopback;
    v6.sin6_port = htons(APort);
    ALongueur = sizeof v6;
  } else {
    auto& v4 = reinterpret_cast<sockaddr_in&>(adresse);
    v4.sin_family = AF_INET;
    v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    v4.sin_port = htons(APort);
    ALongueur = sizeof v4;
  }
  return adresse;
}

// The port of a socket's local address, host order.
inline uint16_t PortLocalEssai(int ASocket) {
  sockaddr_storage adresse{};
  socklen_t longueur = sizeof adresse;
  getsockname(ASocket, reinterpret_cast<sockaddr*>(&adresse), &longueur);
  return ntohs(adresse.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(adresse).sin6_port
                                             : reinterpret_cast<sockaddr_in&>(adresse).sin_port);
}

// Where test ports are drawn: below the system's ephemeral range, from which the outgoing
// connections of every test running beside this one take their ports, so that none of them can
// take a chosen port before its server binds it. Empty when that range leaves no room below it.
struct TPlagePortsEssai {
  uint16_t Debut = 0;
  uint16_t Taille = 0;
};
inline TPlagePortsEssai PlagePortsEssai() {
  constexpr unsigned kTailleVoulue = 12000;
  constexpr unsigned kPremierNonPrivilegie = 1024;
  unsigned bas = 32768;
  std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> bas;
  bas = std::min(bas, 65536u);
  if (bas < kPremierNonPrivilegie + 1000) return {};
  const unsigned debut = std::max(kPremierNonPrivilegie, bas - std::min(bas, kTailleVoulue));
  return {static_cast<uint16_t>(debut), static_cast<uint16_t>(bas - debut)};
}

// Whether this process may hand out APort: a test program running beside this one may have drawn
// it and not yet bound it, so each drawn port is claimed for the process's life by a lock on its
// byte of one file shared by every test process (released by the system when the process ends).
inline bool ReserverPortEssai(uint16_t APort) {
  static const int fichier = [] {
    const char* dossier = std::getenv("TMPDIR");
    const std::string chemin =
        std::string(dossier && *dossier ? dossier : "/tmp") + "/kz-ports-essai";
    return open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  }();
  // Without the file, the bind alone decides, as before.
  if (fichier < 0) return true;
  struct flock verrou {};
  verrou.l_type = F_WRLCK;
  verrou.l_whence = SEEK_SET;
  verrou.l_start = APort;
  verrou.l_len = 1;
  return fcntl(fichier, F_SETLK, &verrou) == 0;
}

// ANombre distinct free loopback ports of the family: every socket stays bound until all are
// chosen, so that the system cannot hand the same port twice, and each port is reserved against
// the other test processes. Each process starts at its own place in the range, so that test
// programs running side by side seldom meet.
inline std::vector<uint16_t> PortsLibresEssai(size_t ANombre, int AFamille = AF_INET) {
  static const TPlagePortsEssai plage = PlagePortsEssai();
  static std::atomic<uint32_t> suivant{static_cast<uint32_t>(getpid()) * 1009u};
  std::vector<int> sockets;
  std::vector<uint16_t> ports;
  const auto lier = [AFamille](int ASocket, uint16_t APort) {
    socklen_t longueur;
    const sockaddr_storage adresse = AdresseBouclageEssai(AFamille, APort, longueur);
    return bind(ASocket, reinterpret_cast<const sockaddr*>(&adresse), longueur) == 0;
  };
  for (size_t i = 0; i < ANombre; ++i) {
    const int s = socket(AFamille, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool lie = false;
    for (unsigned essai = 0; !lie && essai < plage.Taille; ++essai) {
      const auto port = static_cast<uint16_t>(plage.Debut + suivant++ % plage.Taille);
      lie = ReserverPortEssai(port) && lier(s, port);
    }
    if (!lie) lier(s, 0);  // the system's own choice
    sockets.push_back(s);
    ports.push_back(PortLocalEssai(s));
  }
  for (const int s : sockets) close(s);
  return ports;
}

inline uint16_t PortLibreEssai(int AFamille = AF_INET) { return PortsLibresEssai(1, AFamille)[0]; }
