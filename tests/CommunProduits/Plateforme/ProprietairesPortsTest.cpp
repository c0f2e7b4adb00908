#include "CommunProduits/Plateforme/ProprietairesPorts.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/Support/PortsLibres.h"

namespace {

// A socket of the test bound to an ephemeral loopback port; its port in host order.
uint16_t Lier(int AFd, bool AIPv6) {
  socklen_t longueur;
  const sockaddr_storage adresse = AdresseBouclageEssai(AIPv6 ? AF_INET6 : AF_INET, 0, longueur);
  EXPECT_EQ(bind(AFd, reinterpret_cast<const sockaddr*>(&adresse), longueur), 0);
  return PortLocalEssai(AFd);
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
