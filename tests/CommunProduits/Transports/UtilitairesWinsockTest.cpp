#include "CommunProduits/Transports/UtilitairesWinsock.h"

#include <gtest/gtest.h>

#include <net/if.h>

#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "tests/Support/Support.h"

TEST(NormaliserTexteIPv4, LeadingZerosGoAndEmptyPartsBecomeZero) {
  const struct {
    const char16_t* Texte;
    const char16_t* Normalise;
  } cas[] = {{u"010.001.000.005", u"10.1.0.5"},
             {u"1..2", u"1.0.2"},
             {u"", u"0"},
             {u"0.0.0.0", u"0.0.0.0"},
             {u"1.2.3.", u"1.2.3.0"},
             {u"00100", u"100"},
             {u"a.b", u"0a0.0b0"}};
  for (const auto& c : cas) EXPECT_EQ(NormaliserTexteIPv4(c.Texte), c.Normalise) << EnUtf8(c.Texte);
}

TEST(TexteEnAdresseSocket, TableOfTextsAndTheirAddresses) {
  const struct {
    uint16_t Famille;
    const char16_t* Texte;
    const char16_t* Relu;  // nullptr: refused
  } cas[] = {
      {kFamilleIPv4, u"192.168.001.010", u"192.168.1.10"},
      {kFamilleIPv4, u"127.0.0.1:8080", u"127.0.0.1:8080"},
      {kFamilleIPv4, u"10.0.0.1:0", u"10.0.0.1"},
      {kFamilleIPv4, u"1.2.3.4:65536", nullptr},
      {kFamilleIPv4, u"127.1", nullptr},
      {kFamilleIPv4, u"1..2", nullptr},
      {kFamilleIPv4, u"256.1.1.1", nullptr},
      {kFamilleIPv4, u"1.2.3.4:", u"1.2.3.4"},  // normalised to ":0"
      {kFamilleIPv4, u"1.2.3.4.5", nullptr},
      {kFamilleIPv4, u"::1", nullptr},
      {kFamilleIPv6, u"::1", u"::1"},
      {kFamilleIPv6, u"[::1]:443", u"[::1]:443"},
      {kFamilleIPv6, u"[2001:DB8::1]", u"2001:db8::1"},
      {kFamilleIPv6, u"fe80::1%3", u"fe80::1%3"},
      {kFamilleIPv6, u"[fe80::1%3]:80", u"[fe80::1%3]:80"},
      {kFamilleIPv6, u"::ffff:1.2.3.4", u"::ffff:1.2.3.4"},
      {kFamilleIPv6, u"[::1", nullptr},
      {kFamilleIPv6, u"[::1]80", nullptr},
      {kFamilleIPv6, u"fe80::1%", nullptr},
      {kFamilleIPv6, u"fe80::1%kz-interface-absente", nullptr},
      {kFamilleIPv6, u"1.2.3.4", nullptr},
      {kFamilleIPv6, u"::1\u00e9", nullptr},
      {kFamilleNonSpecifiee, u"1.2.3.4", nullptr},
  };
  for (const auto& c : cas) {
    TAdresseSocket adresse;
    const bool lu = EssayerTexteEnAdresseSocket(c.Famille, c.Texte, adresse);
    ASSERT_EQ(lu, c.Relu != nullptr) << EnUtf8(c.Texte);
    if (lu) {
      EXPECT_EQ(adresse.Famille, c.Famille);
      EXPECT_EQ(AdresseSocketEnTexte(adresse), c.Relu) << EnUtf8(c.Texte);
    } else {
      EXPECT_EQ(adresse.Famille, kFamilleNonSpecifiee);
    }
  }
  TAdresseSocket adresse;
  EXPECT_FALSE(EssayerTexteEnAdresseSocket(kFamilleIPv6, String(u"::1\0junk", 8), adresse));
}

TEST(TexteEnAdresseSocket, ScopeByInterfaceName) {
  TAdresseSocket adresse;
  ASSERT_TRUE(EssayerTexteEnAdresseSocket(kFamilleIPv6, u"fe80::1%lo", adresse));
  EXPECT_EQ(adresse.Portee(), if_nametoindex("lo"));
}

TEST(TexteEnAdresseSocket, RefusedTextRaisesWithTheWinsockCode) {
  EXPECT_RAISES_MESSAGE(TexteEnAdresseSocket(kFamilleIPv4, u"1..2"), Exception,
                        u"Adresse invalide (WSAStringToAddress, 10022) : Invalid argument");
  EXPECT_RAISES_MESSAGE(
      AdresseSocketEnTexte(TAdresseSocket{}), Exception,
      u"Adresse invalide (WSAAddressToString, 10047) : Address family not supported by protocol");
}

