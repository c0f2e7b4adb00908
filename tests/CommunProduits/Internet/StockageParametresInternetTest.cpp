/*
 * Exercises the SMTP settings store: version counting, the option that bars sending through the
 * server, the checks made before a send method is built, and the refresh of OAuth tokens. In the
 * first fixture the store works on memory strategies, a loopback token endpoint and a scripted
 * wait. A test therefore sets FConfig or FComptes directly, calls the store, then looks at the
 * same objects to see what was written. The second fixture uses the store's own default
 * strategies, and two successive stores must agree through what lies on disk.
 */
#include "CommunProduits/Internet/StockageParametresInternet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "tests/CommunProduits/Internet/ClientSmtpEssai.h"
#include "tests/CommunProduits/Internet/JetonsOAuthEssai.h"
#include "tests/Support/ServicesScriptes.h"

namespace {

// Records the parameters it is asked to build for; builds nothing.
class TGestionnaireEssai final
    : public TImplemente<TObjetInterfacable, IGestionnaireMethodeEnvoiEMail> {
 public:
  TGestionnaireEssai() : TImplemente(true) {}
  IPtr<IMethodeEnvoiEMail> ConstruireMethodeEnvoi(const TypeParametresSmtp& AParametres) override {
    Parametres = AParametres;
    return nullptr;
  }
  IPtr<IConvertisseurEMail> ConstruireConvertisseur(const TypeParametresSmtp&) override {
    return nullptr;
  }
  IPtr<IProtectionEnvoi> ConstruireProtection(const TypeParametresSmtp&) override {
    return nullptr;
  }
  void AjouterConstructeur(IConstructeurMethodeEnvoiEMail*) override {}
  // Empty until the first build request, which lets a test tell "never asked" from "asked with
  // default settings".
  std::optional<TypeParametresSmtp> Parametres;
};

// Notes the account in use at each notification, so a test checks the number of calls as well as
// their content.
class TCrochetEssai final : public TImplemente<TObjetInterfacable, ICrochetModificationComptes> {
 public:
  TCrochetEssai() : TImplemente(true) {}
  void ComptesModifies(const TypeComptesExpediteur& AComptes) override {
    Comptes.push_back(AComptes.CompteUtilise);
  }
  std::vector<String> Comptes;
};

TypeComptesExpediteur ComptesEssai(bool AEnvoyerSurLeServeur) {
  TypeInfoExpediteurSmtp info;
  info.NomEtAdresse = {u"Vie scolaire", u"vs@lycee.fr"};
  info.Confirmes = true;
  TypeComptesExpediteur comptes;
  comptes.AjouterInfoExpediteur(info);
  comptes.EnvoyerSurLeServeur = AEnvoyerSurLeServeur;
  return comptes;
}

// A store on settings kept in memory, its token endpoint on loopback.
class StockageParametresInternet : public TEnvironnementServices {
 protected:
  // Kind 255 is neither the file kind nor the registry kind, so the store has no strategies of its
  // own and works only with the two set below.
  IPtr<IStockageParametresInternet> Creer(uint8_t AOptions) {
    auto stockage = CreerReference<IStockageParametresInternet, TStockageParametresInternet>(
        uint8_t{255}, AOptions, nullptr, nullptr, SessionsHttpEssai("stockage-parametres"),
        FAttente, nullptr, nullptr);
    // The store gets a reference to the very object the fixture holds. That is how a test can
    // change the stored settings behind the store's back and see its writes.
    stockage->SetStrategieConfigSmtp(ReferenceVers<IStrategieConfigSmtp>(FConfig.get()));
    stockage->SetStrategieComptesExpediteur(
        ReferenceVers<IStrategieComptesExpediteur>(FComptes.get()));
    return stockage;
  }

