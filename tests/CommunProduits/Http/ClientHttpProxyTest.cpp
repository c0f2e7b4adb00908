/*
 * Runs the HTTP client through a real proxy that demands credentials, towards an nginx origin on
 * the same machine. Each test builds a session whose GetInfoAuthProxy either answers the proxy's
 * 407 or declines, then calls Executer and compares the final status and the recorded questions.
 * Plain HTTP and HTTPS tunnels are both tried. The last test searches the log files under the test
 * root for the credentials just used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "CommunProduits/Http/ClientHttp.h"
#include "tests/Support/AttenteEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/ServeursHttpEssai.h"

namespace {

// The proxy's configuration, the session's answer and the log search share these constants, so
// they cannot drift apart.
constexpr char kUtilisateur[] = "visiteur";
constexpr char kMotDePasse[] = "s3cret-Proxy";

// A session that goes through the test proxy and answers its 407 with the given credentials, or
// with none; it records what it was asked.
class TSessionProxyEssai : public TSessionClientsHttp {
 public:
  TSessionProxyEssai(uint16_t APortProxy, bool ARepondre, StringView AExceptions = u"")
      : TSessionClientsHttp({u"essai",
                             {3, u"127.0.0.1:" + DepuisLatin1(std::to_string(APortProxy)),
                              String(AExceptions)},
                             false, false, false}),
        FRepondre(ARepondre) {}

  // The question is recorded before any decision, so a declined one counts too. Credentials are
  // given once: returning false from the second question on keeps a refusal from repeating
  // endlessly.
  bool GetInfoAuthProxy(StringView AProxy, uint32_t ASchemasSupportes, uint32_t APremierSchema,
                        TypeInfoAuthHttp& AInfoAuth) override {
    Proxy = AProxy;
    Schemas = ASchemasSupportes;
    Premier = APremierSchema;
    ++Demandes;
    if (!FRepondre || Demandes > 1) return false;
    AInfoAuth.Schema = APremierSchema;
    AInfoAuth.Identifiant = TypeLoginOffusque::Create(DepuisUtf8(kUtilisateur));
    AInfoAuth.MotDePasse = TypeMotDePasseOffusque::Create(DepuisUtf8(kMotDePasse));
    return true;
  }

  String Proxy;
  uint32_t Schemas = 0;
  uint32_t Premier = 0;
  int Demandes = 0;

 private:
  bool FRepondre;
};

// Both servers are started once for the whole suite and shared by its tests, so a test must not
// leave them in a changed state.
class ClientHttpProxy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FOrigine = std::make_unique<TServeurNginxEssai>(
        RacineTests() / "nginx-proxy", RacineTests() / "etc/ssl/certs/ca-certificates.crt", 1024);
    FProxy = std::make_unique<TProxyEssai>(RacineTests() / "tinyproxy", kUtilisateur, kMotDePasse);
  }
  // Static members would otherwise live until the program exits; the proxy goes first, before the
  // origin it forwards to.
  static void TearDownTestSuite() {
    FProxy.reset();
    FOrigine.reset();
  }
  // A fatal failure here makes googletest skip the test body, so no test runs against a server
  // that did not start.
  void SetUp() override {
    ASSERT_TRUE(FOrigine->Pret());
    ASSERT_TRUE(FProxy->Pret());
  }

  String Executer(TSessionClientsHttp& ASession, uint16_t APort, bool AHttps) {
    TClientHttp client(ASession, u"localhost", APort);
    TRequeteHttp requete(client, FAttente, u"GET", u"/petit", AHttps, false, u"HTTP/1.1");
    requete.Executer({}, u"", true, 0, nullptr);
    return requete.StatutReponse();
  }

  static std::unique_ptr<TServeurNginxEssai> FOrigine;
  static std::unique_ptr<TProxyEssai> FProxy;
  IPtr<IAttente> FAttente = CreerReference<IAttente, TAttenteEssai>();
};

std::unique_ptr<TServeurNginxEssai> ClientHttpProxy::FOrigine;
std::unique_ptr<TProxyEssai> ClientHttpProxy::FProxy;

TEST_F(ClientHttpProxy, SansReponseDeLaSessionLe407Reste) {
  TSessionProxyEssai session(FProxy->Port, false);
  EXPECT_EQ(Executer(session, FOrigine->Http, false), u"407");
  EXPECT_EQ(session.Demandes, 1);
  EXPECT_EQ(session.Premier, SchemasAuthHttp::Basic);
  // The mask isolates the Basic bit, so other schemes may be set as well without failing the test.
  EXPECT_EQ(session.Schemas & SchemasAuthHttp::Basic, SchemasAuthHttp::Basic);
  EXPECT_EQ(session.Proxy, u"127.0.0.1:" + DepuisLatin1(std::to_string(FProxy->Port)));
  // CONNECT refused: the proxy's 407 is the answer.
  TSessionProxyEssai tunnel(FProxy->Port, false);
  EXPECT_EQ(Executer(tunnel, FOrigine->Https, true), u"407");
}

TEST_F(ClientHttpProxy, LesIdentifiantsDeLaSessionDonnent200EnHttpEtEnTunnel) {
  TSessionProxyEssai session(FProxy->Port, true);
  EXPECT_EQ(Executer(session, FOrigine->Http, false), u"200");
  TSessionProxyEssai tunnel(FProxy->Port, true);
  EXPECT_EQ(Executer(tunnel, FOrigine->Https, true), u"200");
  // One question is enough: the tunnel opens with the first credentials given.
  EXPECT_EQ(tunnel.Demandes, 1);
}

TEST_F(ClientHttpProxy, HoteExclusVaEnDirect) {
  // The session would decline a 407, so a 200 proves that the proxy was bypassed. The upper case
  // and the second place in the list check that the match ignores case and looks past the first
  // entry.
  TSessionProxyEssai session(FProxy->Port, false, u"autre;LOCALHOST");
  EXPECT_EQ(Executer(session, FOrigine->Http, false), u"200");
  EXPECT_EQ(session.Demandes, 0);
}

TEST_F(ClientHttpProxy, AucuneTraceNeContientLeSecret) {
  // The request must succeed first, so that the credentials have really travelled before the logs
  // are searched.
  TSessionProxyEssai session(FProxy->Port, true);
  EXPECT_EQ(Executer(session, FOrigine->Http, false), u"200");
  for (const auto& entree : std::filesystem::recursive_directory_iterator(RacineTests())) {
    if (!entree.is_regular_file() || entree.path().extension() != ".log") continue;
    std::ifstream fichier(entree.path(), std::ios::binary);
    const std::string texte{std::istreambuf_iterator<char>(fichier), {}};
    EXPECT_EQ(texte.find(kMotDePasse), std::string::npos) << entree.path();
    // Basic sends the password in Base64, which the search for the plain text would miss. This
    // string is also found inside "Proxy-Authorization: Basic".
    EXPECT_EQ(texte.find("Authorization: Basic"), std::string::npos) << entree.path();
  }
}

}  // namespace