TEST(PremiereAdresseIPv4, FirstIPv4ElseFirstAddress) {
  const TAdresseSocket v6 = TexteEnAdresseSocket(kFamilleIPv6, u"::1");
  const TAdresseSocket v4 = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
  EXPECT_EQ(PremiereAdresseIPv4({v6, v4}), v4);
  EXPECT_EQ(PremiereAdresseIPv4({v6}), v6);
  EXPECT_THROW(PremiereAdresseIPv4({}), ERangeError);
}

TEST(PortsDesAdresses, FamilyIsCheckedAndPortIsInNetworkOrder) {
  TAdresseSocket v4 = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
  TAdresseSocket v6 = TexteEnAdresseSocket(kFamilleIPv6, u"::1");
  SetPortIPv4(v4, 0x1234);
  EXPECT_EQ(v4.Donnees[0], 0x12);
  EXPECT_EQ(v4.Donnees[1], 0x34);
  EXPECT_EQ(GetPortIPv4(v4), 0x1234);
  SetPortIPv6(v6, 443);
  EXPECT_EQ(GetPortIPv6(v6), 443);
  const String message = u"L'adresse n'est pas une adresse valide pour ce protocole.";
  EXPECT_RAISES_MESSAGE(GetPortIPv4(v6), Exception, message);
  EXPECT_RAISES_MESSAGE(GetPortIPv6(v4), Exception, message);
  EXPECT_RAISES_MESSAGE(SetPortIPv4(v6, 1), Exception, message);
  EXPECT_RAISES_MESSAGE(VerifierAdresseIPv6(v4), Exception, message);
}

TEST(SetAdresseIPv4, CopiesTheBytesAndRefusesOtherLengths) {
  TAdresseSocket adresse = TexteEnAdresseSocket(kFamilleIPv4, u"0.0.0.0:80");
  SetAdresseIPv4(adresse, {192, 168, 0, 1});
  EXPECT_EQ(AdresseSocketEnTexte(adresse), u"192.168.0.1:80");
  EXPECT_RAISES_MESSAGE(SetAdresseIPv4(adresse, {1, 2, 3, 4, 5}), Exception,
                        u"Adresse IP invalide.");
  EXPECT_RAISES_MESSAGE(SetAdresseIPv6(adresse, {1, 2, 3, 4}), Exception, u"Adresse IP invalide.");
  TAdresseSocket v6 = TexteEnAdresseSocket(kFamilleIPv6, u"::");
  SetAdresseIPv6(v6, TBytes(16, 0xFF));
  EXPECT_EQ(AdresseSocketEnTexte(v6), u"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff");
}

TEST(ResoudreNom, NumericLookupGivesTheAddressWithItsService) {
  const auto adresses =
      ResoudreNom(u"127.0.0.1", u"http", kAiNumericHost, kFamilleIPv4, kSockStream, kIpprotoTcp);
  ASSERT_EQ(adresses.size(), 1u);
  EXPECT_EQ(AdresseSocketEnTexte(adresses[0]), u"127.0.0.1:80");
}

TEST(ResoudreNom, EachAddressOfAMixedResultIsKeptWhole) {
  const auto adresses =
      ResoudreNom(u"localhost", u"8080", kAiNumericServ, kFamilleNonSpecifiee, kSockStream, 0);
  ASSERT_FALSE(adresses.empty());
  for (const TAdresseSocket& a : adresses) {
    const String texte = AdresseSocketEnTexte(a);
    EXPECT_TRUE(a.Famille == kFamilleIPv4 ? texte == u"127.0.0.1:8080" : texte == u"[::1]:8080")
        << EnUtf8(texte);
  }
}

TEST(ResoudreNom, FailuresRaiseTheResolutionMessageWithTheirCode) {
  const String texte = MessageErreurSysteme(11001);
  EXPECT_RAISES_MESSAGE(
      ResoudreNom(u"serveur.exemple", u"", kAiNumericHost, kFamilleNonSpecifiee, 0, 0), Exception,
      u"Échec de la résolution DNS du nom \"serveur.exemple\" (GetAddrInfoW, 11001) : " + texte +
          u".\r\nVeuillez vérifier que l'adresse saisie \"serveur.exemple\" est correcte.");
  try {
    ResoudreNom(u"127.0.0.1", u"", 0x40000, kFamilleNonSpecifiee, 0, 0);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find(u"(GetAddrInfoW, 10022)"), String::npos);
  }
  try {
    ResoudreNom(u"127.0.0.1", u"", 0, 99, 0, 0);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find(u"(GetAddrInfoW, 10047)"), String::npos);
  }
}

TEST(InitialiserWinsock, FlagSetOnceAndClearedByEarlyFinalisation) {
  InitialiserWinsock();
  EXPECT_TRUE(TSingletonInitialisationWinsock::Demarre());
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  EXPECT_FALSE(TSingletonInitialisationWinsock::Demarre());
  InitialiserWinsock();
  EXPECT_TRUE(TSingletonInitialisationWinsock::Demarre());
}
