#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "console/configuration/ChoixConfigClientsHttp.h"
#include "console/configuration/FicheConfigClientsHttp.h"
#include "tests/Support/Affichage/Console/SaisieLoginMotDePasseEssai.h"
#include "tests/Support/ServeurScripteHttp.h"
#include "tests/Support/ServeursHttpEssai.h"
#include "tests/console/configuration/ConfigClientsHttpEssai.h"

namespace {

constexpr char kUtilisateurProxy[] = "visiteur";
constexpr char kMotDePasseProxy[] = "Mdp-Proxy-7391";

std::string LireTout(const std::filesystem::path& AChemin) {
  std::ifstream fichier(AChemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(fichier), {}};
}

// The form's test against real peers: tinyproxy asking Basic authentication as the program's
// proxy for both schemes, the nginx fixture plain and TLS as the test addresses.
class ConfigClientsHttpPairsReels : public TConfigClientsHttpEssai {
 protected:
  static void SetUpTestSuite() {
    FOrigine = std::make_unique<TServeurNginxEssai>(
        RacineTests() / "nginx-config-http", RacineTests() / "etc/ssl/certs/ca-certificates.crt",
        1024);
  }
  static void TearDownTestSuite() { FOrigine.reset(); }

  void SetUp() override {
    ASSERT_TRUE(FOrigine->Pret());
    static int numero = 0;
    FDossierProxy = RacineTests() / ("tinyproxy-config-http-" + std::to_string(++numero));
    std::filesystem::create_directories(FDossierProxy);
    FProxy = std::make_unique<TProxyEssai>(FDossierProxy, kUtilisateurProxy, kMotDePasseProxy);
    ASSERT_TRUE(FProxy->Pret());
    FUrlHttp = DepuisUtf8("http://localhost:" + std::to_string(FOrigine->Http) + "/petit");
    FUrlHttps = DepuisUtf8("https://localhost:" + std::to_string(FOrigine->Https) + "/petit");
    CreerSessions({FUrlHttp, FUrlHttps});
    const String proxy = DepuisUtf8("127.0.0.1:" + std::to_string(FProxy->Port));
    FSessions->SetGenreConfigProxy(gcpConfigVesk);
    FSessions->SetProxyHttpVesk(proxy);
    FSessions->SetProxyHttpsVesk(proxy);
  }
  void TearDown() override { FProxy.reset(); }

  // AAction in a step once AFait holds: the tests run on the form's wait, and the next form opens
  // only after them.
  void PlusQuand(std::function<bool()> AFait, std::function<void()> AAction) {
    TConfigClientsHttpEssai::PlusQuand(std::move(AFait), std::move(AAction), FermerDialogues);
  }
  static bool ResultatsOuverts() {
    auto* fiche = FicheOuverte<TKzSelecAvecMeilleureConfiguration>();
    return fiche && fiche->GetVisible();
  }
  // What a test that waited in vain leaves open, cancelled so that the form's test ends.
  static void FermerDialogues() {
    if (TDlgVerificationMDP* dialogue = BoiteSaisieLoginOuverte()) dialogue->ModalResult = mrCancel;
    if (ResultatsOuverts())
      FicheOuverte<TKzSelecAvecMeilleureConfiguration>()->ModalResult = mrCancel;
  }

  std::string JournalProxy() const { return LireTout(FDossierProxy / "tinyproxy.log"); }