  TPointTermJetonEssai FPointTerm;
  IPtr<TStrategieConfigMemoire> FConfig = CreerReference<TStrategieConfigMemoire>();
  IPtr<TStrategieComptesMemoire> FComptes = CreerReference<TStrategieComptesMemoire>();
  IPtr<TAttenteServicesEssai> FAttente = CreerReference<TAttenteServicesEssai>();
  // Must stay the last member: Creer(0) uses FConfig, FComptes and FAttente, which are initialised
  // in declaration order. Destruction runs in reverse, so the store goes first, while the endpoint
  // and the wait it may still need exist.
  IPtr<IStockageParametresInternet> FStockage = Creer(0);
};

// The counter is 0 before any read, 1 after the first configuration seen however often it is read,
// and 2 once a different one is written.
TEST_F(StockageParametresInternet, CompteurUneFoisParConfigurationDistincte) {
  FConfig->Config = ConfigSmtpOAuthEssai(0);
  EXPECT_EQ(FStockage->GetNumeroVersionConfigSmtp(), 0);
  FStockage->GetConfigSmtp();
  FStockage->GetConfigSmtp();
  EXPECT_EQ(FStockage->GetNumeroVersionConfigSmtp(), 1);
  TypeConfigSmtp config = ConfigSmtpOAuthEssai(0);
  // A change of Confirmes alone does not make a distinct configuration: the counter stays at 1,
  // although the strategy still receives the write.
  config.Confirmes = false;
  FStockage->SetConfigSmtp(config);
  EXPECT_EQ(FStockage->GetNumeroVersionConfigSmtp(), 1);
  EXPECT_FALSE(FConfig->Config.Confirmes);
  config.NomServeur = u"autre.lycee.fr";
  FStockage->SetConfigSmtp(config);
  // Reading back what was just written must not count it a second time, hence 2 and not 3.
  FStockage->GetParametresSmtp();
  EXPECT_EQ(FStockage->GetNumeroVersionConfigSmtp(), 2);
}

TEST_F(StockageParametresInternet, OptionJamaisParServeur) {
  FComptes->Comptes = ComptesEssai(true);
  EXPECT_TRUE(FStockage->GetComptesExpediteur().EnvoyerSurLeServeur);
  // Both stores share FComptes, which still holds true. The different answers can thus come only
  // from the option, applied by the store when it reads.
  const auto stockage = Creer(kOptionJamaisParServeur);
  EXPECT_EQ(stockage->GetOptions(), kOptionJamaisParServeur);
  EXPECT_FALSE(stockage->GetComptesExpediteur().EnvoyerSurLeServeur);
  EXPECT_FALSE(stockage->GetParametresSmtp().ComptesExpediteur.EnvoyerSurLeServeur);
  EXPECT_EQ(stockage->GetInfoExpediteur().NomEtAdresse.Adresse, u"vs@lycee.fr");
}

// Goes through the refusals in turn, incomplete settings and then expired tokens, before the case
// where the manager is asked to build.
TEST_F(StockageParametresInternet, ParametresEmail) {
  const auto gestionnaire = CreerReference<TGestionnaireEssai>();
  FStockage->SetGestionnaireMethodeEnvoiEMail(
      ReferenceVers<IGestionnaireMethodeEnvoiEMail>(gestionnaire.get()));
  // The accounts are complete here; it is the SMTP configuration, left at its defaults, that makes
  // the settings incomplete.
  FComptes->Comptes = ComptesEssai(false);
  try {
    FStockage->GetParametresEmail();
    ADD_FAILURE();
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), u"Les paramètres d'envoi des e-mails sont incomplets.");
  }
  // Complete settings now, but the access token expired one tick ago.
  FConfig->Config = ConfigSmtpOAuthEssai(FHorloge.Tick() - 1);
  try {
    FStockage->GetParametresEmail();
    // The handler for EAbort stands before the one for Exception, so that an abort fails the test
    // instead of passing for the ordinary error expected here.
    ADD_FAILURE();
  } catch (const EAbort&) {
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              u"Les jetons OAuth pour l'envoi des e-mails doivent d'abord être actualisés.");
  }
  // Both refusals must come before the manager is called.
  EXPECT_FALSE(gestionnaire->Parametres.has_value());
  // Only the expiry changes, from one tick in the past to 1000 ticks ahead, and that is enough for
  // the same call to succeed.
  FConfig->Config.ConfigOAuth.ExpirationJetonAcces = FHorloge.Tick() + 1000;
  FStockage->GetParametresEmail();
  ASSERT_TRUE(gestionnaire->Parametres.has_value());
  EXPECT_EQ(gestionnaire->Parametres->ConfigSmtp.NomServeur, u"smtp.lycee.fr");
  EXPECT_EQ(gestionnaire->Parametres->ComptesExpediteur.CompteUtilise, u"vs@lycee.fr");
  // Mail through the server needs no SMTP settings, nor fresh tokens.
  FComptes->Comptes = ComptesEssai(true);
  // Back to the default configuration that made the first call abort; the accounts'
  // EnvoyerSurLeServeur is what makes the difference.
  FConfig->Config = {};
  EXPECT_NO_THROW(FStockage->GetParametresEmail());
}

