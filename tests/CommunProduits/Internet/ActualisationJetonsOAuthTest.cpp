#include "CommunProduits/Internet/ActualisationJetonsOAuth.h"

#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Internet/StockageParametresInternet.h"
#include "CommunProduits/Internet/UrlSecrets.h"
#include "tests/CommunProduits/Internet/JetonsOAuthEssai.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/ServeursHttpEssai.h"
#include "tests/Support/ServicesScriptes.h"

namespace {

constexpr int64_t kMinute = 60000;

std::string Texte(const TBytes& AOctets) { return {AOctets.begin(), AOctets.end()}; }
TBytes Octets(const std::string& ATexte) { return {ATexte.begin(), ATexte.end()}; }

TEST(UrlAccepteSecrets, HttpsOuHoteDeBouclageSeulement) {
  const std::pair<StringView, bool> cas[] = {
      {u"https://jetons.exemple/token", true},
      {u"HTTPS://jetons.exemple:8443/token", true},
      {u"http://127.0.0.1:8080/token", true},
      {u"http://127.200.3.4/token", true},
      {u"http://[::1]:8080/token", true},
      {u"http://LocalHost/token", true},
      {u"http://jean@127.0.0.1/token", true},
      {u"http://jetons.exemple/token", false},
      {u"http://10.0.0.1/token", false},
      {u"http://[::2]/token", false},
      {u"http://localhost.exemple/token", false},
      {u"http://127.0.0.1.exemple/token", false},
      {u"http://127.0.0.1@jetons.exemple/token", false},
      {u"", false},
      {u"jetons.exemple", false},
  };
  for (const auto& [url, attendu] : cas)
    EXPECT_EQ(UrlAccepteSecrets(url), attendu) << EnUtf8(url);
}

TEST(CorpsRequeteActualisation, ValeursEncodeesEtSecretToujoursPresent) {
  TypeConfigOAuthSmtp config;
  config.IdClient.AffecterEnClair(u"id client/é");
  config.SecretClient.AffecterEnClair(u"");
  config.JetonActualisation.AffecterEnClair(u"a+b=c&d");
  EXPECT_EQ(Texte(CorpsRequeteActualisation(config)),
            "grant_type=refresh_token&client_id=id+client%2F%C3%A9&client_secret="
            "&refresh_token=a%2Bb%3Dc%26d");
}

class LireReponseJetons : public TEnvironnementApplication {
 protected:
  static TypeConfigOAuthSmtp Config() {
    TypeConfigOAuthSmtp config;
    config.JetonAcces.AffecterEnClair(u"ancien");
    config.JetonActualisation.AffecterEnClair(u"actualisation");
    config.ExpirationJetonAcces = 7;
    return config;
  }
};

TEST_F(LireReponseJetons, DureeEntiereOuTexteBorneeEtJetonActualisationGarde) {
  const int64_t maintenant = FHorloge.Tick();
  const std::pair<std::string, int64_t> cas[] = {
      {R"("expires_in":3600)", 3600},
      {R"("expires_in":"7200")", 7200},
      {R"("expires_in":0)", 0},
      {R"("expires_in":-5)", 0},
      {R"("expires_in":1000000000000)", 2147483647},
      {R"("expires_in":18446744073709551615)", 2147483647},
      {R"("expires_in":"99999999999999999999999")", 2147483647},
  };
  for (const auto& [membre, secondes] : cas) {
    TypeConfigOAuthSmtp config = Config();
    EXPECT_TRUE(::LireReponseJetons(Octets(R"({"access_token":"nouveau",)" + membre + "}"),
                                    u"200", u"application/json; charset=utf-8", config))
        << membre;
    EXPECT_EQ(config.JetonAcces.GetMotDePasseEnClair(), u"nouveau");
    EXPECT_EQ(config.JetonActualisation.GetMotDePasseEnClair(), u"actualisation");
    EXPECT_EQ(config.ExpirationJetonAcces, maintenant + secondes * 1000) << membre;
  }
  TypeConfigOAuthSmtp config = Config();
  EXPECT_TRUE(::LireReponseJetons(
      Octets(R"({"access_token":"a","expires_in":60,"refresh_token":"r2"})"), u"200",
      u"application/json", config));
  EXPECT_EQ(config.JetonActualisation.GetMotDePasseEnClair(), u"r2");
}

TEST_F(LireReponseJetons, ReponsesInutilisables) {
  const std::string bon = R"({"access_token":"nouveau","expires_in":3600})";
  struct TCas {
    std::string Corps;
    const char16_t* Statut;
    const char16_t* Type;
    const char16_t* JetonAccesApres;  // what AConfig holds afterwards
  };
  const TCas cas[] = {
      {bon, u"400", u"application/json", u"ancien"},
      {bon, u"201", u"application/json", u"ancien"},
      {bon, u"200", u"text/html", u"ancien"},
      {bon, u"200", u"Application/json", u"ancien"},
      {"pas du json", u"200", u"application/json", u"ancien"},
      {"[1,2]", u"200", u"application/json", u"ancien"},
      {R"({"expires_in":3600})", u"200", u"application/json", u"ancien"},
      {R"({"access_token":12,"expires_in":3600})", u"200", u"application/json", u"ancien"},
      // The new access token stays, as read before the fault.
      {R"({"access_token":"n"})", u"200", u"application/json", u"n"},
      {R"({"access_token":"n","expires_in":3.5})", u"200", u"application/json", u"n"},
      {R"({"access_token":"n","expires_in":"12a"})", u"200", u"application/json", u"n"},
      {R"({"access_token":"n","expires_in":"-3"})", u"200", u"application/json", u"n"},
  };
  for (const TCas& c : cas) {
    TypeConfigOAuthSmtp config = Config();
    EXPECT_FALSE(::LireReponseJetons(Octets(c.Corps), c.Statut, c.Type, config)) << c.Corps;
    EXPECT_EQ(config.JetonAcces.GetMotDePasseEnClair(), c.JetonAccesApres) << c.Corps;
    EXPECT_EQ(config.ExpirationJetonAcces, 7) << c.Corps;
    EXPECT_EQ(config.JetonActualisation.GetMotDePasseEnClair(), u"actualisation");
  }
  TypeConfigOAuthSmtp config = Config();
  EXPECT_FALSE(::LireReponseJetons(
      Octets(R"({"access_token":"n","expires_in":60,"refresh_token":5})"), u"200",
      u"application/json", config));
  EXPECT_EQ(config.JetonActualisation.GetMotDePasseEnClair(), u"actualisation");
}

// The service against a token endpoint on loopback, with the settings in memory.
class ServiceActualisationJetons : public TEnvironnementServices {
 protected:
  ServiceActualisationJetons() {
    FStockage->SetStrategieConfigSmtp(ReferenceVers<IStrategieConfigSmtp>(FConfig.get()));
    FStockage->SetStrategieComptesExpediteur(
        ReferenceVers<IStrategieComptesExpediteur>(FComptes.get()));
    FConfig->Config = ConfigOAuthVersEssai(FPointTerm.Url(), FHorloge.Tick() - 1);
  }
  ~ServiceActualisationJetons() override { EXPECT_TRUE(AttendreServiceInactif(*FService)); }

