// The relay program under hote-service against the stand-in main server, both as processes: the
// relay logs in with its stored service-client parameters and loads its replica of the main
// server's user base, whose secret it obtains from the main server.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Securite/Crypto/Empreintes.h"
#include "relay/lien/ParametresConnexionServiceNTClient.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/RacineTests.h"

// Named: the file shares a unity batch with the program's other process tests.
namespace RelaisServeurPrincipalEssai {

namespace fs = std::filesystem;
using Lignes = std::vector<std::string>;

constexpr int kDelaiMs = 60000;
const String kMotDePasse = u"Secret-Relais";
const String kAlea = u"alea-du-relais";

// The lines of a file, none when it is missing.
Lignes LignesFichier(const fs::path& AChemin) {
  Lignes lignes;
  std::ifstream fichier(AChemin);
  for (std::string ligne; std::getline(fichier, ligne);) lignes.push_back(ligne);
  return lignes;
}

// The first line of each kind of call, in the order they came: the word before the first space.
Lignes Appels(const Lignes& AJournal) {
  Lignes appels;
  for (const std::string& ligne : AJournal) {
    const std::string appel = ligne.substr(0, ligne.find(' '));
    if (std::find(appels.begin(), appels.end(), appel) == appels.end()) appels.push_back(appel);
  }
  return appels;
}

// The application folder of the relays of context AContexte under the test root, where their
// operations journal lies (Journaux/JournalOperations/ below it).
fs::path DossierApplicationRelais(const std::string& AContexte) {
  for (const auto& entree : fs::recursive_directory_iterator(RacineTests()))
    if (entree.path().filename() == "JournalOperations.xml" &&
        entree.path().string().find("/" + AContexte + "/") != std::string::npos)
      return entree.path().parent_path().parent_path().parent_path();
  return {};
}

// The relay's service-client parameters in its application settings file, stamped with the
// relay's version as its versioned settings file holds it (two folders up).
IPtr<TParametresConnexionServiceNTClient> ParametresRelais(const fs::path& ADossier) {
  const String version =
      TPersistanceParametresApplicatif::CreateAvecVersion(
          DepuisUtf8((ADossier.parent_path().parent_path() / "config.xcfg").string()), nullptr,
          u"")
          ->GetVersion()
          .EnChaine(u".");
  return CreerReference<TParametresConnexionServiceNTClient>(
      IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::CreateAvecVersion(
          DepuisUtf8((ADossier / "VevezoQov.xcfg").string()), nullptr, version)),
      49500,
      CreerReference<IFournisseurIdentService, TFournisseurIdentServiceBrx>(
          CreerReference<IContexteExecution, TContexteExecution>(uint8_t{0}, u"replique"),
          [] { return String(u"relais.lycee.fr"); }));
}

class RelaisServeurPrincipal : public ::testing::Test {
 protected:
  // One life of the relay of context "replique" under hote-service, stopped once AFin is true
  // or the delay is over.
  void VieRelais(const std::function<bool()>& AFin) {
    TProgrammeEnfantEssai hote(KZ_HOTE_SERVICE, {KZ_VEVEZOQOV, "-Serveur", "replique", "-svc"});
    ASSERT_TRUE(hote.Lance());
    ASSERT_EQ(hote.LireLigne(kDelaiMs), "STATUS=START_PENDING");
    ASSERT_EQ(hote.LireLigne(kDelaiMs), "READY=1");
    ASSERT_EQ(hote.LireLigne(kDelaiMs), "STATUS=RUNNING");
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDelaiMs);
    while (!AFin() && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    hote.Signaler(SIGTERM);
    const std::optional<int> statut = hote.AttendreFin(kDelaiMs);
    ASSERT_TRUE(statut && WIFEXITED(*statut) && WEXITSTATUS(*statut) == 0);
  }

  const fs::path FDossier = RacineTests() / "relais-serveur-principal";
  const fs::path FJournal = FDossier / "appels.txt";
};

// The stored account of a first start logs in, the replica is loaded through the main server's
// secret exchange, then the relay stores its own service login; the next start logs in with it
// and loads the replica again.
TEST_F(RelaisServeurPrincipal, TheRelayLogsInAndLoadsItsReplica) {
  fs::create_directories(FDossier);
  // The relay's account: user genre 1, which the relay's own client session takes.
  const fs::path comptes = FDossier / "comptes.json";
  std::ofstream(comptes) << nlohmann::json::array(
      {{{"login", "relais"}, {"motDePasse", EnUtf8(kMotDePasse)}, {"alea", EnUtf8(kAlea)},
        {"genre", 1}, {"ident", 77}}});
  TProgrammeEnfantEssai serveur(KZ_SERVEUR_PRINCIPAL,
                                {"--utilisateurs", "3", "--comptes", comptes.string(), "--journal",
                                 FJournal.string()});
  ASSERT_TRUE(serveur.Lance());
  const std::optional<std::string> pret = serveur.LireLigne(kDelaiMs);
  ASSERT_TRUE(pret);
  const int port = nlohmann::json::parse(*pret)["port"].get<int>();

  // A first life makes the relay's folders; the test then fills its settings as an installation
  // does.
  VieRelais([] { return true; });
  const fs::path dossier = DossierApplicationRelais("replique");
  ASSERT_FALSE(dossier.empty());
  {
    const auto parametres = ParametresRelais(dossier);
    parametres->SetAdresseIPServeur(u"127.0.0.1");
    parametres->SetPortTCPServeur(static_cast<uint16_t>(port));
    parametres->SetLogin(TypeLoginOffusque::Create(u"relais"));
    parametres->SetEmpreinteNumerique(HacherMotDePasse(TypeMotDePasseOffusque::Create(kMotDePasse),
                                                       TypeMotDePasseOffusque::Create(kAlea),
                                                       false));
    parametres->SetMethodeLogin(ML_Standard);
  }

  const auto appele = [&](const std::string& AAppel, size_t AFois) {
    size_t fois = 0;
    for (const std::string& ligne : LignesFichier(FJournal)) fois += ligne.starts_with(AAppel);
    return fois >= AFois;
  };
  VieRelais([&] { return appele("MemoriserInfosLoginService", 1); });
  const Lignes premiere = LignesFichier(FJournal);
  EXPECT_EQ(Appels(premiere),
            (Lignes{"InitialiserLogin", "IdentifierUtilisateur", "AuthentifierUtilisateur",
                    "SeLoguer", "RecupererBaseUtilisateurs", "DechiffrerBlocClient",
                    "MemoriserInfosLoginService"}))
      << testing::PrintToString(premiere);
  EXPECT_EQ(ParametresRelais(dossier)->GetMethodeLogin(), ML_ServiceAuto);

  // With the service login, the replica is loaded again and nothing more is stored.
  VieRelais([&] { return appele("DechiffrerBlocClient", 2); });
  const Lignes journal = LignesFichier(FJournal);
  const Lignes seconde(journal.begin() + static_cast<ptrdiff_t>(premiere.size()), journal.end());
  EXPECT_EQ(Appels(seconde),
            (Lignes{"InitialiserLogin", "IdentifierUtilisateur", "AuthentifierUtilisateur",
                    "SeLoguer", "RecupererBaseUtilisateurs", "DechiffrerBlocClient"}))
      << testing::PrintToString(seconde);
}

}  // namespace RelaisServeurPrincipalEssai
