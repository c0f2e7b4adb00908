/*
 * Checks the internet connection test and the mail-sending parameters test, with local doubles in
 * place of the outside world. The connection tests build sessions over the addresses of one nginx
 * server shared by the suite, then call a check that blocks while its box is open, so the steps
 * that act on the windows are registered beforehand. The mail tests publish an in-memory store as
 * an extension for the time of one test; the check finds it there, asks its scripted editor when
 * needed, and ends normally or with an abort whose text is compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CommunProduits/Affichage/Dialogues/BoitesMessages.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "console/configuration/DemandeParametresInternet.h"
#include "console/configuration/EditeurParametresEMails.h"
#include "console/configuration/FicheConfigClientsHttp.h"
#include "tests/Support/ServeursHttpEssai.h"
#include "tests/console/configuration/ConfigClientsHttpEssai.h"

namespace {

// Counts the refreshes asked by the check: one for each check that ends in success, none for a
// failure.
class TActualisableEssai final : public TImplemente<TObjetInterfacable, IActualisable> {
 public:
  KZ_CLASSE(TActualisableEssai, TObjetInterfacable)
  TActualisableEssai() : TImplemente(true) {}
  void Actualiser() override { ++Actualisations; }
  int Actualisations = 0;
};

// The check against the nginx fixture: its plain address always answers, its TLS address only
// once the test puts it in place of an address where nothing listens.
class VerificationConnexionInternet : public TConfigClientsHttpEssai {
 protected:
  // The server is started once and shared through the static pointer; resetting it at the end
  // stops it before static destruction.
  static void SetUpTestSuite() {
    FOrigine = std::make_unique<TServeurNginxEssai>(
        RacineTests() / "nginx-verification", RacineTests() / "etc/ssl/certs/ca-certificates.crt",
        1024);
  }
  static void TearDownTestSuite() { FOrigine.reset(); }

  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so no test runs against a server that
    // did not start.
    ASSERT_TRUE(FOrigine->Pret());
    // The form's opening asks for detections: none leaves this machine.
    DefinirDetecteurWpad([](uint32_t) { return String(); });
    FUrlHttp = DepuisUtf8("http://localhost:" + std::to_string(FOrigine->Http) + "/petit");
    FUrlHttps = DepuisUtf8("https://localhost:" + std::to_string(FOrigine->Https) + "/petit");
    // The port is asked for again before each test, so this address belongs to the current test
    // only.
    FUrlHttpsMorte = DepuisUtf8("https://localhost:" + std::to_string(PortLibreEssai()) + "/petit");
  }

  // gtest calls this even when SetUp stopped at its assertion, so the detector put in place never
  // outlives its test.
  void TearDown() override { DefinirDetecteurWpad(nullptr); }

  // AAction in a step once AFait holds: the check runs on the box's and the form's loops.
  void PlusQuand(std::function<bool()> AFait, std::function<void()> AAction) {
    // FermerFenetres goes along as the way out: without it, a condition that never holds would
    // leave the modal loop, and so the whole test run, waiting.
    TConfigClientsHttpEssai::PlusQuand(std::move(AFait), std::move(AAction), FermerFenetres);
  }
  // What a test that waited in vain leaves open, cancelled so that the check ends.
  static void FermerFenetres() {
    // Both windows are looked up separately because the form is opened from the box: either, both
    // or neither may exist at this point.
    if (Boite()) Boite()->ModalResult = mrCancel;
    if (auto* fiche = FicheOuverte<TFicheConfigClientsHttp>()) fiche->ModalResult = mrCancel;
  }
  // A missing form counts as not visible, so a wait can poll this before the window has been
  // created.
  static bool Visible(TCustomForm* AFiche) { return AFiche && AFiche->GetVisible(); }
  static TKzInformationProblemeInternet* Boite() {
    return FicheOuverte<TKzInformationProblemeInternet>();
  }
  // Blocks until the check has its answer, boxes included; a test expecting a window must call
  // PlusQuand first.
  bool Verifier(uint8_t AOptions) {
    return VerifierConnexionInternet(*FSessions, FAttente, AOptions, FActualisable);
  }

  static std::unique_ptr<TServeurNginxEssai> FOrigine;
  String FUrlHttp, FUrlHttps, FUrlHttpsMorte;
  IPtr<TActualisableEssai> FActualisable = CreerReference<TActualisableEssai>();
};

std::unique_ptr<TServeurNginxEssai> VerificationConnexionInternet::FOrigine;

// Two successes in a row: options 0 stay silent, options 1 add the single message, and each one
// refreshes, which makes the counter 2.
TEST_F(VerificationConnexionInternet, SuccessNeedsAnHttpsAnswerAndIsSaidWithBitZero) {
  CreerSessions({FUrlHttp, FUrlHttps});
  EXPECT_TRUE(Verifier(0));
  EXPECT_TRUE(FMessages.empty());
  EXPECT_TRUE(Verifier(1));
  EXPECT_EQ(FMessages, std::vector<std::string>{"message " + EnUtf8(TitreApplication()) +
                                                " parvient à accéder à internet."});
  EXPECT_EQ(FActualisable->Actualisations, 2);
}

// Only the plain address answers: failure, whatever the plain one says. Closed without its link,
// the box opens nothing and nothing is refreshed.
TEST_F(VerificationConnexionInternet, HttpOnlyReachableIsAFailureAndTheBoxExplains) {
  CreerSessions({FUrlHttp, FUrlHttpsMorte});
  String html;
  // Registered before the blocking call. The step captures html by reference, which holds because
  // Verifier returns before the variable goes out of scope.
  PlusQuand([] { return Visible(Boite()); },
            [&] {
              // The text is built here with names chosen by the test, not read from the box, so
              // the expectations on html below do not depend on the real application name.
              html = TexteProblemeInternet(u"Console", u"adminvevezoqov");
              Capturer(*Boite(), "verification-internet-echec", 96);
              Boite()->ModalResult = mrCancel;
            });
  EXPECT_FALSE(Verifier(1));
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(FActualisable->Actualisations, 0);
  // Bit 0 was set, yet nothing is said: that bit concerns success only, a failure being explained
  // by the box.
  EXPECT_TRUE(FMessages.empty());
  // Five items, the process named in two of them, one link.
  size_t items = 0;
  // The search text has no closing bracket, so items carrying attributes count too; restarting at
  // p + 1 keeps the same item from being found twice.
  for (size_t p = html.find(u"<li"); p != String::npos; p = html.find(u"<li", p + 1)) ++items;
  EXPECT_EQ(items, 5u);
  EXPECT_NE(html.find(u"Console ne parvient pas à accéder à internet."), String::npos);
  EXPECT_NE(html.find(u"ne bloque pas le processus adminvevezoqov."), String::npos);
  EXPECT_NE(html.find(u"<a href=\"ConfHtml\">\"Configuration > Configuration HTTP...\"</a>"),
            String::npos);
}

// The link opens the configuration with proposals; a configuration that now reaches the TLS
// address makes the retry succeed and refreshes the page. Other links are followed nowhere.
TEST_F(VerificationConnexionInternet, LinkOpensTheFormThenTheRetryDecides) {
  CreerSessions({FUrlHttp, FUrlHttpsMorte});
  bool formeOuverte = false;
  PlusQuand([] { return Visible(Boite()); },
            [&] {
              // The foreign link comes first, while the flag is still false; after the
              // configuration link the expectation could no longer tell the two apart.
              Boite()->ActiverLien(u"https://ailleurs.exemple/");
              EXPECT_FALSE(Boite()->ConfigurationDemandee);
              Boite()->ActiverLien(kLienConfigurationHttp);
              // The second wait is registered from within the first step, so it starts only once
              // the configuration link has been followed.
              PlusQuand([] { return Visible(FicheOuverte<TFicheConfigClientsHttp>()); },
                        [&] {
                          formeOuverte = true;
                          // The dead address is replaced before the form closes, because the retry
                          // comes after the closing and would otherwise meet the silent port
                          // again.
                          FSessions->RenommerUrlTest(FUrlHttpsMorte, FUrlHttps);
                          FicheOuverte<TFicheConfigClientsHttp>()->btnFermerClick(nullptr);
                        });
            });
  EXPECT_TRUE(Verifier(0));
  EXPECT_TRUE(formeOuverte);
  // The first attempt failed and the retry succeeded: only the latter refreshes, hence 1 and not
  // 2.
  EXPECT_EQ(FActualisable->Actualisations, 1);
}

// --- Mail-sending parameters

// One confirmed sender account, mail sent through the server.
TypeParametresSmtp ParametresComplets() {
  // CompteUtilise repeats the address of the only account, so the account in use is one that the
  // list holds. The tests rely on ParametresIncomplets being false for this value.
  TypeParametresSmtp parametres;
  TypeInfoExpediteurSmtp compte;
  compte.Confirmes = true;
  compte.NomEtAdresse.Nom = u"Jean";
  compte.NomEtAdresse.Adresse = u"jean@exemple.fr";
  parametres.ComptesExpediteur.InfoExpediteurs = {compte};
  parametres.ComptesExpediteur.CompteUtilise = u"jean@exemple.fr";
  parametres.ComptesExpediteur.EnvoyerSurLeServeur = true;
  return parametres;
}

// An editor that answers from the test and records its options.
class TEditeurEssai final : public TImplemente<TObjetInterfacable, IEditeurParametresEMails> {
 public:
  KZ_CLASSE(TEditeurEssai, TObjetInterfacable)
  TEditeurEssai() : TImplemente(true) {}
  bool EditerParametres(TypeParametresSmtp& AParametres,
                        const IPtr<IGestionnaireMethodeEnvoiEMail>&, uint8_t AOptions,
                        const IPtr<IInterface>&) override {
    ++Appels;
    Options = AOptions;
    // The caller's parameters change only on validation. They reach the store only if the caller
    // writes them back, which the store's Ecritures shows.
    if (Valider) AParametres = ParametresComplets();
    return Valider;
  }
  bool EditionPossible() override { return true; }
  bool Valider = false;
  int Appels = 0;
  uint8_t Options = 0;
};

// A store holding SMTP parameters, a token state and options; the rest is unused here.
class TStockageEssai final : public TImplemente<TObjetInterfacable, IStockageParametresInternet> {
 public:
  KZ_CLASSE(TStockageEssai, TObjetInterfacable)
  TStockageEssai() : TImplemente(true) {}
  // Verifier catches EAbort alone, so a call arriving here fails the test instead of passing for
  // an abort.
  TypeParametresEmail GetParametresEmail() override { throw Exception(u"inutilisé"); }
  TypeParametresSmtp GetParametresSmtp() override { return Parametres; }
  // Counts the writes made through the interface; tests that assign Parametres directly leave the
  // counter alone.
  void SetParametresSmtp(const TypeParametresSmtp& A) override {
    Parametres = A;
    ++Ecritures;
  }
  TypeInfoExpediteurSmtp GetInfoExpediteur() override { return {}; }
  TypeComptesExpediteur GetComptesExpediteur() override { return {}; }
  void EnregistrerComptesExpediteur(const TypeComptesExpediteur&) override {}
  TypeConfigSmtp GetConfigSmtp() override { return {}; }
  void SetConfigSmtp(const TypeConfigSmtp&) override {}
  int32_t GetNumeroVersionConfigSmtp() override { return 0; }
  uint8_t GetEtatMajJetons() override { return EtatJetons; }
  void SetStrategieComptesExpediteur(const IPtr<IStrategieComptesExpediteur>&) override {}
  void SetStrategieConfigSmtp(const IPtr<IStrategieConfigSmtp>&) override {}
  uint8_t GetOptions() override { return Options; }
  void SetCrochetModificationComptes(const IPtr<ICrochetModificationComptes>&) override {}
  IPtr<IGestionnaireMethodeEnvoiEMail> GetGestionnaireMethodeEnvoiEMail() override { return {}; }
  void SetGestionnaireMethodeEnvoiEMail(const IPtr<IGestionnaireMethodeEnvoiEMail>&) override {}
  IPtr<IInterface> GetEditeurParametresEmails() override {
    return ReferenceVers<IEditeurParametresEMails>(Editeur.get());
  }
  void SetEditeurParametresEmails(const IPtr<IInterface>&) override {}
  IPtr<IInterface> GetObjetAnnexe() override { return {}; }
  void SetObjetAnnexe(const IPtr<IInterface>&) override {}
  // Gives the same state as GetEtatMajJetons, so a refresh never changes anything: a test that
  // sets a failed state keeps it through the whole check.
  uint8_t MettreAJourJetonsOAuth(bool) override { return EtatJetons; }

  TypeParametresSmtp Parametres;
  uint8_t EtatJetons = emjJetonUtilisable;
  uint8_t Options = 0;
  int Ecritures = 0;
  IPtr<TEditeurEssai> Editeur = CreerReference<TEditeurEssai>();
};

class DemandeParametresInternet : public TConfigClientsHttpEssai {
 protected:
  // FStockage has its initializer and so exists before this body runs. gtest builds one fixture
  // per test, which gives each test a fresh store; the destructor withdraws the extension before
  // the next one is published.
  DemandeParametresInternet() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IStockageParametresInternet::IID, IPtr<IStockageParametresInternet>(FStockage));
  }
  ~DemandeParametresInternet() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IStockageParametresInternet::IID);
  }
  // The message of the abort raised, "" when none.
  std::string Verifier() {
    try {
      VerifierParametresEnvoiEMail();
    } catch (const EAbort& e) {
      return EnUtf8(e.Message());
    }
    return {};
  }
  IPtr<TStockageEssai> FStockage = CreerReference<TStockageEssai>();
};

TEST_F(DemandeParametresInternet, MissingParametersAskTheEditorAndACancelAbortsSilently) {
  // Default parameters must count as incomplete, otherwise the editor would have no reason to be
  // called below.
  ASSERT_TRUE(FStockage->Parametres.ParametresIncomplets());
  EXPECT_EQ(Verifier(), "Les paramètres d'envoi des e-mails sont incomplets.");
  EXPECT_EQ(FStockage->Editeur->Appels, 1);
  EXPECT_EQ(FStockage->Ecritures, 0);
  EXPECT_TRUE(FMessages.empty());

  // Validated: written back, no abort, options from the store's bit 1.
  FStockage->Editeur->Valider = true;
  // 2 is bit 1 alone; the editor is expected to receive 1, so the store's value is not passed on
  // as it stands.
  FStockage->Options = 2;
  EXPECT_EQ(Verifier(), "");
  EXPECT_EQ(FStockage->Ecritures, 1);
  EXPECT_EQ(FStockage->Editeur->Options, 1);
  EXPECT_FALSE(FStockage->Parametres.ParametresIncomplets());
  // Complete now, tokens usable: no editor.
  EXPECT_EQ(Verifier(), "");
  // One call for the cancel and one for the validation; the third check adds none.
  EXPECT_EQ(FStockage->Editeur->Appels, 2);
}

TEST_F(DemandeParametresInternet, FailedTokenRefreshIsToldThenAsked) {
  // With complete parameters, the token state set below is the only reason left to call the
  // editor.
  FStockage->Parametres = ParametresComplets();
  ASSERT_FALSE(FStockage->Parametres.ParametresIncomplets());
  FStockage->EtatJetons = emjActualisationImpossible;
  EXPECT_EQ(Verifier(), "L'actualisation des jetons OAuth pour l'envoi des e-mails a échoué.");
  EXPECT_EQ(FMessages, std::vector<std::string>{
                           "message L'actualisation des jetons OAuth pour l'envoi des e-mails a "
                           "échoué."});
  // The editor's default answer is a cancel, so the failure is told once, the editor asked once,
  // and the abort carries the text already shown.
  EXPECT_EQ(FStockage->Editeur->Appels, 1);
  // The store's options are 0 here, so the 2 recorded by the editor does not come from them.
  EXPECT_TRUE(TDemandeParametresInternet::EditerParametres(*FStockage, true, nullptr) == false);
  EXPECT_EQ(FStockage->Editeur->Options, 2);
  // The exception is built without being thrown: only its default text is under test.
  EXPECT_EQ(EnUtf8(EAbortCreationCompteImpossible().Message()),
            "Aucun compte expediteur d'e-mail ne vous est affecté\r\nLa création de compte n'est "
            "pas permise en consultation veuillez contacter votre administrateur");
}

}  // namespace
