// The relay program under hote-service against the stand-in main server, both as processes: the
// relay logs in with its stored service-client parameters and loads its replica of the main
// server's user base, whose secret it obtains from the main server.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Systeme/Versions.h"
#include "relay/lien/ParametresConnexionServiceNTClient.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/SortieCommande.h"
#include "tests/relay/application/RelaisFichiersEssai.h"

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
          DepuisUtf8((ADossier.parent_path().parent_path() / "config.xcfg").string()), nullptr, u"")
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
  void SetUp() override {
    fs::create_directories(FDossier);
    fs::remove(FJournal);
  }

  // The stand-in main server on APort (0: one the system picks), with the relay's account
  // (user genre 1, which the relay's own client session takes) and AOptions; its port.
  int LancerServeur(int APort = 0, const Lignes& AOptions = {}) {
    const fs::path comptes = FDossier / "comptes.json";
    std::ofstream(comptes) << nlohmann::json::array({{{"login", "relais"},
                                                      {"motDePasse", EnUtf8(kMotDePasse)},
                                                      {"alea", EnUtf8(kAlea)},
                                                      {"genre", 1},
                                                      {"ident", 77}}});
    Lignes arguments{"--port",    std::to_string(APort), "--utilisateurs", "3",
                     "--comptes", comptes.string(),      "--journal",      FJournal.string()};
    arguments.insert(arguments.end(), AOptions.begin(), AOptions.end());
    FServeur.emplace(KZ_SERVEUR_PRINCIPAL, arguments);
    const std::optional<std::string> pret = FServeur->LireLigne(kDelaiMs);
    return pret ? nlohmann::json::parse(*pret)["port"].get<int>() : -1;
  }

  // A first life makes the relay's folders; the test then fills its settings as an installation
  // does: the stand-in on APort and the stored account. Its application folder.
  fs::path InstallerRelais(int APort) {
    VieRelais([] { return true; });
    const fs::path dossier = DossierApplicationRelais("replique");
    if (dossier.empty()) return dossier;
    DefinirCompteRelaisEssai(*ParametresRelais(dossier), static_cast<uint16_t>(APort), kMotDePasse,
                             kAlea);
    return dossier;
  }

  // One life of the relay of context "replique" under hote-service, with AOptions, stopped once
  // AFin is true or ADelaiMs is over.
  void VieRelais(const std::function<bool()>& AFin, int ADelaiMs = kDelaiMs,
                 const Lignes& AOptions = {}) {
    Lignes arguments{KZ_VEVEZOQOV, "-Serveur", "replique", "-svc"};
    arguments.insert(arguments.end(), AOptions.begin(), AOptions.end());
    TProgrammeEnfantEssai hote(KZ_HOTE_SERVICE, arguments);
    ASSERT_TRUE(hote.Lance());
    ASSERT_EQ(hote.LireLigne(kDelaiMs), "STATUS=START_PENDING");
    ASSERT_EQ(hote.LireLigne(kDelaiMs), "READY=1");
    ASSERT_EQ(hote.LireLigne(kDelaiMs), "STATUS=RUNNING");
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
    while (!AFin() && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    hote.Signaler(SIGTERM);
    const std::optional<int> statut = hote.AttendreFin(kDelaiMs);
    ASSERT_TRUE(statut && WIFEXITED(*statut) && WEXITSTATUS(*statut) == 0);
  }

  // Whether the stand-in's journal holds at least AFois calls of AAppel.
  bool Appele(const std::string& AAppel, size_t AFois) const {
    size_t fois = 0;
    for (const std::string& ligne : LignesFichier(FJournal))
      fois += ligne.substr(0, ligne.find(' ')) == AAppel;
    return fois >= AFois;
  }

  // Sends a command to the stand-in; true once it is acknowledged.
  bool Commander(const std::string& ACommande) {
    FServeur->Ecrire(ACommande + "\n");
    return FServeur->LireLigne(kDelaiMs) == nlohmann::json{{"fait", ACommande}}.dump();
  }

  // The stand-in ended and started again on APort. It ends on its own once its input closes:
  // killed at once, it could lose a notice it had queued but not yet written to the relay.
  void RelancerServeur(int APort) {
    FServeur->FermerEntree();
    EXPECT_TRUE(FServeur->AttendreFin(kDelaiMs));
    FServeur.reset();
    EXPECT_EQ(LancerServeur(APort), APort);
  }

  const fs::path FDossier = RacineTests() / "relais-serveur-principal";
  const fs::path FJournal = FDossier / "appels.txt";
  std::optional<TProgrammeEnfantEssai> FServeur;
};