  // The results form open now, read: one line per address, "<address> <state picture>", and
  // whether it offers the search of a better configuration; then closed.
  struct TResultatsLus {
    String Titre;
    std::vector<std::string> Lignes;
    bool BoutonMeilleure = false;
    bool Lu = false;
  };
  void LireEtFermerResultats(TResultatsLus& ALus, const std::string& ACapture) {
    auto* fiche = FicheOuverte<TKzSelecAvecMeilleureConfiguration>();
    ASSERT_NE(fiche, nullptr);
    ALus.Lu = true;
    ALus.Titre = fiche->GetCaption();
    TListeSelec* liste = fiche->GetListeSelection();
    auto* contenu = static_cast<TContenuSelecResultat*>(liste->GetContenu());
    for (int32_t i = 0; i < liste->GetNombreLignes(); ++i) {
      TypeOptionsAffichageImageCellule options{};
      const bool image = contenu->GetImageCellule(liste, 1, i, options) != nullptr;
      (void)image;
      ALus.Lignes.push_back(EnUtf8(contenu->GetTexteCellule(liste, 0, i)) + " " +
                            EnUtf8(contenu->GetTexteCellule(liste, 1, i)));
    }
    ALus.BoutonMeilleure =
        fiche->BoutonCustom && fiche->BoutonCustom->GetVisible() &&
        fiche->BoutonCustom->GetCaption() == u"Chercher une meilleure configuration";
    if (!ACapture.empty()) Capturer(*fiche, ACapture, 96);
    fiche->Fermer(mrCancel);
  }

