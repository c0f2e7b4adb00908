/*
 * Checks how connection settings are read from and saved to an XML configuration file on disk.
 * Tests prepare the file with EcrireFichier, call Lire, which starts from fixed defaults and opens
 * a fresh storage object, then compare the values returned and the bytes that Contenu finds.
 * Reading can itself write: a missing, incomplete or partly rejected node ends up completed in the
 * file, while a complete one is left untouched. All tests use the same path, so the fixture
 * removes the file before each one.
 */
#include "relay/service/StockageParametresConnexionServeur.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CommunProduits/Base/Exception.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

const TBytes kQuatreZeros(4, 0);
const TBytes kSeizeZeros(16, 0);

// Gives the document it was made with as the configuration model.
class TRecuperateurModele final
    : public TImplemente<TObjetInterfacable, IRecuperateurConfiguration> {
 public:
  KZ_CLASSE(TRecuperateurModele, TObjetInterfacable)
  explicit TRecuperateurModele(IDocumentXml AModele)
      : TImplemente(true), FModele(std::move(AModele)) {}
  void EnregistrerModele(const IDocumentXml&) override {}
  IDocumentXml GetModele() override { return FModele; }

 private:
  IDocumentXml FModele;
};

// What a read gives from the caller's defaults (IPv6 false, any addresses, 49600, UDP 55300).
struct TLecture {
  bool IPv6 = false;
  TBytes AdresseEcoute = kQuatreZeros;
  TBytes AdresseEcouteIPv6 = kSeizeZeros;
  uint16_t PortTCP = 49600;
  TParamSignalementUdp Udp{55300};
};

class StockageParametresConnexionServeur : public TEnvironnementApplication {
 protected:
  // Member initialisers run before this body, so both paths are ready here. fs::remove returns
  // false rather than throwing when there is no file to delete.
  StockageParametresConnexionServeur() {
    fs::create_directories(FDossier);
    fs::remove(FChemin);
  }

