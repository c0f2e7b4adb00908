/*
 * Checks the reading of ports stored as text, then the conversion of a V1 parameter record to V2,
 * which relies on that kind of reading. LirePortStocke is run over a table of texts. One filled V1
 * record is then converted and compared field by field.
 */
#include "relay/utilisateurs/ParametresPublication.h"

#include <gtest/gtest.h>

#include "tests/Support/Support.h"

namespace {

// The text is read as a signed 32-bit number and its low 16 bits are kept: 70000 - 65536 gives
// 4464, and -1 gives 65535. Leading spaces and a sign are accepted; a trailing space, a tab or a
// value beyond 32 bits gives 0, the same result as a stored "0".
TEST(ParametresPublication, PortTextsReadAsTheOlderRunTimeDid) {
  const struct {
    const char16_t* Texte;
    uint16_t Port;
  } cas[] = {
      {u"49500", 49500},
      {u"  80", 80},
      {u"+12", 12},
      {u"-1", 65535},
      {u"70000", 4464},
      {u"0", 0},
      {u"", 0},
      {u"   ", 0},
      {u"-", 0},
      {u"12a", 0},
      {u"80 ", 0},
      {u"0x10", 0},
      {u"$10", 0},
      {u"\t80", 0},
      {u"2147483647", 65535},
      {u"2147483648", 0},
      {u"-2147483648", 0},
      {u"-2147483649", 0},
      {u"99999999999999999999", 0},
  };
  for (const auto& c : cas) EXPECT_EQ(LirePortStocke(c.Texte), c.Port) << EnUtf8(c.Texte);
}

TEST(ParametresPublication, TheConversionCopiesAllButThePorts) {
  TypeParametresPublicationV1 v1;
  v1.AdresseIPEcoute = u"0.0.0.0";
  v1.PortTcpEcoute = u"49600";
  v1.AdresseIPEcouteAdmin = u"127.0.0.1";
  // Not a number, so the converted port must be 0 and the conversion must not throw.
  v1.PortTcpAdmin = u"x";
  v1.Chiffre = true;
  v1.Racine = u"/r";
  v1.AdressesIPLocale = {u"10.0.0.1", u"::1"};
  v1.NomMachineLocal = u"hote";
  v1.AdressePublique = u"relais.example";
  v1.PortTcpPublic = u"443";
  v1.DateDerniereUtilisation = 46000.5;
  const TypeParametresPublicationV2 v2 = ConvertirParametresPublicationV1(v1);
  EXPECT_EQ(v2.AdresseIPEcoute, v1.AdresseIPEcoute);
  EXPECT_EQ(v2.PortTcpEcoute, 49600);
  EXPECT_EQ(v2.AdresseIPEcouteAdmin, v1.AdresseIPEcouteAdmin);
  EXPECT_EQ(v2.PortTcpAdmin, 0);
  EXPECT_TRUE(v2.Chiffre);
  EXPECT_EQ(v2.Racine, v1.Racine);
  EXPECT_EQ(v2.AdressesIPLocale, v1.AdressesIPLocale);
  EXPECT_EQ(v2.NomMachineLocal, v1.NomMachineLocal);
  EXPECT_EQ(v2.AdressePublique, v1.AdressePublique);
  EXPECT_EQ(v2.PortTcpPublic, 443);
  EXPECT_EQ(v2.DateDerniereUtilisation.Valeur, 46000.5);
}

}  // namespace