  static std::unique_ptr<TServeurNginxEssai> FOrigine;
  std::filesystem::path FDossierProxy;
  std::unique_ptr<TProxyEssai> FProxy;
  String FUrlHttp;
  String FUrlHttps;
};

std::unique_ptr<TServeurNginxEssai> ConfigClientsHttpPairsReels::FOrigine;

// "Tester la configuration": tinyproxy answers 407, the prompt names it, the typed credentials
// pass, both addresses succeed through it, and the password is nowhere but in the obfuscated store.
TEST_F(ConfigClientsHttpPairsReels, TestAsksTheProxyLoginThenSucceedsThroughIt) {
  auto* fiche = CreerComposant<TFicheConfigClientsHttp>(
      Application(), ReferenceVers<IConfigClientsHttp>(FSessions.get()), FAttente, false);
  fiche->Show();
  TypeSaisieLoginOfferte offerte;
  TResultatsLus lus;
  bool saisi = false;
  // The login dialog once ready, grabbed and answered, then the results once they show.
  PlusQuand([] { return BoiteSaisieLoginPrete() != nullptr; },
            [&] {
              Capturer(*BoiteSaisieLoginPrete(), "config-http-authentification-proxy", 96);
              saisi = RepondreSaisieLogin(kUtilisateurProxy, kMotDePasseProxy, true, &offerte);
              PlusQuand(ResultatsOuverts,
                        [&] { LireEtFermerResultats(lus, "config-http-resultats"); });
            });
  fiche->btnTesterClick(nullptr);

  ASSERT_TRUE(saisi);
  EXPECT_EQ(offerte.Titre, u"Demande d'authentification");
  EXPECT_EQ(offerte.Message, u"Veuillez vous authentifier auprès du serveur proxy 127.0.0.1:" +
                                 DepuisUtf8(std::to_string(FProxy->Port)));
  ASSERT_TRUE(lus.Lu);
  EXPECT_EQ(lus.Titre, u"Test de la configuration courante");
  const std::string succes = EnUtf8(LibellesEtatsTestConfigClientsHttp()[etcSucces]);
  EXPECT_EQ(lus.Lignes, (std::vector<std::string>{EnUtf8(FUrlHttp) + " " + succes,
                                                  EnUtf8(FUrlHttps) + " " + succes}));
  EXPECT_FALSE(lus.BoutonMeilleure);
  EXPECT_EQ(std::u16string(TContenuSelecResultat::NomImageEtat(etcSucces)), u"CocheVerte");
  const std::string journal = JournalProxy();
  EXPECT_NE(journal.find("localhost:" + std::to_string(FOrigine->Http)), std::string::npos);
  EXPECT_NE(journal.find("localhost:" + std::to_string(FOrigine->Https)), std::string::npos);
  // The credentials are stored for the proxy; the form shows its address once the idle check
  // of EditerConfig has refreshed the copy.
  FSessions->VerifierChangementConfig(false);
  EXPECT_EQ(fiche->GetTabProxiesAvecInfoAuth(),
            std::vector<String>{DepuisUtf8("127.0.0.1:" + std::to_string(FProxy->Port))});

  // Nothing of the typed password in the messages, the settings file or any trace under the root.
  for (const std::string& m : FMessages) EXPECT_EQ(m.find(kMotDePasseProxy), std::string::npos);
  Detruire(fiche);
  FSessions.Vider();  // the watcher writes its file at its stop
  for (const auto& entree : std::filesystem::recursive_directory_iterator(RacineTests())) {
    if (!entree.is_regular_file() || entree.path().string().find("tinyproxy") != std::string::npos)
      continue;
    EXPECT_EQ(LireTout(entree.path()).find(kMotDePasseProxy), std::string::npos) << entree.path();
  }
}

// Cancelling the prompt leaves the requests unauthenticated: the results offer the search of a
// better configuration.
TEST_F(ConfigClientsHttpPairsReels, CancelledLoginGivesAuthenticationNeededAndTheSearchButton) {
  auto* fiche = CreerComposant<TFicheConfigClientsHttp>(
      Application(), ReferenceVers<IConfigClientsHttp>(FSessions.get()), FAttente, false);
  fiche->Show();
  TResultatsLus lus;
  PlusQuand([] { return BoiteSaisieLoginPrete() != nullptr; },
            [&] {
              RepondreSaisieLogin("", "", false);
              PlusQuand(ResultatsOuverts, [&] { LireEtFermerResultats(lus, ""); });
            });
  fiche->btnTesterClick(nullptr);
  ASSERT_TRUE(lus.Lu);
  const std::string auth = EnUtf8(LibellesEtatsTestConfigClientsHttp()[etcAuthProxyNecessaire]);
  EXPECT_EQ(lus.Lignes, (std::vector<std::string>{EnUtf8(FUrlHttp) + " " + auth,
                                                  EnUtf8(FUrlHttps) + " " + auth}));
  EXPECT_TRUE(lus.BoutonMeilleure);
  EXPECT_TRUE(FSessions->GetTabProxiesAvecInfoAuth().empty());
  Detruire(fiche);
}

// Wrong credentials typed at the prompt: a proxy that answers 407 again brings the prompt back,
// naming it; the second answer decides, and refused credentials are never kept. The proxy is
// scripted: tinyproxy 1.11 refuses wrong credentials with a 401 meant for an origin server.
TEST_F(ConfigClientsHttpPairsReels, ProxyAsking407TwiceBringsThePromptBack) {
  TServeurScripteHttp proxy([](TServeurScripteHttp&, int ASocket, const std::string& ARequete) {
    // Basic "visiteur:Mdp-Proxy-7391".
    if (ARequete.find("Proxy-Authorization: Basic dmlzaXRldXI6TWRwLVByb3h5LTczOTE=\r\n") !=
        std::string::npos)
      TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    else
      TServeurScripteHttp::Ecrire(ASocket,
                                  "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-"
                                  "Authenticate: Basic realm=\"p\"\r\nContent-Length: 0\r\n\r\n");
  });
  const String adresseProxy = DepuisUtf8("127.0.0.1:" + std::to_string(proxy.Port));
  struct TCas {
    const char* Nom;
    bool ValiderSeconde;
    TypeEtatTestConfigClientsHttp Attendu;
  };
  for (const TCas& cas : {TCas{"then the right password", true, etcSucces},
                          TCas{"then cancel", false, etcAuthProxyNecessaire}}) {
    SCOPED_TRACE(cas.Nom);
    CreerSessions({FUrlHttp});
    FSessions->SetGenreConfigProxy(gcpConfigVesk);
    FSessions->SetProxyHttpVesk(adresseProxy);
    auto* fiche = CreerComposant<TFicheConfigClientsHttp>(
        Application(), ReferenceVers<IConfigClientsHttp>(FSessions.get()), FAttente, false);
    fiche->Show();
    std::vector<TypeSaisieLoginOfferte> offertes;
    TResultatsLus lus;
    // Each prompt answered once ready, the results read once they show.
    PlusJusqua(
        [&] {
          if (ResultatsOuverts()) {
            LireEtFermerResultats(lus, "");
            return true;
          }
          if (BoiteSaisieLoginPrete() && offertes.size() < 2) {
            const bool premiere = offertes.empty();
            offertes.emplace_back();
            RepondreSaisieLogin(kUtilisateurProxy, premiere ? "Mauvais-Mdp" : kMotDePasseProxy,
                                premiere || cas.ValiderSeconde, &offertes.back());
          }
          return false;
        },
        FermerDialogues);
    fiche->btnTesterClick(nullptr);

    ASSERT_EQ(offertes.size(), 2u);
    for (const TypeSaisieLoginOfferte& offerte : offertes)
      EXPECT_EQ(offerte.Message,
                u"Veuillez vous authentifier auprès du serveur proxy " + adresseProxy);
    ASSERT_TRUE(lus.Lu);
    EXPECT_EQ(lus.Lignes,
              std::vector<std::string>{EnUtf8(FUrlHttp) + " " +
                                       EnUtf8(LibellesEtatsTestConfigClientsHttp()[cas.Attendu])});
    EXPECT_EQ(lus.BoutonMeilleure, !cas.ValiderSeconde);
    EXPECT_EQ(FSessions->GetTabProxiesAvecInfoAuth(),
              cas.ValiderSeconde ? std::vector<String>{adresseProxy} : std::vector<String>{});
    Detruire(fiche);
  }
}

// A test host among the exceptions goes direct: tinyproxy never sees it.
TEST_F(ConfigClientsHttpPairsReels, ExceptedTestHostNeverReachesTheProxy) {
  FSessions->SetTabExceptionsProxiesVesk(std::vector<String>{u"localhost"});
  const TypeTabResultatsTestsConfigClientsHttp resultats = FSessions->Tester(FAttente);
  ASSERT_EQ(resultats.size(), 2u);
  for (const auto& r : resultats)
    EXPECT_EQ(r.Etat, etcSucces) << EnUtf8(r.UrlTest) << " " << EnUtf8(r.InfoCompl) << " "
                                 << EnUtf8(r.Proxy);
  EXPECT_EQ(JournalProxy().find("localhost:"), std::string::npos);
}

}  // namespace

