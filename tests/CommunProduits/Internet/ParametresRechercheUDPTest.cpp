/*
 * Checks how the UDP search settings are read from an XML file, which values are replaced by
 * defaults and when the file is written again. Each test puts a settings node in the file with
 * EcrireNoeud, opens the settings through Ouvrir and compares both the values obtained and the
 * file's content. Opening anew reads the file again, which shows what was really stored.
 */
#include "CommunProduits/Internet/ParametresRechercheUDP.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

// The default port given to the settings; the tests store 55300 so that a value read from the file
// can be told from it.
constexpr uint16_t kPortConsole = 55200;

class ParametresRechercheUDPTest : public TEnvironnementApplication {
 protected:
  // The fixture is built anew for each test, so each one starts without a settings file.
  ParametresRechercheUDPTest() {
    fs::create_directories(FDossier);
    fs::remove(FChemin);
  }

  // The document carries the same version that Ouvrir passes to the persistence.
  void EcrireNoeud(const std::string& AContenu) {
    std::ofstream(FChemin, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.2.6\">"
           "<PARAMETRESCONNEXIONSCLIENT VERSION=\"1\">"
        << AContenu << "</PARAMETRESCONNEXIONSCLIENT></ROOT>";
  }
  std::string Contenu() const {
    std::ifstream f(FChemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  IPtr<IParametresRechercheUDP> Ouvrir() const {
    return CreerReference<IParametresRechercheUDP, TParametresRechercheUDP>(
        IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::CreateAvecVersion(
            DepuisUtf8(FChemin.string()), nullptr, u"2026.2.6")),
        TypeParametresRechercheUDPClient::Create(kPortConsole));
  }

  const fs::path FDossier = RacineTests() / "recherche-udp";
  // Built from FDossier, which therefore has to be declared before it.
  const fs::path FChemin = FDossier / "console.xcfg";
};

TEST_F(ParametresRechercheUDPTest, SansNoeudLesDefautsRestentEtRienNEstEcrit) {
  const auto parametres = Ouvrir()->GetParametres();
  EXPECT_EQ(parametres.Port, kPortConsole);
  EXPECT_EQ(parametres.AdresseMulticastIPv4, (TBytes{239, 192, 0, 48}));
  EXPECT_EQ(parametres.AdresseMulticastIPv6, AdresseMulticastDecouverteIPv6());
  // Reading the defaults does not create the file.
  EXPECT_FALSE(fs::exists(FChemin));
}

TEST_F(ParametresRechercheUDPTest, LectureDesValeursEtRefusDesGroupesHorsMulticast) {
  const struct {
    std::string Noeud;
    uint16_t Port;
    TBytes V4;
    bool Reecrit;
  } cas[] = {
      {"<PORTUDPSERVEUR>55300</PORTUDPSERVEUR>"
       "<ADRESSEGROUPEMULTICASTV4>239.1.2.3</ADRESSEGROUPEMULTICASTV4>",
       55300,
       {239, 1, 2, 3},
       false},
      {"<PORTUDPSERVEUR>70000</PORTUDPSERVEUR>", 4464, {239, 192, 0, 48}, false},
      {"<PORTUDPSERVEUR>99999999999999999999999</PORTUDPSERVEUR>",
       kPortConsole,
       {239, 192, 0, 48},
       true},
      // A port that is no number: the defaults, the group read before it included.
      {"<ADRESSEGROUPEMULTICASTV4>239.1.2.3</ADRESSEGROUPEMULTICASTV4>"
       "<PORTUDPSERVEUR>abc</PORTUDPSERVEUR>",
       kPortConsole,
       {239, 192, 0, 48},
       true},
      {"<PORTUDPSERVEUR>55300</PORTUDPSERVEUR>"
       "<ADRESSEGROUPEMULTICASTV4>192.168.1.1</ADRESSEGROUPEMULTICASTV4>",
       55300,
       {239, 192, 0, 48},
       true},
      {"<ADRESSEGROUPEMULTICASTV4>ff02::1</ADRESSEGROUPEMULTICASTV4>",
       kPortConsole,
       {239, 192, 0, 48},
       true},
  };
  for (const auto& c : cas) {
    EcrireNoeud(c.Noeud);
    const std::string avant = Contenu();
    const auto parametres = Ouvrir()->GetParametres();
    EXPECT_EQ(parametres.Port, c.Port) << c.Noeud;
    EXPECT_EQ(parametres.AdresseMulticastIPv4, c.V4) << c.Noeud;
    EXPECT_EQ(Contenu() != avant, c.Reecrit) << c.Noeud;
    // Every rewrite here holds the default group.
    if (c.Reecrit) {
      EXPECT_NE(Contenu().find("<ADRESSEGROUPEMULTICASTV4>239.192.0.48</ADRESSEGROUPEMULTICASTV4>"),
                std::string::npos)
          << Contenu();
    }
  }

  // An IPv4 address in the IPv6 field is refused as well, in favour of the default group.
  EcrireNoeud("<ADRESSEGROUPEMULTICASTV6>239.1.2.3</ADRESSEGROUPEMULTICASTV6>");
  EXPECT_EQ(Ouvrir()->GetParametres().AdresseMulticastIPv6, AdresseMulticastDecouverteIPv6());
}

TEST_F(ParametresRechercheUDPTest, LesChangementsSontEcritsAussitotLePortNulNonEcrit) {
  EcrireNoeud("<PORTUDPSERVEUR>55300</PORTUDPSERVEUR>");
  const auto parametres = Ouvrir();
  const fs::file_time_type date = fs::last_write_time(FChemin);
  const std::string avant = Contenu();
  // Setting the values already in force writes nothing, even for the group, which the file does
  // not contain: it equals the default.
  parametres->SetPort(55300);
  parametres->SetAdresseMulticastIPv4({239, 192, 0, 48});
  EXPECT_EQ(Contenu(), avant);
  EXPECT_EQ(fs::last_write_time(FChemin), date);

  // A real change is written at once, and the whole node with it: the groups appear with their
  // default values, while a port of 0 is left out.
  parametres->SetPort(0);
  const std::string ecrit = Contenu();
  EXPECT_EQ(ecrit.find("PORTUDPSERVEUR"), std::string::npos);
  EXPECT_NE(ecrit.find("<ADRESSEGROUPEMULTICASTV4>239.192.0.48</ADRESSEGROUPEMULTICASTV4>"),
            std::string::npos);
  EXPECT_NE(ecrit.find("<ADRESSEGROUPEMULTICASTV6>ff88::30</ADRESSEGROUPEMULTICASTV6>"),
            std::string::npos);
  EXPECT_NE(ecrit.find("<PARAMETRESCONNEXIONSCLIENT VERSION=\"1\">"), std::string::npos);
  EXPECT_EQ(Ouvrir()->GetParametres().Port, kPortConsole);  // the default comes back
}

}  // namespace
