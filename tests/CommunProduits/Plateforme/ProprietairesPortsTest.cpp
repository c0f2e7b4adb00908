#include "CommunProduits/Plateforme/ProprietairesPorts.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A socket of the test bound to an ephemeral loopback port; its port in host order.
uint16_t Lier(int AFd, bool AIPv6) {
  sockaddr_storage adresse{};
  socklen_t longueur;
  if (AIPv6) {
    auto& v6 = reinterpret_cast<sockaddr_in6&>(adresse);
    v6.sin6_family = AF_INET6;
    v6.sin6_addr = in6addr_loopback;
    longueur = sizeof v6;
  } else {
    auto& v4 = reinterpret_cast<sockaddr_in&>(adresse);
    v4.sin_family = AF_INET;
    v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    longueur = sizeof v4;
  }
  EXPECT_EQ(bind(AFd, reinterpret_cast<sockaddr*>(&adresse), longueur), 0);
  getsockname(AFd, reinterpret_cast<sockaddr*>(&adresse), &longueur);
  return ntohs(AIPv6 ? reinterpret_cast<sockaddr_in6&>(adresse).sin6_port
                     : reinterpret_cast<sockaddr_in&>(adresse).sin_port);
}

}  // namespace

TEST(ProprietairesPorts, PortsHeldByThisProcessNameIt) {
  const struct {
    bool Tcp;
    bool IPv6;
    String (*Proprietaire)(uint16_t);
  } cas[] = {{true, false, ProprietairePortTcpIPv4},
             {true, true, ProprietairePortTcpIPv6},
             {false, false, ProprietairePortUdpIPv4},
             {false, true, ProprietairePortUdpIPv6}};
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Tcp << c.IPv6);
    const int fd = socket(c.IPv6 ? AF_INET6 : AF_INET, c.Tcp ? SOCK_STREAM : SOCK_DGRAM, 0);
    const uint16_t port = Lier(fd, c.IPv6);
    if (c.Tcp) listen(fd, 1);
    EXPECT_EQ(c.Proprietaire(port), u"tests_plateforme");
    close(fd);
    EXPECT_EQ(c.Proprietaire(port), u"") << "nobody holds it any more";
  }
}