namespace {

// A TLS 1.0 server (openssl s_server, with the nginx fixture's certificate for "localhost"): the
// test fails while old versions are refused, and answers once the form's box allows them.
TEST_F(ConfigClientsHttpPairsReels, OldTlsAddressFailsUncheckedAndAnswersChecked) {
  const uint16_t port = PortLibreEssai();
  const std::string dossier = (RacineTests() / "nginx-config-http").string();
  TProcessusServeurEssai serveur(
      "/usr/bin/openssl",
      {"openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-www", "-tls1",
       "-cipher", "DEFAULT@SECLEVEL=0", "-cert", dossier + "/serveur.crt", "-key",
       dossier + "/serveur.key", "-quiet"},
      {port});
  if (!serveur.Pret()) GTEST_SKIP() << "OpenSSL cannot serve TLS 1.0 here";
  CreerSessions({DepuisUtf8("https://localhost:" + std::to_string(port) + "/")});
  ASSERT_FALSE(FSessions->GetUtiliserVersionsTLSDuSysteme());
  auto* fiche = CreerComposant<TFicheConfigClientsHttp>(
      Application(), ReferenceVers<IConfigClientsHttp>(FSessions.get()), FAttente, false);
  const auto etat = [this] {
    const TypeTabResultatsTestsConfigClientsHttp resultats = FSessions->Tester(FAttente);
    return resultats.size() == 1 ? resultats[0].Etat : etcErreurComm;
  };
  CocherSansEvenement(*fiche->cbAnciennesVersionsTLS, false);
  fiche->cbAnciennesVersionsTLSClick(nullptr);
  EXPECT_EQ(etat(), etcErreurComm);
  CocherSansEvenement(*fiche->cbAnciennesVersionsTLS, true);
  fiche->cbAnciennesVersionsTLSClick(nullptr);
  EXPECT_TRUE(FSessions->GetAnciennesVersionsTLS());
  const TypeEtatTestConfigClientsHttp apres = etat();
  EXPECT_TRUE(apres == etcSucces || apres == etcErreurServeur) << static_cast<int>(apres);
  Detruire(fiche);
}

}  // namespace
