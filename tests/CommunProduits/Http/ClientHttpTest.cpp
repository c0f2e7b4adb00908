#include "CommunProduits/Http/ClientHttp.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "CommunProduits/Execution/ArretApplication.h"
#include "CommunProduits/Http/ExceptionWinhttp.h"
#include "tests/Support/AttenteEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/ServeursHttpEssai.h"

namespace {

// One nginx for the suite; the test CA is the client's whole trust bundle.
class ClientHttpOrigine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FServeur = std::make_unique<TServeurNginxEssai>(RacineTests() / "nginx",
                                                    RacineTests() / "etc/ssl/certs/ca-certificates.crt");
  }
  static void TearDownTestSuite() { FServeur.reset(); }
  void SetUp() override { ASSERT_TRUE(FServeur->Pret()); }

  // Executes a GET of AChemin on the port and returns the request, done.
  std::unique_ptr<TRequeteHttp> Get(uint16_t APort, StringView AChemin, bool AHttps = false) {
    FClients.push_back(std::make_unique<TClientHttp>(FSession, u"localhost", APort));
    auto requete = std::make_unique<TRequeteHttp>(*FClients.back(), FAttente, u"GET", AChemin, AHttps,
                                                  false, u"HTTP/1.1");
    requete->Executer({}, u"", false, 0, nullptr);
    return requete;
  }

  static std::unique_ptr<TServeurNginxEssai> FServeur;
  IPtr<IAttente> FAttente = CreerReference<IAttente, TAttenteEssai>();
  TSessionClientsHttp FSession{{u"essai", {1, u"", u""}, false, false, false}};
  std::vector<std::unique_ptr<TClientHttp>> FClients;  // outlive the tests' requests
};

std::unique_ptr<TServeurNginxEssai> ClientHttpOrigine::FServeur;

std::string Texte(const TBytes& AOctets) { return {AOctets.begin(), AOctets.end()}; }

TEST_F(ClientHttpOrigine, GetPetitEtGrosCorps) {
  const auto petit = Get(FServeur->Http, u"/petit");
  EXPECT_EQ(petit->StatutReponse(), u"200");
  EXPECT_EQ(petit->VersionReponse(), u"HTTP/1.1");
  EXPECT_EQ(Texte(petit->Reponse()), "bonjour");
  const auto gros = Get(FServeur->Http, u"/gros");
  EXPECT_EQ(gros->StatutReponse(), u"200");
  EXPECT_TRUE(Texte(gros->Reponse()) == CorpsGrosEssai(kTailleGrosEssai));
  const auto absent = Get(FServeur->Http, u"/absent");
  EXPECT_EQ(absent->StatutReponse(), u"404");  // statuses are no errors
}

TEST_F(ClientHttpOrigine, EnteteLongLuEnEntier) {
  const auto requete = Get(FServeur->Http, u"/entete-long");
  EXPECT_EQ(requete->GetEnteteHttpParNom(u"x-long"), String(600, u'L'));
  EXPECT_NE(requete->GetEnteteHttpParNumero(RequetesEntetesHttp::Brut).find(String(600, u'L')),
            String::npos);
}

TEST_F(ClientHttpOrigine, RedirectionsSuiviesSaufDeHttpsVersHttp) {
  const auto suivie = Get(FServeur->Http, u"/redirection");
  EXPECT_EQ(suivie->StatutReponse(), u"200");
  EXPECT_EQ(Texte(suivie->Reponse()), "bonjour");
  const auto tls = Get(FServeur->Https, u"/redirection", true);
  EXPECT_EQ(Texte(tls->Reponse()), "bonjour");
  const auto refusee = Get(FServeur->Https, u"/vers-http", true);
  EXPECT_EQ(refusee->StatutReponse(), u"302");
  EXPECT_TRUE(refusee->Location().starts_with(u"http://localhost:"));
}

TEST_F(ClientHttpOrigine, CertificatNonFiableOuMalNommeRefuse) {
  for (uint16_t port : {FServeur->HttpsNonFiable, FServeur->HttpsMalNomme}) {
    try {
      Get(port, u"/petit", true);
      ADD_FAILURE() << port;
    } catch (const EExceptionWinhttp& e) {
      EXPECT_EQ(e.Code(), CodesWinhttp::CertificatInvalide) << EnUtf8(e.Message());
      EXPECT_NE(e.Message().find(u"API_SEND_REQUEST"), String::npos) << EnUtf8(e.Message());
    }
  }
}

TEST_F(ClientHttpOrigine, ConnexionRefusee) {
  try {
    Get(PortLibreEssai(), u"/", false);
    FAIL();
  } catch (const EExceptionWinhttp& e) {
    EXPECT_EQ(e.Code(), CodesWinhttp::ConnexionImpossible);
    EXPECT_TRUE(e.Message().starts_with(u"Échec de la requête http (API_SEND_REQUEST - 0x00002EFD)\r\n"))
        << EnUtf8(e.Message());
  }
}

TEST_F(ClientHttpOrigine, VersionDeTlsRefuseeParOption84) {
  TSessionClientsHttp session({u"essai", {1, u"", u""}, false, true, false});
  TClientHttp client(session, u"localhost", FServeur->Https);
  TRequeteHttp requete(client, FAttente, u"GET", u"/petit", true, false, u"");
  requete.Executer({}, u"", false, 0, nullptr);
  EXPECT_EQ(requete.StatutReponse(), u"200");  // TLS 1.2 only still reaches nginx
  EXPECT_THROW(TRequeteHttp(client, FAttente, u"GET", u"/", true, false, u"HTTP/2"),
               EExceptionWinhttp);
}

}  // namespace
