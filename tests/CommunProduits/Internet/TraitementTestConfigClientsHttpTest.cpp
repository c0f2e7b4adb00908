#include "CommunProduits/Internet/TraitementTestConfigClientsHttp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "tests/Support/DecouverteProxiesEssai.h"
#include "tests/Support/ServeursHttpEssai.h"

namespace {

constexpr char kAuthVisiteur[] = "Basic dmlzaXRldXI6c2VjcmV0";  // visiteur:secret

// Test URLs on 127.0.0.2 and a port where nothing listens: only a proxy reaches them.
class TraitementTestConfigClientsHttp : public DecouverteProxiesEssai {
 protected:
  void SetUp() override {
    DecouverteProxiesEssai::SetUp();
    const std::string mort = "http://127.0.0.2:" + std::to_string(PortLibreEssai());
    FUrlOk = DepuisUtf8(mort + "/petit");
    FUrlAbsente = DepuisUtf8(mort + "/absent");
  }

  static size_t Envois(const TProxyScripteEssai& AProxy) { return AProxy.Requetes().size(); }
  static TypeEtatTestConfigClientsHttp Etat(const TypeTabResultatsTestsConfigClientsHttp& ATab,
                                            StringView AUrl) {
    TypeResultatTestConfigClientsHttp resultat;
    EXPECT_TRUE(ChercherResultatTest(ATab, AUrl, resultat)) << EnUtf8(AUrl);
    return resultat.Etat;
  }

