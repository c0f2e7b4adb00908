#pragma once

// Raw TCP connections to the relay's client port from a chosen loopback address, and whether the
// relay closes one: how the tests see its blacklist refuse or admit a machine.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

#include "tests/Support/PortsLibres.h"

// An IPv4 socket of AType bound to ASource ("127.0.0.x"), any port.
inline int SocketDepuis(int AType, const char* ASource) {
  const int s = socket(AF_INET, AType | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, ASource, &a.sin_addr);
  EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  return s;
}

// A connection from ASource to the relay's port, or -1.
inline int Connecter(const char* ASource, uint16_t APort) {
  const int s = SocketDepuis(SOCK_STREAM, ASource);
  socklen_t longueur;
  const sockaddr_storage a = AdresseBouclageEssai(AF_INET, APort, longueur);
  if (connect(s, reinterpret_cast<const sockaddr*>(&a), longueur) == 0) return s;
  close(s);
  return -1;
}

// Whether the peer closes the connection within ADelaiMs (what the relay's bytes were, if any, is
// not read as a close).
inline bool FermeeParLePair(int ASocket, int ADelaiMs) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
  for (;;) {
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(
                           limite - std::chrono::steady_clock::now())
                           .count();
    if (reste <= 0) return false;
    pollfd p{ASocket, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(reste)) <= 0) return false;
    char octets[4096];
    const ssize_t lus = recv(ASocket, octets, sizeof octets, 0);
    if (lus <= 0) return true;
  }
}
