#include "CommunProduits/Internet/TraitementRechercheAutresConfigClientsHttp.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/Support/DecouverteProxiesEssai.h"
#include "tests/Support/ServeursHttpEssai.h"

namespace {

using Tab = std::vector<String>;

// Test URLs on ports where nothing listens, so that only proxies reach them: X relays CONNECT to
// the TLS origin (https only), Y answers plain requests (http only) but none for "localhost".
class RechercheAutresConfig : public DecouverteProxiesEssai {
 protected:
  static void SetUpTestSuite() {
    FOrigine = std::make_unique<TServeurNginxEssai>(
        RacineTests() / "nginx-recherche", RacineTests() / "etc/ssl/certs/ca-certificates.crt",
        1024);
  }
  static void TearDownTestSuite() { FOrigine.reset(); }

  void SetUp() override {
    ASSERT_TRUE(FOrigine->Pret());
    DecouverteProxiesEssai::SetUp();
    DefinirDetecteurWpad([](uint32_t) { return String(); });
    const std::string mort = std::to_string(PortLibreEssai());
    FUrlHttps = DepuisUtf8("https://localhost:" + mort + "/petit");
    FUrlHttp = DepuisUtf8("http://127.0.0.2:" + mort + "/petit");
    FUrlDirecte = DepuisUtf8("http://localhost:" + std::to_string(FOrigine->Http) + "/petit");
  }

  TypeTabPropositionsModifConfigClientsHttp Rechercher(const Tab& AUrls, const Tab& AProxies) {
    for (const String& url : AUrls) FSessions->AjouterUrlTest(url);
    for (const String& proxy : AProxies) FSessions->AjouterProxyConnu(proxy);
    return FSessions->RechercherAutresConfig(FAttente);
  }

  static TypePropositionModifConfigClientsHttp Paire(const String& AHttp, const String& AHttps,
                                                     Tab AExceptions = {}) {
    return {gcpConfigVesk, AHttp, AHttps, std::move(AExceptions), {}};
  }

