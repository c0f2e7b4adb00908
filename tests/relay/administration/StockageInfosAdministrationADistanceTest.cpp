/*
 * Tests how the remote administration settings are stored as one XML node and read back. Ecrire
 * and Lire each obtain a persistence of their own, so a value that comes back has really passed
 * through the file. Lire starts from values supplied by the caller: without the node they stay,
 * but once the node exists its missing or unreadable fields replace them with empty, false or
 * zero.
 */
#include "relay/administration/StockageInfosAdministrationADistance.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "CommunProduits/Transports/ListesAdressesIp.h"
#include "tests/Support/FichierParametresEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/Support.h"

namespace {

namespace fs = std::filesystem;

// A text that does not parse is recorded as a test failure, yet the function still returns a
// block, so the test goes on.
TypeBlocIp Bloc(StringView ATexte) {
  TypeBlocIp bloc;
  EXPECT_TRUE(EssayerTexteEnBlocIp(ATexte, bloc));
  return bloc;
}

class StockageInfosAdministrationADistance : public TFichierParametresEssai {
 protected:
  StockageInfosAdministrationADistance()
      : TFichierParametresEssai(RacineTests() / "administration" / "VevezoQov.xcfg") {}
  void Ecrire(const TypeInfosAdministrationADistance& AInfos) {
    const auto persistance = Persistance();
    TStockageInfosAdministrationADistance::Ecrire(*persistance, AInfos);
    // Without this call the node would stay in the persistence object and the file checks would
    // see nothing.
    persistance->EcrireFichier();
  }
  // Takes the structure by value, so a test can pass starting values and compare them with the
  // result.
  TypeInfosAdministrationADistance Lire(TypeInfosAdministrationADistance AInfos = {}) {
    TStockageInfosAdministrationADistance::Lire(*Persistance(), AInfos);
    return AInfos;
  }
};

}  // namespace

TEST_F(StockageInfosAdministrationADistance, NodeIsWrittenAsPeersReadItAndBlocksComeBackMerged) {
  Ecrire({u"Relais", u"Salle 3", true, 8200, {Bloc(u"10.0.0.0/8"), Bloc(u"10.1.0.0/16")}});
  EXPECT_NE(Contenu().find("<PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><NOM>Relais</NOM>"
                           "<DESCRIPTIF>Salle 3</DESCRIPTIF><TCPACTIF>true</TCPACTIF>"
                           "<PORTTCP>8200</PORTTCP><ADRESSESAUTORISEES>10.0.0.0/8"
                           "</ADRESSESAUTORISEES><ADRESSESAUTORISEES>10.1.0.0/16"
                           "</ADRESSESAUTORISEES></PARAMETRESADMINISTRATIONADISTANCE>"),
            std::string::npos)
      << Contenu();
  const TypeInfosAdministrationADistance lu = Lire();
  EXPECT_EQ(lu.Nom, u"Relais");
  EXPECT_EQ(lu.Description, u"Salle 3");
  EXPECT_TRUE(lu.TcpActif);
  EXPECT_EQ(lu.PortTcp, 8200);
  EXPECT_EQ(lu.BlocsIpAutorisees, TypeBlocsIp{Bloc(u"10.0.0.0/8")});
}

TEST_F(StockageInfosAdministrationADistance, TcpOffKeepsNoPortSoTheNextStartAdoptsTheDefault) {
  // A port is supplied on purpose: with TCP off, 49700 must not reach the file.
  Ecrire({u"Relais", u"", false, 49700, {}});
  EXPECT_EQ(Contenu().find("PORTTCP"), std::string::npos);
  // Starts from TCP on and port 9, so false and 0 can come only from the reading.
  const TypeInfosAdministrationADistance lu = Lire({u"x", u"y", true, 9, {}});
  EXPECT_FALSE(lu.TcpActif);
  EXPECT_EQ(lu.PortTcp, 0);
}

TEST_F(StockageInfosAdministrationADistance, WithoutTheNodeTheCallersValuesStay) {
  // Writes a file that is valid but holds another node, which differs from a node with empty
  // content.
  EcrireFichier("<AUTRE/>");
  const TypeInfosAdministrationADistance lu =
      Lire({u"Nom affiché", u"d", true, 8193, {Bloc(u"127.0.0.0/8")}});
  EXPECT_EQ(lu.Nom, u"Nom affiché");
  EXPECT_TRUE(lu.TcpActif);
  EXPECT_EQ(lu.PortTcp, 8193);
  EXPECT_EQ(lu.BlocsIpAutorisees.size(), 1u);
}

TEST_F(StockageInfosAdministrationADistance, OutsideTextsAreReadLeniently) {
  struct TCas {
    const char* Noeud;
    bool TcpActif;
    uint16_t Port;
    std::vector<std::string> Blocs;
  };
  const TCas cas[] = {
      {"", false, 0, {}},
      {"<TCPACTIF>TRUE</TCPACTIF><PORTTCP>8193</PORTTCP>", true, 8193, {}},
      {"<TCPACTIF>1</TCPACTIF><PORTTCP>huit</PORTTCP>", true, 0, {}},
      {"<TCPACTIF>oui</TCPACTIF><PORTTCP>70000</PORTTCP>", false, 0, {}},
      {"<ADRESSESAUTORISEES>192.168.1.7/24</ADRESSESAUTORISEES>"
       "<ADRESSESAUTORISEES>pas un bloc</ADRESSESAUTORISEES>"
       "<ADRESSESAUTORISEES>10.0.0.0/33</ADRESSESAUTORISEES>",
       false,
       0,
       {"192.168.1.0/24"}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Noeud);
    EcrireFichier(std::string("<PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\">") + c.Noeud +
                  "</PARAMETRESADMINISTRATIONADISTANCE>");
    // The starting values differ from the expected ones, so the first row, an empty node, shows
    // that they are reset and not kept.
    const TypeInfosAdministrationADistance lu = Lire({u"avant", u"avant", true, 5, {}});
    EXPECT_EQ(lu.Nom, u"");
    EXPECT_EQ(lu.TcpActif, c.TcpActif);
    EXPECT_EQ(lu.PortTcp, c.Port);
    std::vector<std::string> blocs;
    // Blocks are turned back into text so that a mismatch prints readable addresses.
    for (const TypeBlocIp& bloc : lu.BlocsIpAutorisees)
      blocs.push_back(EnUtf8(BlocIpEnTexte(bloc, fiCompresse)));
    EXPECT_EQ(blocs, c.Blocs);
  }
}
