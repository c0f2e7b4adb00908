#include "CommunProduits/Internet/TraitementAutoProxy.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/Support/DecouverteProxiesEssai.h"

namespace {

using Tab = std::vector<String>;

// Evaluators started by this process only: other test programs run their own at the same time.
size_t NombreEvaluateursEnfants() {
  size_t nombre = 0;
  const std::string nous = std::to_string(getpid());
  std::error_code erreur;
  for (const auto& entree : std::filesystem::directory_iterator("/proc", erreur)) {
    std::ifstream stat(entree.path() / "stat");
    std::string pid, nom, etat, parent;
    if (!(stat >> pid >> nom >> etat >> parent) || parent != nous) continue;
    if (std::filesystem::read_symlink(entree.path() / "exe", erreur) == KZ_EVALUATEUR_PAC) ++nombre;
  }
  return nombre;
}

class TraitementAutoProxy : public DecouverteProxiesEssai {
 protected:
  TServeurFichiersEssai FPac{{
      {"/deux.pac", "function FindProxyForURL(u, h) { return 'PROXY a.test:1; PROXY b.test:2'; }"},
      {"/direct.pac", "function FindProxyForURL(u, h) { return 'DIRECT'; }"},
      {"/mixte.pac",
       "function FindProxyForURL(u, h) {\n"
       "  return dnsDomainIs(h, '.interne.test') ? 'DIRECT' : 'SOCKS s.test:9; PROXY c.test:3';\n"
       "}"},
      {"/socks.pac", "function FindProxyForURL(u, h) { return 'SOCKS s.test:9'; }"},
      {"/syntaxe.pac", "function FindProxyForURL(u, h) { return 'PROXY"},
      {"/memoire.pac", "function FindProxyForURL(u, h) { var s = 'x'; for (;;) s += s; }"},
  }};
};

TEST_F(TraitementAutoProxy, DeuxProxiesConnusLePremierUtilise) {
  const String url = FPac.Url("/deux.pac");
  const IPtr<ITraitementAutoProxy> traitement = Resoudre(url, u"http://www.site.test/");
  EXPECT_TRUE(traitement->GetSucces());
  EXPECT_EQ(traitement->GetProxy(), u"a.test:1");
  EXPECT_EQ(traitement->GetUrl(), u"http://www.site.test/");
  EXPECT_EQ(traitement->GetTraces(),
            u"Appel au service AutoProxy en utilisant l'adresse de configuration automatique " +
                url +
                u"\r\nAdresse évaluée : http://www.site.test/\r\n"
                u"Serveurs proxy obtenus : a.test:1;b.test:2\r\n");
  EXPECT_EQ(FSessions->GetTabProxiesConnus(), (Tab{u"a.test:1", u"b.test:2"}));
}

struct TCasPac {
  const char* Chemin;
  const char* Url;
  bool Succes;
  StringView Proxy;
};

TEST_F(TraitementAutoProxy, ReponsesEtEchecs) {
  const TCasPac cas[] = {
      {"/direct.pac", "http://www.site.test/", true, u""},
      {"/mixte.pac", "https://a.interne.test:8443/x", true, u""},
      {"/mixte.pac", "https://www.site.test/", true, u"c.test:3"},
      {"/socks.pac", "http://www.site.test/", true, u""},
      {"/syntaxe.pac", "http://www.site.test/", false, u""},
      {"/memoire.pac", "http://www.site.test/", false, u""},
      {"/absent.pac", "http://www.site.test/", false, u""},
  };
  for (const TCasPac& c : cas) {
    const IPtr<ITraitementAutoProxy> traitement = Resoudre(FPac.Url(c.Chemin), DepuisUtf8(c.Url));
    EXPECT_EQ(traitement->GetSucces(), c.Succes) << c.Chemin << " " << c.Url;
    EXPECT_EQ(traitement->GetProxy(), c.Proxy) << c.Chemin << " " << c.Url;
    const bool appelNomme = traitement->GetTraces().find(u"WinHttpGetProxyForUrl") != String::npos;
    EXPECT_EQ(appelNomme, !c.Succes) << EnUtf8(traitement->GetTraces());
  }
  EXPECT_EQ(FSessions->GetTabProxiesConnus(), Tab{u"c.test:3"});
}

TEST_F(TraitementAutoProxy, AdresseInjoignable) {
  const IPtr<ITraitementAutoProxy> traitement =
      Resoudre(u"http://127.0.0.1:1/proxy.pac", u"http://www.site.test/");
  EXPECT_FALSE(traitement->GetSucces());
  EXPECT_EQ(traitement->GetProxy(), u"");
  const String traces = traitement->GetTraces();
  EXPECT_NE(traces.find(u"WinHttpGetProxyForUrl"), String::npos) << EnUtf8(traces);
  EXPECT_NE(traces.find(u"00002F87"), String::npos) << EnUtf8(traces);  // 12167
}

TEST_F(TraitementAutoProxy, DetectionAutomatique) {
  DefinirDetecteurWpad([](uint32_t) { return String(); });
  IPtr<ITraitementAutoProxy> traitement = Resoudre(u"", u"http://www.site.test/");
  EXPECT_FALSE(traitement->GetSucces());
  const String traces = traitement->GetTraces();
  EXPECT_EQ(traces.find(u"Appel au service AutoProxy en mode automatique\r\n"
                        u"Adresse évaluée : http://www.site.test/\r\n"),
            0u);
  EXPECT_NE(traces.find(u"00002F94"), String::npos) << EnUtf8(traces);  // 12180

  const String url = FPac.Url("/deux.pac");
  uint32_t cibles = 0;
  DefinirDetecteurWpad([&](uint32_t ACibles) {
    cibles = ACibles;
    return url;
  });
  traitement = Resoudre(u"", u"http://www.site.test/");
  EXPECT_TRUE(traitement->GetSucces());
  EXPECT_EQ(traitement->GetProxy(), u"a.test:1");
  EXPECT_EQ(cibles, CiblesWpad::Dhcp | CiblesWpad::Dns);
}

// The session's requests go through the proxy the script names for their URL.
TEST_F(TraitementAutoProxy, RequetesParLeProxyDuScript) {
  TProxyRepondantEssai proxy("par-le-proxy");
  TServeurFichiersEssai pac{{{"/p.pac",
                              "function FindProxyForURL(u, h) { return h == "
                              "'site.test' ? 'PROXY " +
                                  EnUtf8(proxy.Adresse()) + "' : 'DIRECT'; }"}}};
  TServeurFichiersEssai origine{{{"/", "en-direct"}}};
  FSessions->SetUrlConfigProxies(pac.Url("/p.pac"));
  FSessions->SetGenreConfigProxy(gcpUrlConfig);
  EXPECT_EQ(Obtenir(u"site.test", 80), "par-le-proxy");
  ASSERT_EQ(proxy.Requetes().size(), 1u);
  EXPECT_EQ(proxy.Requetes()[0].rfind("GET http://site.test/ ", 0), 0u) << proxy.Requetes()[0];
  const std::string url = EnUtf8(origine.Url("/"));
  EXPECT_EQ(Obtenir(u"127.0.0.1", static_cast<uint16_t>(std::stoi(url.substr(17)))), "en-direct");
  EXPECT_EQ(proxy.Requetes().size(), 1u);
}

// However many requests wait for a PAC answer, at most 8 evaluators run at once. Each evaluator
// lives a second: a scan of /proc on a loaded machine can outlast a shorter one, and a wave of
// evaluators started after a scan began is not seen by it.
TEST_F(TraitementAutoProxy, EvaluateursSimultanesBornes) {
  TServeurFichiersEssai pac{{{"/lent.pac",
                              "function FindProxyForURL(u, h) {\n"
                              "  for (var debut = Date.now(); Date.now() - debut < 1000;) {}\n"
                              "  return 'DIRECT';\n"
                              "}"}}};
  std::atomic<bool> fini{false};
  size_t maximum = 0;
  std::thread observateur([&] {
    while (!fini.load()) {
      maximum = std::max(maximum, NombreEvaluateursEnfants());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  std::vector<IPtr<ITraitementAutoProxy>> traitements;
  for (int i = 0; i < 20; ++i) {
    traitements.push_back(CreerReference<ITraitementAutoProxy, TTraitementAutoProxy>(
        FAttente, FSessions->ThreadConfig(), FSessions->GetSession().InfoCreation(),
        pac.Url("/lent.pac"), DepuisUtf8("http://site" + std::to_string(i) + ".test/")));
    FSessions->ThreadConfig().AjouterTraitement(traitements.back());
  }
  for (const IPtr<ITraitementAutoProxy>& traitement : traitements) {
    FAttente->Attendre(
        CreerReference<IConditionFinDAttente, TConditionFinDAttenteTraitementConfigClientsHttp>(
            FSessions->ThreadConfig(), traitement),
        0);
    EXPECT_TRUE(traitement->GetSucces()) << EnUtf8(traitement->GetTraces());
  }
  fini.store(true);
  observateur.join();
  EXPECT_LE(maximum, 8u);
  EXPECT_GE(maximum, 2u);
}

}  // namespace
