#include "CommunProduits/Transports/AdressesMulticast.h"

#include <gtest/gtest.h>

#include "CommunProduits/Transports/AdresseIp.h"
#include "tests/Support/Support.h"

TEST(VerifierAdresseMulticast, GroupsInsideTheBlockPass) {
  for (const char16_t* texte : {u"224.0.0.0", u"239.255.255.250", u"231.1.2.3"})
    EXPECT_NO_THROW(VerifierAdresseMulticastIPv4(TexteEnAdresseIp(texte)));
  for (const char16_t* texte : {u"ff02::1", u"ff00::", u"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"})
    EXPECT_NO_THROW(VerifierAdresseMulticastIPv6(TexteEnAdresseIp(texte)));
}

TEST(VerifierAdresseMulticast, UnicastOrOtherFamilyRaisesWithTheBounds) {
  const String v4 =
      u"L'adresse du groupe multicast doit être dans la plage d'adresses IP 224.0.0.0 - "
      u"239.255.255.255.";
  EXPECT_RAISES_MESSAGE(VerifierAdresseMulticastIPv4(TexteEnAdresseIp(u"192.168.1.1")), Exception,
                        v4);
  EXPECT_RAISES_MESSAGE(VerifierAdresseMulticastIPv4(TexteEnAdresseIp(u"240.0.0.0")), Exception,
                        v4);
  EXPECT_RAISES_MESSAGE(VerifierAdresseMulticastIPv4(TexteEnAdresseIp(u"ff02::1")), Exception, v4);
  EXPECT_RAISES_MESSAGE(
      VerifierAdresseMulticastIPv6(TexteEnAdresseIp(u"fe80::1")), Exception,
      u"L'adresse du groupe multicast doit être dans la plage d'adresses IP "
      u"ff00:0000:0000:0000:0000:0000:0000:0000 - ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff.");
}