TEST_F(StockageParametresInternet, CrochetEtStrategiesAbsentes) {
  const auto crochet = CreerReference<TCrochetEssai>();
  FStockage->SetCrochetModificationComptes(ReferenceVers<ICrochetModificationComptes>(crochet.get()));
  // Writes both parts through their strategies without calling the hook; only
  // EnregistrerComptesExpediteur notifies it.
  FStockage->SetParametresSmtp({ComptesEssai(false), ConfigSmtpOAuthEssai(0)});
  EXPECT_TRUE(crochet->Comptes.empty());
  FStockage->EnregistrerComptesExpediteur(ComptesEssai(false));
  EXPECT_EQ(crochet->Comptes, std::vector<String>{u"vs@lycee.fr"});
  EXPECT_EQ(FComptes->Comptes.CompteUtilise, u"vs@lycee.fr");
  // The single write comes from SetParametresSmtp: saving the accounts must leave the SMTP
  // configuration alone.
  EXPECT_EQ(FConfig->Ecritures, 1);
  // A kind without default strategies.
  FStockage->SetStrategieConfigSmtp(nullptr);
  EXPECT_THROW(FStockage->GetConfigSmtp(), Exception);
}

TEST_F(StockageParametresInternet, MiseAJourDesJetonsSansPuisAvecAttente) {
  FComptes->Comptes = ComptesEssai(false);
  FConfig->Config = ConfigOAuthVersEssai(FPointTerm.Url(), FHorloge.Tick() - 1);
  // The last argument holds the answer back until Liberer, which keeps the refresh under way for
  // as long as the test needs.
  FPointTerm.AjouterJson(R"({"access_token":"nouveau","expires_in":3600})", true);
  // An idle handler that logs each run to FJournal, used below to show that idle work goes on
  // during the wait.
  AjouterScripte(FJournal, "inactif", dsiIdle);
  EXPECT_EQ(FStockage->MettreAJourJetonsOAuth(false), emjActualisationEnCours);
  // A second call joins the refresh already running; the count of one request at the end confirms
  // it.
  EXPECT_EQ(FStockage->MettreAJourJetonsOAuth(false), emjActualisationEnCours);
  EXPECT_EQ(FStockage->GetEtatMajJetons(), emjActualisationEnCours);
  int tours = 0;
  FAttente->SurTour = [&] {
    // Frees the answer on turn 20 exactly. The wait then lasts at least 20 turns, which is why 20
    // journal entries or more are expected, yet it counts as one wait.
    if (++tours == 20) FPointTerm.Liberer();
  };
  EXPECT_EQ(FStockage->MettreAJourJetonsOAuth(true), emjJetonUtilisable);
  EXPECT_EQ(FAttente->Attentes, 1);
  EXPECT_GE(FJournal.size(), 20u);
  EXPECT_EQ(FConfig->Config.ConfigOAuth.JetonAcces.GetMotDePasseEnClair(), u"nouveau");
  EXPECT_EQ(FPointTerm.Requetes().size(), 1u);
  // The refresh must also have stored a new expiry, since an expired token would make this call
  // throw.
  EXPECT_NO_THROW(FStockage->GetParametresEmail());
}