  String FUrlOk;
  String FUrlAbsente;
};

TEST_F(TraitementTestConfigClientsHttp, EtatsEtInformations) {
  TProxyScripteEssai proxy(true);
  FSessions->AjouterUrlTest(FUrlOk);
  FSessions->AjouterUrlTest(FUrlAbsente);
  FSessions->AjouterUrlTest(u"http://nom-absent.invalid/");
  FSessions->SetProxyHttpVesk(proxy.Adresse());
  FSessions->SetTabExceptionsProxiesVesk(std::vector<String>{u"nom-absent.invalid"});
  FSessions->SetGenreConfigProxy(gcpConfigVesk);

  const TypeTabResultatsTestsConfigClientsHttp resultats = FSessions->Tester(FAttente);
  ASSERT_EQ(resultats.size(), 3u);
  for (const auto& r : resultats) EXPECT_NE(FSessions->UrlTestPresente(r.UrlTest), false);
  TypeResultatTestConfigClientsHttp r;
  ASSERT_TRUE(ChercherResultatTest(resultats, FUrlOk, r));
  EXPECT_EQ(r.Etat, etcSucces);
  EXPECT_EQ(r.InfoCompl, u"Code HTTP 200 (OK)");
  EXPECT_EQ(r.Proxy, proxy.Adresse());
  ASSERT_TRUE(ChercherResultatTest(resultats, FUrlAbsente, r));
  EXPECT_EQ(r.Etat, etcErreurServeur);
  EXPECT_EQ(r.InfoCompl, u"Code HTTP 404 (Not Found)");
  ASSERT_TRUE(ChercherResultatTest(resultats, u"http://nom-absent.invalid/", r));
  EXPECT_EQ(r.Etat, etcErreurComm);
  EXPECT_EQ(r.Proxy, u"");
  EXPECT_EQ(r.InfoCompl.rfind(u"Échec de la requête http", 0), 0u) << EnUtf8(r.InfoCompl);
  EXPECT_TRUE(r.TracesAutoProxy.empty());
}

// Without stored credentials: one request per URL, one credentials request per proxy.
TEST_F(TraitementTestConfigClientsHttp, ProxyDemandantDesIdentifiants) {
  TProxyScripteEssai proxy(true, 0, kAuthVisiteur);
  FSessions->AjouterUrlTest(FUrlOk);
  FSessions->AjouterUrlTest(FUrlAbsente);
  const TypeTabResultatsTestsConfigClientsHttp resultats =
      FSessions->TesterProxy(proxy.Adresse(), FAttente);
  ASSERT_EQ(resultats.size(), 2u);
  for (const auto& r : resultats) EXPECT_EQ(r.Etat, etcAuthProxyNecessaire) << EnUtf8(r.InfoCompl);
  EXPECT_EQ(Envois(proxy), 2u);
  EXPECT_EQ(FSessions->ProxiesDemandes, std::vector<String>{proxy.Adresse()});

  // Credentials given: stored, and a new pass reaches the URLs.
  FSessions->ProxiesDemandes.clear();
  FSessions->Reponses = {"secret"};
  const TypeTabResultatsTestsConfigClientsHttp apres =
      FSessions->TesterProxy(proxy.Adresse(), FAttente);
  EXPECT_EQ(FSessions->ProxiesDemandes, std::vector<String>{proxy.Adresse()});
  EXPECT_EQ(Etat(apres, FUrlOk), etcSucces);
  EXPECT_EQ(Etat(apres, FUrlAbsente), etcErreurServeur);
  EXPECT_EQ(FSessions->GetTabProxiesAvecInfoAuth(), std::vector<String>{proxy.Adresse()});
}

TEST_F(TraitementTestConfigClientsHttp, ProxyNtlmSeulement) {
  TProxyScripteEssai proxy(true, 0, "NTLM x", {}, "NTLM");
  FSessions->AjouterUrlTest(FUrlOk);
  const TypeTabResultatsTestsConfigClientsHttp resultats =
      FSessions->TesterProxy(proxy.Adresse(), FAttente);
  ASSERT_EQ(resultats.size(), 1u);
  EXPECT_EQ(resultats[0].Etat, etcErreurComm);
  EXPECT_EQ(resultats[0].InfoCompl, u"Code HTTP 407 (Proxy Authentication Required)");
  EXPECT_TRUE(FSessions->ProxiesDemandes.empty());
}

TEST_F(TraitementTestConfigClientsHttp, AdressePacTracesEtProxyUtilise) {
  TProxyScripteEssai proxy(true);
  TServeurFichiersEssai pac{{{"/p.pac", "function FindProxyForURL(u, h) { return 'PROXY " +
                                            EnUtf8(proxy.Adresse()) + "'; }"}}};
  FSessions->AjouterUrlTest(FUrlOk);
  const TypeTabResultatsTestsConfigClientsHttp resultats =
      FSessions->TesterUrlConfig(pac.Url("/p.pac"), FAttente);
  ASSERT_EQ(resultats.size(), 1u);
  EXPECT_EQ(resultats[0].Etat, etcSucces);
  EXPECT_EQ(resultats[0].Proxy, proxy.Adresse());
  EXPECT_NE(resultats[0].TracesAutoProxy.find(u"Serveurs proxy obtenus : " + proxy.Adresse()),
            String::npos)
      << EnUtf8(resultats[0].TracesAutoProxy);
}

// Drives proxy groups from the watcher, as the search does.
class TTraitementGroupesEssai final : public TTraitementConfigClientsHttp {
 public:
  TTraitementGroupesEssai(const IPtr<IReveilThread>& AReveil, TThreadConfigClientsHttp& AThread,
                          const TypeConfigClientsHttp& AConfigInit, std::vector<String> AProxies)
      : TTraitementConfigClientsHttp(AReveil),
        Groupes(AThread, AConfigInit),
        FProxies(std::move(AProxies)) {}

  void Traiter(TypeConfigClientsHttp& AConfig) override {
    ++Passes;
    if (Groupes.EffectuerTraitements(FProxies, AConfig.GetTabUrlTest(u""), AConfig)) Achever();
  }

  TTraitementsTestTabProxiesClientsHttp Groupes;
  int Passes = 0;

