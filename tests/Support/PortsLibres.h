#pragma once

// Free loopback TCP ports for the servers of the tests and the test programs.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

// ANombre distinct free loopback ports of the family (AF_INET or AF_INET6): every socket stays
// bound until all are chosen, so that the system cannot hand the same port twice.
inline std::vector<uint16_t> PortsLibresEssai(size_t ANombre, int AFamille = AF_INET) {
  std::vector<int> sockets;
  std::vector<uint16_t> ports;
  for (size_t i = 0; i < ANombre; ++i) {
    const int s = socket(AFamille, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_storage adresse{};
    adresse.ss_family = static_cast<sa_family_t>(AFamille);
    if (AFamille == AF_INET6)
      reinterpret_cast<sockaddr_in6&>(adresse).sin6_addr = in6addr_loopback;
    else
      reinterpret_cast<sockaddr_in&>(adresse).sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t taille = sizeof adresse;
    bind(s, reinterpret_cast<sockaddr*>(&adresse), taille);
    getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &taille);
    sockets.push_back(s);
    ports.push_back(ntohs(AFamille == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(adresse).sin6_port
                                               : reinterpret_cast<sockaddr_in&>(adresse).sin_port));
  }
  for (const int s : sockets) close(s);
  return ports;
}

inline uint16_t PortLibreEssai(int AFamille = AF_INET) { return PortsLibresEssai(1, AFamille)[0]; }