  uint8_t Actualiser() { return FService->ActualiserJetons(*FStockage, FSessions); }
  // Lets the request end and be handled.
  void Terminer() { ASSERT_TRUE(AttendreServiceInactif(*FService)); }
  String JetonAcces() const { return FConfig->Config.ConfigOAuth.JetonAcces.GetMotDePasseEnClair(); }

  TPointTermJetonEssai FPointTerm;
  IPtr<ISessionsClientsHttp> FSessions = SessionsHttpEssai("jetons-oauth");
  IPtr<TStrategieConfigMemoire> FConfig = CreerReference<TStrategieConfigMemoire>();
  IPtr<TStrategieComptesMemoire> FComptes = CreerReference<TStrategieComptesMemoire>();
  IPtr<IStockageParametresInternet> FStockage =
      CreerReference<IStockageParametresInternet, TStockageParametresInternet>(
          uint8_t{255}, uint8_t{0}, nullptr, nullptr, FSessions,
          CreerReference<IAttente, TAttenteServicesEssai>(), nullptr, nullptr);
  IPtr<IServiceVeskActualisationJetonsOAuthSmtp> FService =
      CreerServiceActualisationJetonsOAuthSmtp();
};

TEST_F(ServiceActualisationJetons, CodesSansRequete) {
  FConfig->Config.ConfigOAuth.ExpirationJetonAcces = FHorloge.Tick() + 6 * kMinute;
  EXPECT_EQ(Actualiser(), emjJetonUtilisable);
  FComptes->Comptes.EnvoyerSurLeServeur = true;
  FConfig->Config.ConfigOAuth.ExpirationJetonAcces = 0;
  EXPECT_EQ(Actualiser(), emjEnvoiParServeur);
  FComptes->Comptes.EnvoyerSurLeServeur = false;
  FConfig->Config.ConfigOAuth.PointTermJeton.clear();
  EXPECT_EQ(Actualiser(), emjConfigIncomplete);
  FConfig->Config = ConfigOAuthVersEssai(FPointTerm.Url(), 0);
  FConfig->Config.GenreAuthentification = TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse;
  EXPECT_EQ(Actualiser(), emjSansOAuth);
  EXPECT_FALSE(FService->GetActif());
  EXPECT_TRUE(FPointTerm.Requetes().empty());
}

TEST_F(ServiceActualisationJetons, JetonProcheDeLExpirationActualiseEnFond) {
  FConfig->Config.ConfigOAuth.ExpirationJetonAcces = FHorloge.Tick() + 4 * kMinute;
  FPointTerm.AjouterJson(R"({"access_token":"nouveau","expires_in":3600,"token_type":"Bearer"})");
  EXPECT_EQ(Actualiser(), emjJetonUtilisable);
  EXPECT_TRUE(FService->GetActif());
  Terminer();
  EXPECT_EQ(JetonAcces(), u"nouveau");
  EXPECT_EQ(FConfig->Config.ConfigOAuth.JetonActualisation.GetMotDePasseEnClair(),
            u"JetonActualisationClair");
  EXPECT_EQ(FConfig->Config.ConfigOAuth.ExpirationJetonAcces, FHorloge.Tick() + 3600000);
  const std::vector<std::string> requetes = FPointTerm.Requetes();
  ASSERT_EQ(requetes.size(), 1u);
  EXPECT_TRUE(requetes[0].starts_with("POST /jeton HTTP/1.1\r\n")) << requetes[0];
  EXPECT_NE(requetes[0].find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"),
            std::string::npos);
  EXPECT_TRUE(requetes[0].ends_with(
      "\r\n\r\ngrant_type=refresh_token&client_id=ClientClair&client_secret=SecretClientClair"
      "&refresh_token=JetonActualisationClair"));
  EXPECT_EQ(Actualiser(), emjJetonUtilisable);
  EXPECT_EQ(FPointTerm.Requetes().size(), 1u);
}

TEST_F(ServiceActualisationJetons, ReponseSansJetonJamaisReessayeePourLaMemeRequete) {
  FPointTerm.Ajouter(400, "application/json", R"({"error":"invalid_grant"})");
  FPointTerm.AjouterJson(R"({"access_token":"nouveau","expires_in":"3600"})");
  EXPECT_EQ(Actualiser(), emjActualisationEnCours);
  EXPECT_EQ(Actualiser(), emjActualisationEnCours);
  Terminer();
  FHorloge.Avancer(100 * 24 * 3600000LL);
  EXPECT_EQ(Actualiser(), emjActualisationImpossible);
  EXPECT_EQ(FPointTerm.Requetes().size(), 1u);
  EXPECT_EQ(FConfig->Ecritures, 0);
  // A new refresh token is a new request.
  FConfig->Config.ConfigOAuth.JetonActualisation.AffecterEnClair(u"autre");
  EXPECT_EQ(Actualiser(), emjActualisationEnCours);
  Terminer();
  EXPECT_EQ(JetonAcces(), u"nouveau");
  EXPECT_EQ(FPointTerm.Requetes().size(), 2u);
}

TEST_F(ServiceActualisationJetons, EchecReseauReessayeApresDixMinutes) {
  FConfig->Config.ConfigOAuth.PointTermJeton =
      DepuisUtf8("http://127.0.0.1:" + std::to_string(PortLibreEssai()) + "/jeton");
  EXPECT_EQ(Actualiser(), emjActualisationEnCours);
  Terminer();
  FHorloge.Avancer(10 * kMinute - 1);
  EXPECT_EQ(Actualiser(), emjActualisationImpossible);
  FHorloge.Avancer(1);
  EXPECT_EQ(Actualiser(), emjActualisationEnCours);
  Terminer();
}

TEST_F(ServiceActualisationJetons, ReglagesModifiesPendantLaRequete) {
  FPointTerm.AjouterJson(R"({"access_token":"perime","expires_in":3600})", true);
  FPointTerm.AjouterJson(R"({"access_token":"nouveau","expires_in":3600})");
  EXPECT_EQ(Actualiser(), emjActualisationEnCours);
  FConfig->Config.ConfigOAuth.IdClient.AffecterEnClair(u"AutreClient");
  FPointTerm.Liberer();
  Terminer();
  EXPECT_EQ(JetonAcces(), u"nouveau");
  EXPECT_EQ(FConfig->Ecritures, 1);
  const std::vector<std::string> requetes = FPointTerm.Requetes();
  ASSERT_EQ(requetes.size(), 2u);
  EXPECT_NE(requetes[1].find("client_id=AutreClient&"), std::string::npos);
}

TEST_F(ServiceActualisationJetons, HttpVersUnHoteDistantRefuseSansConnexion) {
  FConfig->Config.ConfigOAuth.PointTermJeton = u"http://jetons.exemple/jeton";
  EXPECT_EQ(Actualiser(), emjActualisationImpossible);
  EXPECT_FALSE(FService->GetActif());
  FHorloge.Avancer(3600000);
  EXPECT_EQ(Actualiser(), emjActualisationImpossible);
  TypeConfigOAuthSmtp config = FConfig->Config.ConfigOAuth;
  EXPECT_FALSE(ActualiserJetonsOAuth(*FSessions, CreerReference<IAttente, TAttenteServicesEssai>(),
                                     config));
}

TEST_F(ServiceActualisationJetons, ArretePlusAucuneRequete) {
  FService->Arreter();
  EXPECT_EQ(Actualiser(), emjActualisationImpossible);
  EXPECT_TRUE(FPointTerm.Requetes().empty());
}

TEST_F(ServiceActualisationJetons, ActualisationBloquanteEnHttpsSurLaCaDEssai) {
  TServeurNginxEssai nginx(RacineTests() / "nginx-jetons",
                           RacineTests() / "etc/ssl/certs/ca-certificates.crt", 16,
                           "location = /jeton { default_type application/json; return 200 "
                           "'{\"access_token\":\"tls\",\"expires_in\":60}'; }\n");
  ASSERT_TRUE(nginx.Pret());
  TypeConfigOAuthSmtp config = FConfig->Config.ConfigOAuth;
  config.PointTermJeton = DepuisUtf8("https://localhost:" + std::to_string(nginx.Https) + "/jeton");
  EXPECT_TRUE(ActualiserJetonsOAuth(*FSessions, CreerReference<IAttente, TAttenteServicesEssai>(),
                                    config));
  EXPECT_EQ(config.JetonAcces.GetMotDePasseEnClair(), u"tls");
  EXPECT_EQ(config.ExpirationJetonAcces, FHorloge.Tick() + 60000);
  config.PointTermJeton =
      DepuisUtf8("https://localhost:" + std::to_string(nginx.HttpsNonFiable) + "/jeton");
  EXPECT_FALSE(ActualiserJetonsOAuth(*FSessions, CreerReference<IAttente, TAttenteServicesEssai>(),
                                     config));
}

}  // namespace