 private:
  const std::vector<String> FProxies;
};

// One group per proxy (case ignored), one test per URL however many passes, the initial
// configuration's exceptions kept, and one credentials request per proxy.
TEST_F(TraitementTestConfigClientsHttp, GroupesDeProxies) {
  TProxyScripteEssai ordinaire(true);
  TProxyScripteEssai authentifiant(true, 0, kAuthVisiteur);
  TServeurFichiersEssai origine{{{"/", "direct"}}};
  const String urlDirecte = origine.Url("/");
  FSessions->AjouterUrlTest(urlDirecte);
  FSessions->AjouterUrlTest(FUrlOk);
  FSessions->AjouterUrlTest(FUrlAbsente);
  TypeConfigClientsHttp initiale;
  initiale.SetTabExceptionsProxiesVesk(std::vector<String>{u"127.0.0.1"});
  const String nomAuth = u"localhost" + authentifiant.Adresse().substr(9);
  const auto groupes = Attendre(CreerReference<TTraitementGroupesEssai>(
      FAttente, FSessions->ThreadConfig(), initiale,
      std::vector<String>{ordinaire.Adresse(), u"", nomAuth, u"LOCALHOST" + nomAuth.substr(9)}));
  EXPECT_GT(groupes->Passes, 1);
  EXPECT_EQ(Envois(ordinaire), 2u);
  EXPECT_EQ(Envois(authentifiant), 2u);

  TypeTabResultatsTestsConfigClientsHttp r =
      groupes->Groupes.GetTabResultatsDeProxy(ordinaire.Adresse());
  ASSERT_EQ(r.size(), 3u);
  TypeResultatTestConfigClientsHttp direct;
  ASSERT_TRUE(ChercherResultatTest(r, urlDirecte, direct));
  EXPECT_EQ(direct.Etat, etcSucces);
  EXPECT_EQ(direct.Proxy, u"");
  EXPECT_EQ(Etat(r, FUrlOk), etcSucces);
  EXPECT_EQ(Etat(r, FUrlAbsente), etcErreurServeur);
  r = groupes->Groupes.GetTabResultatsDeProxy(u"");
  EXPECT_EQ(Etat(r, urlDirecte), etcSucces);
  EXPECT_EQ(Etat(r, FUrlOk), etcErreurComm);
  EXPECT_TRUE(groupes->Groupes.GetTabResultatsDeProxy(u"inconnu:1").empty());
  const TypeTabDemandesAuthProxy demandes = groupes->Groupes.GetTabDemandesAuthProxy();
  ASSERT_EQ(demandes.size(), 1u);
  EXPECT_EQ(demandes[0].Proxy, nomAuth);
  EXPECT_EQ(demandes[0].SchemaRetenu, SchemasAuthHttp::Basic);
}

// However many proxies and URLs, at most 16 test transfers at once.
TEST_F(TraitementTestConfigClientsHttp, RequetesSimultaneesBornees) {
  std::atomic<int> enCours{0};
  std::atomic<int> maximum{0};
  std::vector<std::unique_ptr<TServeurScripteHttp>> proxies;
  std::vector<String> adresses;
  for (int i = 0; i < 20; ++i) {
    proxies.push_back(std::make_unique<TServeurScripteHttp>(
        [&](TServeurScripteHttp&, int ASocket, const std::string&) {
          const int n = ++enCours;
          for (int m = maximum.load(); n > m && !maximum.compare_exchange_weak(m, n);) {
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          --enCours;
          TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        }));
    adresses.push_back(DepuisUtf8("127.0.0.1:" + std::to_string(proxies.back()->Port)));
  }
  for (const char* chemin : {"/a", "/b", "/c"})
    FSessions->AjouterUrlTest(FUrlOk + DepuisUtf8(chemin));
  const auto groupes = Attendre(CreerReference<TTraitementGroupesEssai>(
      FAttente, FSessions->ThreadConfig(), TypeConfigClientsHttp(), adresses));
  for (const String& adresse : adresses)
    for (const auto& r : groupes->Groupes.GetTabResultatsDeProxy(adresse))
      EXPECT_EQ(r.Etat, etcSucces);
  EXPECT_LE(maximum.load(), 16);
  EXPECT_GE(maximum.load(), 2);
}

}  // namespace