  void EcrireFichier(const std::string& ANoeuds) const {
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before a storage opens it. Opening truncates, which lets a loop reuse the path for each
    // case.
    std::ofstream(FChemin, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.2.6\">" << ANoeuds
        << "</ROOT>";
  }
  std::string Contenu() const {
    // A file that doesn't exist gives an empty string, so a later search in it fails instead of
    // raising.
    std::ifstream f(FChemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  // Each call builds new persistence and storage objects over the same path, so a second Ouvrir
  // sees what reached the file, not what the first object held. The version passed equals the ROOT
  // VERSION that EcrireFichier writes.
  IPtr<IStockageParametresConnexionServeur> Ouvrir(IPtr<IRecuperateurConfiguration> AModele = {}) {
    return CreerReference<IStockageParametresConnexionServeur, TStockageParametresConnexionServeur>(
        IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::CreateAvecVersion(
            DepuisUtf8(FChemin.string()), std::move(AModele), u"2026.2.6")));
  }
  TLecture Lire(IPtr<IRecuperateurConfiguration> AModele = {}) {
    TLecture l;
    // The arguments go in holding the defaults and come back changed only where a value was
    // accepted.
    Ouvrir(std::move(AModele))
        ->LireParametresConnexion(l.IPv6, l.AdresseEcoute, l.AdresseEcouteIPv6, l.PortTCP, &l.Udp);
    return l;
  }

  const fs::path FDossier = RacineTests() / "parametres-connexion";
  const fs::path FChemin = FDossier / "vevezoqov.xcfg";
};

std::string Noeud(const std::string& AVersion, const std::string& AContenu) {
  return "<ParametresConnexionServeur VERSION=\"" + AVersion + "\">" + AContenu +
         "</ParametresConnexionServeur>";
}

// Each value differs from its default in TLecture, so a field that was not read shows up in the
// checks.
const std::string kComplet =
    "<IPv6>true</IPv6><PortTCP>50000</PortTCP><AdresseEcoute>10.0.0.5</AdresseEcoute>"
    "<AdresseEcouteIPv6>fd00::5</AdresseEcouteIPv6>";

}  // namespace

TEST_F(StockageParametresConnexionServeur, WithoutNodeTheDefaultsAreReadAndWrittenWhole) {
  const TLecture l = Lire();
  EXPECT_FALSE(l.IPv6);
  EXPECT_EQ(l.PortTCP, 49600);
  EXPECT_TRUE(l.Udp.Actif());
  const std::string contenu = Contenu();
  EXPECT_NE(contenu.find("<ParametresConnexionServeur VERSION=\"2\">"), std::string::npos);
  for (const char* element :
       {"<IPv6>false</IPv6>", "<PortTCP>49600</PortTCP>", "<AdresseEcoute>0.0.0.0</AdresseEcoute>",
        "<AdresseEcouteIPv6>::</AdresseEcouteIPv6>", "<PortUdp>55300</PortUdp>",
        "<AdresseGroupeMulticastV4>239.192.0.48</AdresseGroupeMulticastV4>",
        "<AdresseGroupeMulticastV6>ff88::30</AdresseGroupeMulticastV6>"})
    EXPECT_NE(contenu.find(element), std::string::npos) << element;
}

TEST_F(StockageParametresConnexionServeur, CompleteNodeIsReadAndLeftAsItIs) {
  EcrireFichier(Noeud("2", kComplet));
  const std::string avant = Contenu();
  const TLecture l = Lire();
  EXPECT_TRUE(l.IPv6);
  EXPECT_EQ(l.PortTCP, 50000);
  EXPECT_EQ(l.AdresseEcoute, (TBytes{10, 0, 0, 5}));
  EXPECT_EQ(l.AdresseEcouteIPv6[0], 0xFD);
  // No UDP element: its defaults stay, and that alone is no reason to rewrite.
  EXPECT_EQ(l.Udp.Port(), 55300);
  EXPECT_EQ(Contenu(), avant);
}

TEST_F(StockageParametresConnexionServeur, RejectedValuesKeepTheirDefaultAndTheNodeIsRewritten) {
  const struct {
    std::string Noeud;
    uint16_t PortTCP;
    TBytes AdresseEcoute;
  } cas[] = {
      // Another version is ignored whole, its valid values included.
      {Noeud("1", kComplet), 49600, kQuatreZeros},
      {Noeud("2",
             "<IPv6>false</IPv6><PortTCP>65536</PortTCP><AdresseEcoute>10.0.0.5</AdresseEcoute>"
             "<AdresseEcouteIPv6>::</AdresseEcouteIPv6>"),
       49600, TBytes{10, 0, 0, 5}},
      {Noeud("2",
             "<IPv6>false</IPv6><PortTCP>-1</PortTCP><AdresseEcoute>::1</AdresseEcoute>"
             "<AdresseEcouteIPv6>::</AdresseEcouteIPv6>"),
       49600, kQuatreZeros},
      {Noeud("2",
             "<IPv6>false</IPv6><PortTCP>50001</PortTCP><AdresseEcoute>10.0.0.5</AdresseEcoute>"
             "<AdresseEcouteIPv6>10.0.0.6</AdresseEcouteIPv6>"),
       50001, TBytes{10, 0, 0, 5}},
      {Noeud("2", "<PortTCP>50002</PortTCP>"), 50002, kQuatreZeros},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Noeud);
    EcrireFichier(c.Noeud);
    const TLecture l = Lire();
    EXPECT_EQ(l.PortTCP, c.PortTCP);
    EXPECT_EQ(l.AdresseEcoute, c.AdresseEcoute);
    const std::string contenu = Contenu();
    // The closing quote matters: ROOT carries VERSION="2026.2.6", which this search doesn't match,
    // so a hit comes from the node.
    EXPECT_NE(contenu.find("VERSION=\"2\""), std::string::npos);
    EXPECT_NE(contenu.find("<PortTCP>" + std::to_string(c.PortTCP) + "</PortTCP>"),
              std::string::npos);
    // The last case has no such element in its input, so finding it shows that the node was
    // completed.
    EXPECT_NE(contenu.find("<AdresseEcouteIPv6>"), std::string::npos);
  }
}