  static std::unique_ptr<TServeurNginxEssai> FOrigine;
  TProxyScripteEssai FX{false, FOrigine->Https};
  TProxyScripteEssai FY{true, 0, {}, "localhost"};
  String FUrlHttps;
  String FUrlHttp;
  String FUrlDirecte;
};

std::unique_ptr<TServeurNginxEssai> RechercheAutresConfig::FOrigine;

// Each proposal as one line: kind (proxies) [exceptions] PAC address.
std::vector<std::string> Textes(const TypeTabPropositionsModifConfigClientsHttp& APropositions) {
  std::vector<std::string> textes;
  for (const TypePropositionModifConfigClientsHttp& p : APropositions) {
    std::string texte = std::to_string(p.GenreConfigProxy) + " (" + EnUtf8(p.ProxyHttpVesk) + ", " +
                        EnUtf8(p.ProxyHttpsVesk) + ") [";
    for (const String& e : p.TabExceptionsProxiesVesk) texte += EnUtf8(e) + " ";
    textes.push_back(texte + "] " + EnUtf8(p.UrlConfigProxies));
  }
  return textes;
}

// https only through X, http only through Y: (Y, X), never (X, X) nor (Y, Y); the URL that
// only the direct connection reaches becomes an exception.
TEST_F(RechercheAutresConfig, PaireSepareeEtExceptions) {
  const auto propositions =
      Rechercher({FUrlHttps, FUrlHttp, FUrlDirecte}, {FX.Adresse(), FY.Adresse()});
  EXPECT_EQ(Textes(propositions), Textes({Paire(FY.Adresse(), FX.Adresse(), {u"localhost"})}));
  // Every proxy asked once per URL, however many passes the search took.
  EXPECT_EQ(FY.Requetes().size(), 3u);
}

TEST_F(RechercheAutresConfig, UnProxyPourLesDeuxSchemas) {
  TProxyScripteEssai xy(true, FOrigine->Https);
  EXPECT_EQ(Textes(Rechercher({FUrlHttps, FUrlHttp}, {xy.Adresse()})),
            Textes({Paire(xy.Adresse(), xy.Adresse())}));
}

TEST_F(RechercheAutresConfig, UrlsHttpsSeulementSansPaire) {
  EXPECT_TRUE(Rechercher({FUrlHttps}, {FX.Adresse(), FY.Adresse()}).empty());
}

// The system's own proxies work: proposed first, their pair not again.
TEST_F(RechercheAutresConfig, ConfigurationDuSystemeEnPremier) {
  FSource->Definir(
      {GenresConfigProxyHttp::Nomme, u"http=" + FY.Adresse() + u";https=" + FX.Adresse(), {}});
  FSessions->VerifierChangementConfig(true);
  EXPECT_EQ(Textes(Rechercher({FUrlHttps, FUrlHttp}, {})),
            Textes({{gcpConfigSysteme, {}, {}, {}, {}}}));
}

// PAC addresses that work for every URL, and detection answering direct where the direct
// connection reaches every URL; a PAC address failing for one URL gives nothing.
TEST_F(RechercheAutresConfig, AdressesPacEtDetection) {
  TServeurFichiersEssai pac{{
      {"/direct.pac", "function FindProxyForURL(u, h) { return 'DIRECT'; }"},
      {"/y.pac", "function FindProxyForURL(u, h) { return 'PROXY " + EnUtf8(FY.Adresse()) + "'; }"},
      {"/casse.pac", "function FindProxyForURL(u, h) { return h == 'localhost' ? 'DIRECT' : 3; }"},
  }};
  DefinirDetecteurWpad([&](uint32_t) { return pac.Url("/direct.pac"); });
  for (const char* chemin : {"/y.pac", "/casse.pac", "/direct.pac"})
    FSessions->AjouterUrlConfigProxiesConnue(pac.Url(chemin));
  const String urlDirecte2 =
      DepuisUtf8("http://127.0.0.1:" + std::to_string(FOrigine->Http) + "/petit");
  const auto propositions = Rechercher({FUrlDirecte, urlDirecte2, FUrlHttp}, {});
  // Direct misses FUrlHttp; y.pac sends everything through Y, which refuses localhost.
  EXPECT_EQ(Textes(propositions), std::vector<std::string>{});

  // The search made Y known: the copy is refreshed before it is changed.
  FSessions->VerifierChangementConfig(false);
  FSessions->SupprimerTabUrlTest(Tab{FUrlHttp});
  EXPECT_EQ(Textes(FSessions->RechercherAutresConfig(FAttente)),
            Textes({{gcpConfigSysteme, {}, {}, {}, {}},
                    {gcpUrlConfig, {}, {}, {}, pac.Url("/direct.pac")},
                    {gcpWpad, {}, {}, {}, {}}}));
}

// A proxy asking for credentials: the user gives them, the search runs again with them.
TEST_F(RechercheAutresConfig, IdentifiantsDemandesPuisRecherchesDeNouveau) {
  TProxyScripteEssai z(true, 0, "Basic dmlzaXRldXI6c2VjcmV0");
  FSessions->Reponses = {"secret"};
  Rechercher({FUrlHttp}, {z.Adresse()});
  EXPECT_EQ(FSessions->ProxiesDemandes, Tab{z.Adresse()});
  const std::vector<std::string> requetes = z.Requetes();
  ASSERT_GE(requetes.size(), 2u);
  EXPECT_EQ(requetes.front().find("Proxy-Authorization:"), std::string::npos);
  EXPECT_NE(requetes.back().find("Proxy-Authorization: Basic"), std::string::npos);
}

// The facade's end stops the watcher, which runs a pending search to its end: every worker ends
// before the facade is gone (the leak check sees any left).
TEST_F(RechercheAutresConfig, ArretPendantUneRecherche) {
  FSessions->AjouterUrlTest(FUrlHttps);
  FSessions->AjouterUrlTest(FUrlHttp);
  FSessions->AjouterProxyConnu(FX.Adresse());
  FSessions->AjouterProxyConnu(FY.Adresse());
  const IPtr<ITraitementRechercheAutresConfigClientsHttp> recherche =
      CreerReference<ITraitementRechercheAutresConfigClientsHttp,
                     TTraitementRechercheAutresConfigClientsHttp>(
          nullptr, FSessions->ThreadConfig(), FSessions->GetSession(), FSessions->Config());
  FSessions->ThreadConfig().AjouterTraitement(recherche);
  FSessions.Vider();
  EXPECT_TRUE(recherche->GetAcheve());
  EXPECT_EQ(recherche->GetTabPropositions().size(), 1u);
}

}  // namespace