TEST_F(StockageParametresInternet, ArretDeLApplicationPendantLAttente) {
  FComptes->Comptes = ComptesEssai(false);
  FConfig->Config = ConfigOAuthVersEssai(FPointTerm.Url(), FHorloge.Tick() - 1);
  FPointTerm.AjouterJson(R"({"access_token":"nouveau","expires_in":3600})", true);
  // The stop is signalled before the wait begins, while the answer is released from the first turn
  // on.
  FAttente->Arret = true;
  FAttente->SurTour = [&] { FPointTerm.Liberer(); };
  // The answer under way is still handled; no further refresh starts.
  EXPECT_EQ(FStockage->MettreAJourJetonsOAuth(true), emjJetonUtilisable);
  // Expired again and with another refresh token, the configuration calls for a new request. With
  // the stop signalled the store must give up instead, and the endpoint still counts one request.
  FConfig->Config.ConfigOAuth.ExpirationJetonAcces = FHorloge.Tick() - 1;
  FConfig->Config.ConfigOAuth.JetonActualisation.AffecterEnClair(u"autre");
  EXPECT_EQ(FStockage->MettreAJourJetonsOAuth(true), emjActualisationImpossible);
  EXPECT_EQ(FPointTerm.Requetes().size(), 1u);
}

TEST_F(StockageParametresInternet, DestructionPendantUneActualisationAttendSaFin) {
  FComptes->Comptes = ComptesEssai(false);
  FConfig->Config = ConfigOAuthVersEssai(FPointTerm.Url(), FHorloge.Tick() - 1);
  FPointTerm.AjouterJson(R"({"access_token":"nouveau","expires_in":3600})", true);
  // Does not wait, so the refresh is still pending when the store is released below.
  EXPECT_EQ(FStockage->MettreAJourJetonsOAuth(false), emjActualisationEnCours);
  FAttente->SurTour = [&] { FPointTerm.Liberer(); };
  // Drops the fixture's reference, and the destructor is expected to run here. It has to wait once
  // for the held answer and write the new token before it returns.
  FStockage = nullptr;
  EXPECT_EQ(FAttente->Attentes, 1);
  EXPECT_EQ(FConfig->Config.ConfigOAuth.JetonAcces.GetMotDePasseEnClair(), u"nouveau");
  // Nothing is left to run.
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FPointTerm.Requetes().size(), 1u);
}

// The refreshed token is the one an SMTP server checks.
TEST_F(StockageParametresInternet, JetonActualiseAccepteEnXOAuth2) {
  // The server is given the same token that the endpoint hands out below, and not the one first
  // held in the configuration.
  TServeurSmtpEssai serveur(Json("aiosmtpd", ",\"jeton\":\"jeton-frais\""));
  ASSERT_NE(serveur.Port(), 0);
  FComptes->Comptes = ComptesEssai(false);
  FConfig->Config = Config(serveur.Port());
  // Config aims at the local server; these lines switch it to OAuth and give it an expired token,
  // so that a refresh is needed.
  FConfig->Config.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
  FConfig->Config.ConfigOAuth.PointTermJeton = FPointTerm.Url();
  FConfig->Config.ConfigOAuth.ExpirationJetonAcces = FHorloge.Tick() - 1;
  FPointTerm.AjouterJson(R"({"access_token":"jeton-frais","expires_in":3600})");
  // Has to finish before the client is built, because the client receives the configuration as it
  // stands at that moment. The answer is not held this time, so no Liberer is needed.
  ASSERT_EQ(FStockage->MettreAJourJetonsOAuth(true), emjJetonUtilisable);
  const auto callback =
      CreerReference<TCallBackSmtpEssai>(TypeCourriersSmtp{::Courrier(u"m1", u"paul@lycee.test")});
  // The fixture's clock is manual: idle waits move it, so the wait for the server's close
  // after QUIT ends.
  TTransportClientSmtp transport{[this] { return std::make_unique<TPortHorlogeEssai>(FHorloge); },
                                 {}};
  TClientSmtp client(FStockage->GetConfigSmtp(), callback, false, transport);
  client.EnvoyerTout();
  EXPECT_EQ(callback->Succes, std::vector<std::string>{"m1"}) << callback->ToutesTraces();
  // Exactly one authentication event, and a successful one: a first refusal followed by a retry
  // would fail here.
  EXPECT_EQ(Filtrer(serveur.Evenements(), "AUTH "), std::vector<std::string>{"XOAUTH2 OK"});
}

