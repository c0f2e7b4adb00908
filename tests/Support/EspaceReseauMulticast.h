#pragma once

// A network namespace of the tests for multicast: a veth pair up with 10.99.0.1/24 and fd99::1/64,
// and 224.0.0.0/4 and ff00::/8 routed through it, so that no datagram leaves it. Made on a thread
// of its own (the test program's threads stay where they are); work runs in it on a thread that
// joins it, and the programs that work starts stay in it.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

class TEspaceReseauMulticast {
 public:
  TEspaceReseauMulticast() {
    std::thread([&] {
      if (unshare(CLONE_NEWNET) != 0) {
        FRaison = std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
        return;
      }
      if (std::system(
              "(ip link set lo up && ip link add v0 type veth peer name v1 &&"
              " ip link set v1 up && ip link set v0 up && ip addr add 10.99.0.1/24 dev v0 &&"
              " ip -6 addr add fd99::1/64 dev v0 nodad && ip route add 224.0.0.0/4 dev v0 &&"
              " ip -6 route add ff00::/8 dev v0 table local) >/dev/null 2>&1") != 0) {
        FRaison = "ip: no veth pair in the namespace";
        return;
      }
      FEspace = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
      if (FEspace < 0) FRaison = std::string("/proc/thread-self/ns/net: ") + std::strerror(errno);
    }).join();
  }
  ~TEspaceReseauMulticast() {
    if (FEspace >= 0) close(FEspace);
  }
  TEspaceReseauMulticast(const TEspaceReseauMulticast&) = delete;
  TEspaceReseauMulticast& operator=(const TEspaceReseauMulticast&) = delete;

  // Why the namespace could not be made; empty when it was.
  const std::string& Raison() const { return FRaison; }
  // ACorps on a thread in the namespace; false when the thread could not join it.
  bool Executer(const std::function<void()>& ACorps) const {
    bool entre = false;
    std::thread([&] {
      entre = FEspace >= 0 && setns(FEspace, CLONE_NEWNET) == 0;
      if (entre) ACorps();
    }).join();
    return entre;
  }

 private:
  std::string FRaison;
  int FEspace = -1;
};

// The system's address of a text of that family.
inline socklen_t AdresseSystemeEssai(int AFamille, const char* ATexte, uint16_t APort,
                                     sockaddr_storage& AAdresse) {
  AAdresse = {};
  if (AFamille == AF_INET) {
    auto& a = reinterpret_cast<sockaddr_in&>(AAdresse);
    a.sin_family = AF_INET;
    a.sin_port = htons(APort);
    inet_pton(AF_INET, ATexte, &a.sin_addr);
    return sizeof a;
  }
  auto& a = reinterpret_cast<sockaddr_in6&>(AAdresse);
  a.sin6_family = AF_INET6;
  a.sin6_port = htons(APort);
  inet_pton(AF_INET6, ATexte, &a.sin6_addr);
  return sizeof a;
}

// ADemande sent to the group from ASource, again until an answer comes (the link may take a moment
// to carry it); the answer, or nothing after ten tries. In the namespace.
inline std::string DemanderAuGroupeEssai(int AFamille, const char* ASource, const char* AGroupe,
                                         uint16_t APort, const std::string& ADemande) {
  const int fd = socket(AFamille, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_storage source, groupe;
  const socklen_t longueur = AdresseSystemeEssai(AFamille, ASource, 0, source);
  AdresseSystemeEssai(AFamille, AGroupe, APort, groupe);
  bind(fd, reinterpret_cast<sockaddr*>(&source), longueur);
  std::string reponse;
  for (int essai = 0; essai < 10 && reponse.empty(); ++essai) {
    sendto(fd, ADemande.data(), ADemande.size(), 0, reinterpret_cast<sockaddr*>(&groupe), longueur);
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 500) != 1) continue;
    char tampon[4096];
    const ssize_t n = recv(fd, tampon, sizeof tampon, 0);
    if (n > 0) reponse.assign(tampon, static_cast<size_t>(n));
  }
  close(fd);
  return reponse;
}