TEST_F(StockageParametresConnexionServeur, UdpElementsAreReadOneByOne) {
  const struct {
    std::string Udp;
    bool Actif;
    bool Joindre;
    uint16_t Port;
    TBytes GroupeV4;
  } cas[] = {
      {"<Actif>false</Actif><JoindreGroupeMulticastV4>0</JoindreGroupeMulticastV4>"
       "<PortUdp>55301</PortUdp><AdresseGroupeMulticastV4>239.1.2.3</AdresseGroupeMulticastV4>",
       false, false, 55301, TBytes{239, 1, 2, 3}},
      {"<PortUdp>70000</PortUdp><AdresseGroupeMulticastV4>192.168.1.10</AdresseGroupeMulticastV4>",
       true, true, 55300, TBytes{239, 192, 0, 48}},
      {"<PortUdp>-1</PortUdp><AdresseGroupeMulticastV6>fe80::1</AdresseGroupeMulticastV6>", true,
       true, 55300, TBytes{239, 192, 0, 48}},
      // An older file: the active flag from its listening flag.
      {"<EcouterIPv4>0</EcouterIPv4>", false, true, 55300, TBytes{239, 192, 0, 48}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Udp);
    EcrireFichier(
        Noeud("2", kComplet + "<ServeurSignalementUdp>" + c.Udp + "</ServeurSignalementUdp>"));
    const TLecture l = Lire();
    EXPECT_EQ(l.Udp.Actif(), c.Actif);
    EXPECT_EQ(l.Udp.JoindreGroupeMulticastIPv4(), c.Joindre);
    EXPECT_EQ(l.Udp.Port(), c.Port);
    EXPECT_EQ(l.Udp.AdresseMulticastIPv4(), c.GroupeV4);
    EXPECT_EQ(l.Udp.AdresseMulticastIPv6()[0], 0xFF);
  }
}

// The four forms of xsd:boolean are true, false, 1 and 0, in lower case. Unlike a bad port or
// address, a bad boolean has no fallback to the default: the read raises, for the node's own IPv6
// field as for the UDP flags.
TEST_F(StockageParametresConnexionServeur, BooleanThatIsNoneOfTheFourFormsRaises) {
  for (const std::string& noeud :
       {Noeud("2", "<IPv6>True</IPv6>"),
        Noeud("2", kComplet + "<ServeurSignalementUdp><Actif>oui</Actif></ServeurSignalementUdp>"),
        Noeud("2", kComplet + "<ServeurSignalementUdp><JoindreGroupeMulticastV4>vrai"
                              "</JoindreGroupeMulticastV4></ServeurSignalementUdp>")}) {
    EcrireFichier(noeud);
    try {
      Lire();
      ADD_FAILURE() << noeud;
    } catch (const EConvertError& e) {
      EXPECT_NE(e.Message().find(u"n'est pas une valeur correcte pour un type xsd:boolean."),
                String::npos);
    }
  }
}

TEST_F(StockageParametresConnexionServeur, NodeOfTheModelIsReadThenWrittenIntoTheFile) {
  // The fixture removed the file, so the 50010 read below can only come from this model.
  IDocumentXml modele = TDocumentXml::NouveauAvecRacine(u"ROOT");
  TNoeudXml noeud = modele->Racine().AjouterElement(u"ParametresConnexionServeur");
  noeud.SetAttribut(u"VERSION", u"2");
  noeud.AjouterElement(u"IPv6").AjouterTexte(u"false");
  noeud.AjouterElement(u"PortTCP").AjouterTexte(u"50010");
  noeud.AjouterElement(u"AdresseEcoute").AjouterTexte(u"10.0.0.9");
  noeud.AjouterElement(u"AdresseEcouteIPv6").AjouterTexte(u"::");
  const TLecture l = Lire(CreerReference<IRecuperateurConfiguration, TRecuperateurModele>(modele));
  EXPECT_EQ(l.PortTCP, 50010);
  EXPECT_NE(Contenu().find("<AdresseEcoute>10.0.0.9</AdresseEcoute>"), std::string::npos);
}

TEST_F(StockageParametresConnexionServeur, PublicAddressIsStoredOnlyWhenItChanges) {
  EcrireFichier(
      "<InformationsAdressePubliqueTCP VERSION=\"1\"><Adresse>Relais.Ecole.fr</Adresse>"
      "<Port>443</Port></InformationsAdressePubliqueTCP>");
  const std::string avant = Contenu();
  auto stockage = Ouvrir();
  String adresse;
  uint16_t port = 0;
  stockage->GetInfosAdressePubliqueTCP(adresse, port);
  EXPECT_EQ(adresse, u"Relais.Ecole.fr");
  EXPECT_EQ(port, 443);
  stockage->SetInfosAdressePubliqueTCP(u"Relais.Ecole.fr", 443);
  EXPECT_EQ(Contenu(), avant);
  // Another letter case is another address.
  stockage->SetInfosAdressePubliqueTCP(u"relais.ecole.fr", 443);
  // A new storage reads the address back, which shows that the change reached the file.
  Ouvrir()->GetInfosAdressePubliqueTCP(adresse, port);
  EXPECT_EQ(adresse, u"relais.ecole.fr");
}