// Answers false to direct the file strategies to the common file, the one Fichier names, and not
// to the application's.
class TSelecteurFichierCommun final
    : public TImplemente<TObjetInterfacable, ISelecteurFichierSmtp> {
 public:
  TSelecteurFichierCommun() : TImplemente(true) {}
  bool UtiliserFichierApplication() override { return false; }
};

// Gives an empty string when the file cannot be opened, so callers must check for that before they
// conclude anything from a search.
std::string Contenu(const std::filesystem::path& AFichier) {
  std::ifstream fichier(AFichier, std::ios::binary);
  return {std::istreambuf_iterator<char>(fichier), {}};
}

// The default strategies of both kinds, under the test root.
class StockageParametresInternetGenres : public TEnvironnementServices,
                                         public testing::WithParamInterface<uint8_t> {
 protected:
  // Both possible stores are removed, whatever the kind under test, so nothing left by an earlier
  // run can be read back. Removing a file that does not exist is no error.
  StockageParametresInternetGenres() {
    std::filesystem::remove(Fichier());
    std::filesystem::remove(EnUtf8(TMagasinCles::CheminRuche(TypeRucheCles::HKCU)));
  }

  // Each call builds a new store with its own list, folders and wait. What a second store finds
  // must therefore have come from disk.
  IPtr<IStockageParametresInternet> Creer() {
    const auto information =
        CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
            TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo, false,
            TypePaysDistribution::FRANCE, uint8_t{0});
    return CreerReference<IStockageParametresInternet, TStockageParametresInternet>(
        GetParam(), uint8_t{4}, information,
        CreerReference<IDossierSpecial, TDossierSpecial>(information),
        SessionsHttpEssai("stockage-genres"), CreerReference<IAttente, TAttenteServicesEssai>(),
        CreerReference<IListePersistanceParametresApplicatif,
                       TListePersistanceParametresApplicatif>(),
        CreerReference<ISelecteurFichierSmtp, TSelecteurFichierCommun>());
  }
  static std::filesystem::path Fichier() {
    return RacineTests() / "var/lib/vevezoqov/Morvane/Commun/Config.xcfg";
  }
  // The raw content of the place the current kind writes to: the common file, or the hive that
  // stands for the registry.
  std::string Stocke() const {
    return Contenu(GetParam() == kStockageParametresFichier
                       ? Fichier()
                       : std::filesystem::path(
                             EnUtf8(TMagasinCles::CheminRuche(TypeRucheCles::HKCU))));
  }
};

TEST_P(StockageParametresInternetGenres, RelusParUnAutreStockageSansSecretEnClair) {
  const TypeConfigSmtp config = ConfigSmtpOAuthEssai(FHorloge.Tick() + 3600000);
  // The writing store is a temporary, released at the end of this statement, before the second one
  // is created.
  Creer()->SetParametresSmtp({ComptesEssai(false), config});
  const auto stockage = Creer();
  // A memory strategy hides the stored settings, so the empty server name shows that the change of
  // strategy takes effect at once. Null then brings back the default of the kind, where a kind
  // without defaults throws.
  stockage->SetStrategieConfigSmtp(CreerReference<IStrategieConfigSmtp, TStrategieConfigMemoire>());
  EXPECT_TRUE(stockage->GetConfigSmtp().NomServeur.empty());
  stockage->SetStrategieConfigSmtp(nullptr);
  const TypeParametresSmtp relus = stockage->GetParametresSmtp();
  EXPECT_TRUE(relus.ConfigSmtp.Equals(config));
  EXPECT_EQ(relus.ComptesExpediteur.CompteUtilise, u"vs@lycee.fr");
  const std::string stocke = Stocke();
  // Without this check the loop below would pass on an empty or absent file, as no secret can be
  // found in it.
  EXPECT_FALSE(stocke.empty());
  for (const char* secret : kSecretsEnClairEssai)
    EXPECT_EQ(stocke.find(secret), std::string::npos) << secret;
}

// Runs the same round trip once for the file and once for the registry.
INSTANTIATE_TEST_SUITE_P(, StockageParametresInternetGenres,
                         testing::Values(kStockageParametresFichier, kStockageParametresRegistre));

}  // namespace
