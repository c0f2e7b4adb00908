#pragma once

// Free loopback TCP ports for the servers of the tests and the test programs.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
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

// ANombre distinct free loopback ports of the family: every socket stays bound until all are
// chosen, so that the system cannot hand the same port twice.
inline std::vector<uint16_t> PortsLibresEssai(size_t ANombre, int AFamille = AF_INET) {
  std::vector<int> sockets;
  std::vector<uint16_t> ports;
  for (size_t i = 0; i < ANombre; ++i) {
    const int s = socket(AFamille, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socklen_t longueur;
    const sockaddr_storage adresse = AdresseBouclageEssai(AFamille, 0, longueur);
    bind(s, reinterpret_cast<const sockaddr*>(&adresse), longueur);
    sockets.push_back(s);
    ports.push_back(PortLocalEssai(s));
  }
  for (const int s : sockets) close(s);
  return ports;
}

inline uint16_t PortLibreEssai(int AFamille = AF_INET) { return PortsLibresEssai(1, AFamille)[0]; }