// The stored account of a first start logs in, the replica is loaded through the main server's
// secret exchange, then the relay stores its own service login; the next start logs in with it
// and loads the replica again.
TEST_F(RelaisServeurPrincipal, TheRelayLogsInAndLoadsItsReplica) {
  const int port = LancerServeur();
  ASSERT_GT(port, 0);
  const fs::path dossier = InstallerRelais(port);
  ASSERT_FALSE(dossier.empty());

  VieRelais([&] { return Appele("MemoriserInfosLoginService", 1); });
  const Lignes premiere = LignesFichier(FJournal);
  EXPECT_EQ(
      Appels(premiere),
      (Lignes{"InitialiserLogin", "IdentifierUtilisateur", "AuthentifierUtilisateur", "SeLoguer",
              "RecupererBaseUtilisateurs", "DechiffrerBlocClient", "FournirCallback",
              "SignalerNouvellePasserelleLogin", "MemoriserInfosLoginService"}))
      << testing::PrintToString(premiere);
  EXPECT_EQ(ParametresRelais(dossier)->GetMethodeLogin(), ML_ServiceAuto);

  // With the service login, the replica is loaded again and nothing more is stored. Stopped
  // while it waited for an answer, the first life may have run its last step again: only the
  // lines after it count.
  const auto seconde = [&] {
    const Lignes journal = LignesFichier(FJournal);
    return Lignes(journal.begin() + static_cast<ptrdiff_t>(premiere.size()), journal.end());
  };
  VieRelais([&] {
    const Lignes appels = Appels(seconde());
    return std::find(appels.begin(), appels.end(), "SignalerNouvellePasserelleLogin") !=
           appels.end();
  });
  EXPECT_EQ(Appels(seconde()),
            (Lignes{"InitialiserLogin", "IdentifierUtilisateur", "AuthentifierUtilisateur",
                    "SeLoguer", "RecupererBaseUtilisateurs", "DechiffrerBlocClient",
                    "FournirCallback", "SignalerNouvellePasserelleLogin"}))
      << testing::PrintToString(seconde());
}

// Killed once the main server knows its new service login and before it stores it, the relay
// starts again with the account it had, which the main server still knows: it logs in, loads its
// replica, then gives and stores a service login anew, the one the main server learnt last.
TEST_F(RelaisServeurPrincipal, ARelayKilledBeforeStoringItsServiceLoginLogsInAgain) {
  const int port = LancerServeur();
  ASSERT_GT(port, 0);
  const fs::path dossier = InstallerRelais(port);
  ASSERT_FALSE(dossier.empty());
  const auto fois = [&](const std::string& AAppel) {
    size_t n = 0;
    for (const std::string& ligne : LignesFichier(FJournal))
      n += ligne.substr(0, ligne.find(' ')) == AAppel;
    return n;
  };
  {
    setenv("KZ_ESSAI_ARRET_LOGIN_SERVICE", "1", 1);
    TProgrammeEnfantEssai hote(KZ_HOTE_SERVICE, {KZ_VEVEZOQOV, "-Serveur", "replique", "-svc"});
    unsetenv("KZ_ESSAI_ARRET_LOGIN_SERVICE");
    ASSERT_TRUE(hote.Lance());
    ASSERT_TRUE(hote.AttendreFin(kDelaiMs));
  }
  const size_t chargements = fois("DechiffrerBlocClient");
  ASSERT_EQ(chargements, 1u) << testing::PrintToString(LignesFichier(FJournal));

  VieRelais([&] {
    return fois("DechiffrerBlocClient") > chargements && fois("MemoriserInfosLoginService") >= 2;
  });
  EXPECT_GT(fois("DechiffrerBlocClient"), chargements)
      << testing::PrintToString(LignesFichier(FJournal));
  std::string appris;
  for (const std::string& ligne : LignesFichier(FJournal))
    if (ligne.starts_with("MemoriserInfosLoginService "))
      appris = ligne.substr(ligne.rfind(' ') + 1);
  const IPtr<TParametresConnexionServiceNTClient> parametres = ParametresRelais(dossier);
  EXPECT_EQ(parametres->GetMethodeLogin(), ML_ServiceAuto);
  EXPECT_EQ(EnUtf8(parametres->GetLogin().GetLoginEnClair()), appris);
}

