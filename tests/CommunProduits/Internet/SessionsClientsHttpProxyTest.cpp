/*
 * Sends real requests through proxies that demand credentials and checks when the dialog appears,
 * what is stored and what goes on the wire. A scripted session object stands in for the dialog, a
 * tinyproxy shared by the suite plays a working proxy, and small scripted servers play proxies
 * that refuse. Each test sets a proxy, fills the dialog's answers and only then runs a request.
 * The status returned, the count of dialogs and the requests received tell the outcome.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "tests/Support/AttenteEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/ServeurScripteHttp.h"
#include "tests/Support/ServeursHttpEssai.h"

namespace {

// The proxy is started with these two values and the dialog gives the same login, so a test
// decides success or refusal by its password alone.
constexpr char kUtilisateurProxy[] = "visiteur";
constexpr char kMotDePasseProxy[] = "Mot-De-Passe-Proxy";

// The credentials dialog answers from a script: one password per call, empty for a cancel.
class TSessionsDialogue final : public TSessionsClientsHttp {
 public:
  using TSessionsClientsHttp::TSessionsClientsHttp;
  std::vector<std::string> Reponses;
  size_t Demandes = 0;

  bool DemanderInfoAuthProxy(StringView, TypeInfoAuthHttp& AInfoAuth) override {
    // Asking beyond the script makes at() throw, so an unexpected extra dialog fails the test
    // rather than looping.
    const std::string reponse = Reponses.at(Demandes++);
    // A cancel returns before the credentials are touched, yet still counts in Demandes.
    if (reponse.empty()) return false;
    AInfoAuth.Identifiant = TypeLoginOffusque::Create(DepuisUtf8(kUtilisateurProxy));
    AInfoAuth.MotDePasse = TypeMotDePasseOffusque::Create(DepuisUtf8(reponse));
    return true;
  }
};

// An origin server answering 200, behind tinyproxy with Basic authentication.
class SessionsClientsHttpProxy : public ::testing::Test {
 protected:
  // One tinyproxy serves the whole suite; starting it per test would add nothing, since the tests
  // do not change its settings.
  static void SetUpTestSuite() {
    FProxy = std::make_unique<TProxyEssai>(RacineTests() / "tinyproxy-sessions", kUtilisateurProxy,
                                           kMotDePasseProxy);
  }
  static void TearDownTestSuite() { FProxy.reset(); }

  void SetUp() override {
    // A failed assertion in SetUp makes GoogleTest skip the test's body, so no request is tried
    // against a proxy that did not start.
    ASSERT_TRUE(FProxy->Pret());
    static int numero = 0;
    // A new folder per test keeps credentials saved by one from being read by the next.
    FDossier = RacineTests() / ("sessions-proxy-" + std::to_string(++numero));
    std::filesystem::create_directories(FDossier);
    const std::vector<String> urls;
    FSessions = CreerReference<TSessionsDialogue>(DepuisUtf8(FDossier.string() + "/"), u"UA/1",
                                                  urls, SourceProxyParDefautSysteme());
    // Makes the sessions use the program's own proxy setting, the one the tests fill with
    // SetProxyHttpVesk.
    FSessions->SetGenreConfigProxy(gcpConfigVesk);
  }

  static String Adresse(uint16_t APort) {
    return u"127.0.0.1:" + DepuisLatin1(std::to_string(APort));
  }
  // The program's proxy on APort, "jean" and AMotDePasse stored for it (Basic).
  void ProxyAvecIdentifiants(uint16_t APort, StringView AMotDePasse) {
    // The same address text serves as the proxy setting and as the key of the stored credentials;
    // the two must match for them to be found.
    FSessions->SetProxyHttpVesk(Adresse(APort));
    FSessions->ThreadConfig().SetInfoAuthProxy(
        Adresse(APort), {SchemasAuthHttp::Basic, TypeLoginOffusque::Create(u"jean"),
                         TypeMotDePasseOffusque::Create(AMotDePasse)});
  }
  // A complete answer with an empty body: the zero length tells the client that nothing follows
  // the headers.
  static void Refuser(int ASocket, const std::string& AProxyAuthenticate) {
    TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 407 Proxy Authentication Required\r\n"
                                         "Proxy-Authenticate: " +
                                             AProxyAuthenticate + "\r\nContent-Length: 0\r\n\r\n");
  }

  // Makes a new client and request at each call on the same session, so stored credentials get
  // their chance when the request is created. Returns the final status as text, after any retry
  // with new credentials.
  String Executer() {
    TClientHttp client(FSessions->GetSession(), u"localhost", FOrigine.Port);
    TRequeteHttp requete(client, FAttente, u"GET", u"/", false, false, u"HTTP/1.1");
    requete.Executer({}, u"", false, 0, nullptr);
    return requete.StatutReponse();
  }

  static std::unique_ptr<TProxyEssai> FProxy;
  // The origin accepts anything, so a 407 can come only from a proxy.
  TServeurScripteHttp FOrigine{[](TServeurScripteHttp&, int ASocket, const std::string&) {
    TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  }};
  std::filesystem::path FDossier;
  IPtr<TSessionsDialogue> FSessions;
  IPtr<IAttente> FAttente = CreerReference<IAttente, TAttenteEssai>();
};

std::unique_ptr<TProxyEssai> SessionsClientsHttpProxy::FProxy;

// The first request meets a 407, asks once, and succeeds with the password typed. The second
// succeeds with the count still at 1.
TEST_F(SessionsClientsHttpProxy, IdentifiantsDemandesAu407PuisAttachesALaCreation) {
  FSessions->SetProxyHttpVesk(Adresse(FProxy->Port));
  FSessions->Reponses = {kMotDePasseProxy};
  EXPECT_EQ(Executer(), u"200");
  EXPECT_EQ(FSessions->Demandes, 1u);
  // Stored: attached when the next request is created, no dialog.
  EXPECT_EQ(Executer(), u"200");
  EXPECT_EQ(FSessions->Demandes, 1u);

  FSessions.Vider();  // the watcher writes the file at its stop
  std::ifstream fichier(FDossier / "ConfigClientsHttp.xcfg", std::ios::binary);
  const std::string texte{std::istreambuf_iterator<char>(fichier), {}};
  // The entry must exist, otherwise the two searches after it would pass on a file that stored
  // nothing. They show that neither login nor password is written in clear.
  EXPECT_NE(texte.find("<InfoAuthProxy Proxy="), std::string::npos);
  EXPECT_EQ(texte.find(kMotDePasseProxy), std::string::npos);
  EXPECT_EQ(texte.find(kUtilisateurProxy), std::string::npos);
}

// The cancelled dialog leaves the proxy's own answer as the result, and no entry is created for
// it.
TEST_F(SessionsClientsHttpProxy, DialogueAnnuleLaisseLe407) {
  FSessions->SetProxyHttpVesk(Adresse(FProxy->Port));
  FSessions->Reponses = {""};
  EXPECT_EQ(Executer(), u"407");
  EXPECT_EQ(FSessions->Demandes, 1u);
  EXPECT_TRUE(FSessions->GetTabProxiesAvecInfoAuth().empty());
}

TEST_F(SessionsClientsHttpProxy, HoteExcluVaEnDirect) {
  FSessions->SetProxyHttpVesk(Adresse(FProxy->Port));
  // Upper case on purpose: the request names "localhost", so the exclusion has to ignore case.
  const std::vector<String> exceptions{u"LOCALHOST"};
  FSessions->SetTabExceptionsProxiesVesk(exceptions);
  EXPECT_EQ(Executer(), u"200");
  // The proxy requires credentials, so a 200 without any dialog shows that the request went round
  // it.
  EXPECT_EQ(FSessions->Demandes, 0u);
  // Filled beforehand so that the check below proves the output was cleared and not merely left
  // alone.
  String proxy = u"reste";
  EXPECT_FALSE(FSessions->GetSession().GetProxyPourServeur(u"localhost", FOrigine.Port, false,
                                                           nullptr, proxy));
  EXPECT_EQ(proxy, u"");
}

// A proxy that offers NTLM only: no dialog, and the request is not sent again and again.
TEST_F(SessionsClientsHttpProxy, ProxyNtlmSeulementSansDialogue) {
  // The mutex and the counter are declared before the server, hence outlive it; its handler refers
  // to both.
  std::mutex verrou;
  int envois = 0;
  TServeurScripteHttp ntlm([&](TServeurScripteHttp&, int ASocket, const std::string&) {
    {
      std::lock_guard garde(verrou);
      ++envois;
    }
    Refuser(ASocket, "NTLM");
  });
  // Basic credentials are stored, but the proxy does not offer Basic, so they cannot settle the
  // 407.
  ProxyAvecIdentifiants(ntlm.Port, u"x");
  EXPECT_EQ(Executer(), u"407");
  EXPECT_EQ(FSessions->Demandes, 0u);
  std::lock_guard garde(verrou);
  // One retry is tolerated; the bound is there to catch an endless exchange.
  EXPECT_LE(envois, 2);
}

// A proxy refusing every password: the stored ones are tried once, then the dialog comes back at
// each 407 until it is cancelled.
TEST_F(SessionsClientsHttpProxy, IdentifiantsRefusesRameneLeDialogueJusquALAnnulation) {
  TServeurScripteHttp refus([](TServeurScripteHttp&, int ASocket, const std::string&) {
    Refuser(ASocket, "Basic realm=\"p\"");
  });
  ProxyAvecIdentifiants(refus.Port, u"ancien");
  // Four sendings result: without credentials, with the stored ones, with "premier" and with
  // "second". The third dialog is cancelled, so it sends nothing, which makes 3 dialogs for 4
  // requests.
  FSessions->Reponses = {"premier", "second", ""};
  EXPECT_EQ(Executer(), u"407");
  EXPECT_EQ(FSessions->Demandes, 3u);
  // Refused then given up: nothing of them is kept.
  EXPECT_TRUE(FSessions->GetTabProxiesAvecInfoAuth().empty());
  const std::vector<std::string> requetes = refus.Requetes();
  ASSERT_EQ(requetes.size(), 4u);
  // The session's own proxy gets no credentials before its first 407; then jean:ancien, then
  // visiteur:premier and visiteur:second.
  EXPECT_EQ(requetes[0].find("Proxy-Authorization:"), std::string::npos);
  // Basic sends login and password joined by a colon, in Base64. The padding follows the length:
  // jean:ancien has 11 bytes and ends with one equals sign, visiteur:second has 15, a multiple of
  // 3, and needs none.
  const char* const attendus[] = {
      "amVhbjphbmNpZW4=", "dmlzaXRldXI6cHJlbWllcg==", "dmlzaXRldXI6c2Vjb25k"};
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NE(requetes[i + 1].find(std::string("Proxy-Authorization: Basic ") + attendus[i]),
              std::string::npos)
        << requetes[i + 1];
}

}  // namespace
