/*
 * Exercises the loops and waits around proxy discovery: asking for credentials proxy after proxy,
 * searching for proxies in the background, and waiting on the watcher thread. The tests act on the
 * sessions object supplied by the fixture's base and read results back through its configuration
 * copy or through the watcher's own. Background results reach that copy only when a check for
 * changes is made.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "tests/Support/DecouverteProxiesEssai.h"

namespace {

using Tab = std::vector<String>;

class SessionsClientsHttpBoucles : public DecouverteProxiesEssai {};

// The scripted answers run in step with the proxies: a:1 gets "un", b:2 gets a refusal, and c:3 is
// never asked. The result is still true, because one set of credentials was stored before the
// refusal.
TEST_F(SessionsClientsHttpBoucles, PremierRefusArreteLesDemandes) {
  FSessions->Reponses = {"un", "", "trois"};
  EXPECT_TRUE(FSessions->DemanderInfosAuth({{u"a:1", SchemasAuthHttp::Digest},
                                            {u"b:2", SchemasAuthHttp::Basic},
                                            {u"c:3", SchemasAuthHttp::Basic}}));
  EXPECT_EQ(FSessions->ProxiesDemandes, (Tab{u"a:1", u"b:2"}));
  EXPECT_EQ(FSessions->GetTabProxiesAvecInfoAuth(), Tab{u"a:1"});
  uint32_t schema = 0;
  TypeInfoAuthHttp info;
  // Read from the watcher's configuration, which shows that the credentials went beyond the
  // caller's copy.
  EXPECT_TRUE(FSessions->ThreadConfig().TryGetInfoAuthProxy(u"a:1", SchemasAuthHttp::Digest,
                                                            SchemasAuthHttp::Digest, schema, info));
  EXPECT_EQ(info.Schema, SchemasAuthHttp::Digest);

  // A refusal at the first proxy stores nothing and gives false, as does an empty list.
  FSessions->Reponses = {""};
  FSessions->ProxiesDemandes.clear();
  EXPECT_FALSE(FSessions->DemanderInfosAuth({{u"d:4", SchemasAuthHttp::Basic}}));
  EXPECT_FALSE(FSessions->DemanderInfosAuth({}));
}

// Queued without waiting: what the environment, the profiles and detection find joins the
// configuration.
TEST_F(SessionsClientsHttpBoucles, RecherchesDeProxies) {
  // A Firefox profile under the tests' home, there to be found by the search of profiles; its
  // exception list is the trace looked for below.
  const std::filesystem::path profil = RacineTests() / "home/.mozilla/firefox/p.default";
  std::filesystem::create_directories(profil);
  std::ofstream(profil / "prefs.js")
      << "user_pref(\"network.proxy.no_proxies_on\", \"boucles.test\");\n";
  // The detector answers for the DNS target alone, so an address in the configuration proves that
  // this target was tried by itself.
  DefinirDetecteurWpad([](uint32_t ACibles) {
    return ACibles == CiblesWpad::Dns ? String(u"http://wpad.boucles.test/wpad.dat") : String();
  });
  FSessions->LancerRecherchesProxies();
  bool trouve = false;
  // At most 500 turns of 10 ms, about 5 seconds. Both results must be visible in the same turn,
  // since the searches may finish in either order.
  for (int essai = 0; essai < 500 && !trouve; ++essai) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    FSessions->VerifierChangementConfig(false);
    const Tab exceptions = FSessions->GetTabExceptionsProxiesConnues();
    trouve = FSessions->GetUrlConfigProxies() == u"http://wpad.boucles.test/wpad.dat" &&
             std::find(exceptions.begin(), exceptions.end(), u"boucles.test") != exceptions.end();
  }
  EXPECT_TRUE(trouve);
  // Removed so that later searches under the same home do not find this profile.
  std::filesystem::remove_all(RacineTests() / "home/.mozilla");
}

class TTraitementEnPanne final : public TTraitementConfigClientsHttp {
 public:
  TTraitementEnPanne() : TTraitementConfigClientsHttp(nullptr) {}
  // Throws on the watcher's side, when it handles the queued work, not in the test's call that
  // queues it.
  void Traiter(TypeConfigClientsHttp&) override { throw Exception(u"Panne du veilleur"); }
};

// A dead watcher: the test's wait raises its error instead of waiting for ever.
TEST_F(SessionsClientsHttpBoucles, VeilleurMortLeveSonErreur) {
  FSessions->AjouterUrlTest(u"http://127.0.0.2:1/");
  FSessions->ThreadConfig().AjouterTraitement(CreerReference<TTraitementEnPanne>());
  try {
    FSessions->TesterProxy(u"", FAttente);
    // FAIL records the failure and returns from the test; it does not throw, so the handler below
    // cannot mistake it for the expected error.
    FAIL() << "pas d'erreur";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Panne du veilleur");
  }
}

}  // namespace