// A relay given its main server on the command line, the account in a file, logs in with it and
// stores its own service account in its place: the settings hold the address, never the
// password, and the next start logs in without the file.
TEST_F(RelaisServeurPrincipal, AMainServerGivenOnTheCommandLineLeavesOnlyTheServiceAccount) {
  const int port = LancerServeur();
  ASSERT_GT(port, 0);
  const fs::path compte = FDossier / "compte";
  std::ofstream(compte) << "relais\n" << EnUtf8(kMotDePasse) << "\n";
  VieRelais([&] { return Appele("MemoriserInfosLoginService", 1); }, kDelaiMs,
            {"-ServeurPrincipal", "127.0.0.1:" + std::to_string(port), "-CompteServeurPrincipal",
             compte.string()});
  ASSERT_TRUE(Appele("MemoriserInfosLoginService", 1));
  const fs::path dossier = DossierApplicationRelais("replique");
  ASSERT_FALSE(dossier.empty());
  const IPtr<TParametresConnexionServiceNTClient> parametres = ParametresRelais(dossier);
  EXPECT_EQ(parametres->GetAdresseIPServeur(), u"127.0.0.1");
  EXPECT_EQ(parametres->GetPortTCPServeur(), port);
  EXPECT_EQ(parametres->GetMethodeLogin(), ML_ServiceAuto);
  std::string texte;
  for (const auto& entree : fs::recursive_directory_iterator(RacineTests()))
    if (entree.is_regular_file() && entree.path().extension() == ".xcfg") {
      std::ifstream fichier(entree.path());
      texte.append(std::istreambuf_iterator<char>(fichier), {});
    }
  EXPECT_EQ(texte.find(EnUtf8(kMotDePasse)), std::string::npos);
  EXPECT_EQ(texte.find(EnUtf8(TypeMotDePasseOffusque::Create(kMotDePasse).GetValeurHexa())),
            std::string::npos);

  VieRelais([&] { return Appele("SeLoguer", 2); });
  EXPECT_TRUE(Appele("SeLoguer", 2));
}

// The main server killed and started again on its port: the relay, which lost its connection,
// connects again by itself, logs in and loads its replica anew.
TEST_F(RelaisServeurPrincipal, TheRelayReconnectsToARestartedMainServer) {
  const int port = LancerServeur();
  ASSERT_GT(port, 0);
  ASSERT_FALSE(InstallerRelais(port).empty());

  bool relance = false;
  VieRelais([&] {
    if (!relance && Appele("DechiffrerBlocClient", 1)) {
      relance = true;
      RelancerServeur(port);
    }
    return relance && Appele("DechiffrerBlocClient", 2);
  });
  EXPECT_TRUE(Appele("SeLoguer", 2));
  EXPECT_TRUE(Appele("DechiffrerBlocClient", 2)) << testing::PrintToString(LignesFichier(FJournal));
}

// The server the stand-in declares decides whether the relay logs in: a newer fourth version
// number is accepted; another third number, product or kind is refused before any login.
TEST_F(RelaisServeurPrincipal, OnlyACompatibleDeclaredServerIsLoggedInto) {
  const auto version = [](uint32_t ATroisieme, uint32_t AQuatrieme) {
    TypeVersion v(VersionExecutable(), 4, true);
    v.Numeros[2] += ATroisieme;
    v.Numeros[3] += AQuatrieme;
    return EnUtf8(v.EnChaine(u"."));
  };
  const struct {
    Lignes Options;
    bool Logue;
  } cas[] = {
      {{"--version", version(0, 1)}, true},
      {{"--version", version(1, 0)}, false},
      {{"--produit", "PKW_BRIMEX"}, false},
      {{"--genre", "GAI_Client"}, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::PrintToString(c.Options));
    fs::remove(FJournal);
    const int port = LancerServeur(0, c.Options);
    ASSERT_GT(port, 0);
    ASSERT_FALSE(InstallerRelais(port).empty());
    // Six seconds show a refusal (the first attempts come within the first seconds); an accepted
    // server ends the wait at its login, however long a loaded machine takes to get there.
    const auto fin =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(c.Logue ? kDelaiMs : 6000);
    VieRelais([&] { return Appele("SeLoguer", 1) || std::chrono::steady_clock::now() > fin; });
    EXPECT_EQ(Appele("SeLoguer", 1), c.Logue);
    EXPECT_EQ(Appele("InitialiserLogin", 1), c.Logue);
  }
}

