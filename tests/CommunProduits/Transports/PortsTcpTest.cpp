#include "CommunProduits/Transports/PortsTcp.h"

#include <gtest/gtest.h>

#include "CommunProduits/Base/Exception.h"
#include "tests/Support/Support.h"

TEST(ClasserPort, BoundsOfTheClasses) {
  EXPECT_EQ(ClasserPort(0), cpNul);
  EXPECT_EQ(ClasserPort(1), cpReserve);
  EXPECT_EQ(ClasserPort(1023), cpReserve);
  EXPECT_EQ(ClasserPort(1024), cpEnregistre);
  EXPECT_EQ(ClasserPort(49151), cpEnregistre);
  EXPECT_EQ(ClasserPort(49152), cpDynamique);
  EXPECT_EQ(ClasserPort(65535), cpDynamique);
}

TEST(AnalyserTextePort, NumbersAndServiceNames) {
  const struct {
    const char16_t* Texte;
    TypeCategoriePort Categorie;
    uint16_t Port;
  } cas[] = {
      {u"", cpNul, 0},
      {u"0", cpNul, 0},
      {u"-0", cpNul, 0},
      {u"80", cpReserve, 80},
      {u"+80", cpReserve, 80},
      {u"049600", cpDynamique, 49600},
      {u"65535", cpDynamique, 65535},
      {u"65536", cpHorsLimites, 0},
      {u"70000", cpHorsLimites, 0},
      {u"-1", cpHorsLimites, 0},
      {u"99999999999999999999999", cpHorsLimites, 0},
      {u"http", cpReserve, 80},
      {u"https", cpReserve, 443},
      {u"nosuchservice", cpServiceInconnu, 0},
      {u" 80", cpServiceInconnu, 0},
      {u"0x50", cpServiceInconnu, 0},
      {u"-", cpServiceInconnu, 0},
      {u"ht\0tp", cpServiceInconnu, 0},
  };
  for (const auto& c : cas) {
    uint16_t port = 1;
    EXPECT_EQ(AnalyserTextePort(c.Texte, port), c.Categorie) << EnUtf8(c.Texte);
    EXPECT_EQ(port, c.Port) << EnUtf8(c.Texte);
  }
  uint16_t port;
  EXPECT_EQ(AnalyserTextePort(String(u"http\0x", 6), port), cpServiceInconnu);
}

TEST(PortDepuisTexte, OnlyARealPortPasses) {
  EXPECT_EQ(PortDepuisTexte(u"http"), 80);
  EXPECT_EQ(PortDepuisTexte(u"49600"), 49600);
  EXPECT_RAISES_MESSAGE(PortDepuisTexte(u"0"), Exception, u"0 n'est pas un numéro de port valide.");
  EXPECT_RAISES_MESSAGE(PortDepuisTexte(u"abc"), Exception,
                        u"abc n'est pas un numéro de port valide.");
}

TEST(PortEnTexte, ZeroIsEmpty) {
  EXPECT_EQ(PortEnTexte(0), u"");
  EXPECT_EQ(PortEnTexte(49600), u"49600");
}

TEST(ValiderPortTexte, ResultsAndMessages) {
  const std::vector<uint16_t> interdits = {49600, 49500};
  const String reserve =
      u"80 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de "
      u"compatibilité avec d'autres applications.";
  const struct {
    const char16_t* Texte;
    bool AccepterReserves;
    int Dernier;
    bool Resultat;
    String Message;
  } cas[] = {
      {u"80", false, 1, true, reserve},
      {u"80", true, 1, true, u""},
      {u"http", false, 1, true, reserve},
      {u"8080", false, 1, true, u""},
      {u"70000", false, 1, false, u"70000 n'est pas un numéro de port valide."},
      {u"-1", false, 1, false, u"-1 n'est pas un numéro de port valide."},
      {u"", false, 1, false, u"0 n'est pas un numéro de port valide."},
      {u"49600", false, 1, false, u"Le port 49600 n'est pas autorisé dans ce contexte"},
      {u"49500", false, 1, false, u"Le port 49500 n'est pas autorisé dans ce contexte"},
      {u"49500", false, 0, true, u""},
      {u"49600", false, -1, true, u""},
      {u"nosuchservice", false, 1, false,
       u"Impossible de trouver le service nosuchservice. Vérifier l'orthographe ou définir le "
       u"service."},
  };
  for (const auto& c : cas) {
    uint16_t port;
    String message = u"ancien";
    EXPECT_EQ(ValiderPortTexte(c.Texte, c.AccepterReserves, interdits, c.Dernier, port, message),
              c.Resultat)
        << EnUtf8(c.Texte);
    EXPECT_EQ(message, c.Message) << EnUtf8(c.Texte);
  }
  String message;
  EXPECT_FALSE(VerifierPort(80, false, std::vector<uint16_t>{80}, 0, message));
  EXPECT_EQ(message, u"Le port 80 n'est pas autorisé dans ce contexte");
  EXPECT_TRUE(VerifierPort(80, false, std::vector<uint16_t>{80}, 5 - 6, message));
}

TEST(AdressesIPv4Locales, LoopbackIsNotListed) {
  const std::vector<String> adresses = AdressesIPv4Locales();
  for (const String& a : adresses) EXPECT_NE(a.substr(0, 4), u"127.");
  String attendu;
  for (const String& a : adresses) attendu += (attendu.empty() ? u"" : u", ") + a;
  EXPECT_EQ(AdressesIPv4LocalesEnTexte(), attendu);
}