// The main server's reasons, sent once the relay has logged in and given its callback (which it
// gives again at each login): a blacklisting drops the link and the relay comes back 15 seconds
// later; mode 1 switches its reconnection off without dropping the link, mode 6 on again, so it
// comes back to a restarted server; mode 1 alone, its callback then released, keeps it away.
TEST_F(RelaisServeurPrincipal, TheMainServersDisconnectionReasonsDecideTheRelaysReturn) {
  const int port = LancerServeur();
  ASSERT_GT(port, 0);
  ASSERT_FALSE(InstallerRelais(port).empty());

  int etape = 0;
  std::chrono::steady_clock::time_point fin;
  VieRelais(
      [&] {
        if (etape == 3) return std::chrono::steady_clock::now() > fin;
        if (!Appele("FournirCallback", static_cast<size_t>(etape) + 1)) return false;
        switch (etape++) {
          case 0:
            EXPECT_TRUE(Commander("blacklistage 5 59000"));
            break;
          case 1:
            EXPECT_TRUE(Commander("raison-deconnexion 1"));
            EXPECT_TRUE(Commander("deconnexion-imminente 6"));
            RelancerServeur(port);
            break;
          default:
            EXPECT_TRUE(Commander("raison-deconnexion 1"));
            EXPECT_TRUE(Commander("liberer-callback"));
            RelancerServeur(port);
            // Longer than the 15 seconds between two attempts.
            fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        }
        return false;
      },
      3 * kDelaiMs);
  EXPECT_EQ(etape, 3) << testing::PrintToString(LignesFichier(FJournal));
  EXPECT_TRUE(Appele("InitialiserLogin", 3));
  EXPECT_FALSE(Appele("InitialiserLogin", 4));
}

// The value of "<ACle>=" in AJournal's first line of AAppel; empty when there is none.
std::string ValeurAppel(const Lignes& AJournal, const std::string& AAppel,
                        const std::string& ACle) {
  for (const std::string& ligne : AJournal) {
    if (!ligne.starts_with(AAppel + " ")) continue;
    const size_t debut = ligne.find(" " + ACle + "=");
    if (debut == std::string::npos) return {};
    const size_t valeur = debut + ACle.size() + 2;
    return ligne.substr(valeur, ligne.find(' ', valeur) - valeur);
  }
  return {};
}

// The challenge's answer checked by tools that share nothing with the relay: Python's hashlib
// makes the password's digest and the key, the openssl tool ciphers the stand-in's data. Nothing
// the stand-in received before the channel key holds the password or its digest.
TEST_F(RelaisServeurPrincipal, TheChallengeAnswerMatchesAnIndependentCipherAndHidesThePassword) {
  const int port = LancerServeur();
  ASSERT_GT(port, 0);
  ASSERT_FALSE(InstallerRelais(port).empty());
  VieRelais([&] { return Appele("SeLoguer", 1); });
  const Lignes journal = LignesFichier(FJournal);
  const std::string donnees = ValeurAppel(journal, "AuthentifierUtilisateur", "donnees");
  const std::string reponse = ValeurAppel(journal, "AuthentifierUtilisateur", "reponse");
  ASSERT_FALSE(donnees.empty()) << testing::PrintToString(journal);

  const std::string hachage =
      "import hashlib,sys\n"
      "l,a,m=sys.argv[1:]\n"
      "e=hashlib.sha256((a+m).encode()).hexdigest().upper()\n"
      "h=hashlib.sha384((\"$\"+l.lower()+\"-\"+e+\"$\").encode()).hexdigest()\n"
      "print(e,h[:64],h[64:96])";
  const std::string cles = SortieCommande("python3 -c '" + hachage + "' relais " + EnUtf8(kAlea) +
                                          " " + EnUtf8(kMotDePasse));
  std::istringstream lecture(cles);
  std::string empreinte, cle, vecteur;
  lecture >> empreinte >> cle >> vecteur;
  ASSERT_EQ(vecteur.size(), 32u) << cles;
  std::string attendu = SortieCommande(
      "printf %s " + donnees +
      " | python3 -c 'import sys;sys.stdout.buffer.write(bytes.fromhex(sys.stdin.read()))'"
      " | openssl enc -aes-256-cbc -K " +
      cle + " -iv " + vecteur + " | od -An -v -tx1");
  std::erase(attendu, ' ');
  std::erase(attendu, '\n');
  std::ranges::transform(attendu, attendu.begin(), [](char c) { return std::toupper(c); });
  EXPECT_EQ(reponse, attendu);

  // The password and its digest, as text and as the hexadecimal of their bytes.
  const auto hexa = [](const std::string& ATexte) {
    return EnUtf8(OctetsEnHexa(TBytes(ATexte.begin(), ATexte.end()), true));
  };
  const std::string motDePasse = EnUtf8(kMotDePasse);
  for (const std::string& ligne : journal) {
    if (ligne.starts_with("SeLoguer ")) break;
    for (const std::string& secret : {motDePasse, hexa(motDePasse), empreinte, hexa(empreinte)})
      EXPECT_EQ(ligne.find(secret), std::string::npos) << ligne;
  }
}

}  // namespace RelaisServeurPrincipalEssai
