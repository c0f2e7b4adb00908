// The console's update mode: in the test's process, reports scripted on the connections of its
// listed servers (which a silent listener holds open) on the manual clock; then the program
// itself with a real relay at a distance and the update service's stand-in.
#include "console/application/ApplicationAdminServeurPourMaJ.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BouclePrincipaleQt.h"
#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Processus.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientBasNiveauSvcMaj.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/ArgumentsEssai.h"
#include "tests/Support/ClientSvcMajInerte.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/application/ParametresConsoleEssai.h"
#include "tests/console/application/RelaisAdministreEssai.h"

// Named: the file shares a unity batch with the other application tests.
namespace ApplicationAdminServeurPourMaJEssai {

namespace fs = std::filesystem;
using Lignes = std::vector<std::string>;

// The update client of the mode: records each installation asked and answers what the case says.
class TClientSvcMajEnregistreur final : public TClientSvcMajInerteDe<IClientSvcMajSecondaire> {
 public:
  KZ_CLASSE(TClientSvcMajEnregistreur, TObjetInterfacable)
  bool EstConnecte() override { return true; }
  bool ServiceTelechargementAccessible() override { return true; }
  bool MettreAJourVersVersion(const TypeVersion& AVersion, bool ASiTelechargee,
                              bool AAutomatique) override {
    Installations.push_back(EnUtf8(AVersion.EnChaine()) +
                            (ASiTelechargee ? " si telechargee" : "") +
                            (AAutomatique ? " automatique" : ""));
    if (!Erreur.empty()) throw Exception(DepuisUtf8(Erreur));
    return Reponse;
  }
  bool TraiterVersionMajeure(const TypeVersion&) override { return false; }

  Lignes Installations;
  bool Reponse = false;
  std::string Erreur;
};

// What a peer announces: the console's own application as a relay, or another product.
IPtr<IInformationApplication> InformationPair(
    const TypeVersion& AVersion, TypeProduitMorvane AProduit = TypeProduitMorvane::PKW_QOV) {
  const IPtr<IInformationApplication> console = CreerInformationApplicationConsole();
  return CreerReference<IInformationApplication, TInformationApplication>(
      console->GetNomApplication(), AProduit, TypeGenreApplicationVesk::GAI_Vevezo, AVersion,
      console->GetPlateforme(), console->GetPaysDistribution(), uint8_t{0});
}

IPtr<IInformationApplication> InformationConsole(const TypeVersion& AVersion) {
  const IPtr<IInformationApplication> console = CreerInformationApplicationConsole();
  return CreerReference<IInformationApplication, TInformationApplication>(
      console->GetNomApplication(), console->GetProduit(), console->GetGenreApplication(), AVersion,
      console->GetPlateforme(), console->GetPaysDistribution(), uint8_t{0});
}

// The list node with one server per port, all on the loopback.
std::string NoeudServeurs(const std::vector<uint16_t>& APorts) {
  std::string serveurs;
  for (const uint16_t port : APorts)
    serveurs += "<SERVEUR><NOMDOMAINE>127.0.0.1</NOMDOMAINE><PORTTCP>" + std::to_string(port) +
                "</PORTTCP><NOM>Relais</NOM></SERVEUR>";
  return "<LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>true</ACTIVE><SERVEURS>" + serveurs +
         "</SERVEURS></LISTESERVEURSADMINADISTANCE>";
}

// A port whose connections are taken by the kernel and never answered: a server that neither
// connects nor errs.
class TEcouteMuette {
 public:
  TEcouteMuette() : FSocket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t longueur = sizeof adresse;
    if (bind(FSocket, reinterpret_cast<sockaddr*>(&adresse), longueur) == 0 &&
        listen(FSocket, 16) == 0 &&
        getsockname(FSocket, reinterpret_cast<sockaddr*>(&adresse), &longueur) == 0)
      FPort = ntohs(adresse.sin_port);
  }
  ~TEcouteMuette() { close(FSocket); }
  TEcouteMuette(const TEcouteMuette&) = delete;
  TEcouteMuette& operator=(const TEcouteMuette&) = delete;

  uint16_t GetPort() const { return FPort; }

 private:
  int FSocket;
  uint16_t FPort = 0;
};

// One step of a script: a report of the connection AServeur (a version, an error, another
// product), or the clock moved by AMs.
struct TypeEtape {
  enum class TGenre : uint8_t { Version, Erreur, AutreProduit, Attente } Genre;
  int Serveur = 0;
  TypeVersion Version;
  int64_t Ms = 0;
};
TypeEtape Rapport(int AServeur, const TypeVersion& AVersion) {
  return {TypeEtape::TGenre::Version, AServeur, AVersion};
}
TypeEtape Erreur(int AServeur) { return {TypeEtape::TGenre::Erreur, AServeur, {}}; }
TypeEtape AutreProduit(int AServeur, const TypeVersion& AVersion) {
  return {TypeEtape::TGenre::AutreProduit, AServeur, AVersion};
}
TypeEtape Attente(int64_t AMs) { return {TypeEtape::TGenre::Attente, 0, {}, AMs}; }

// What the mode did after each step: the installations asked so far, "fin" once the loop was
// told to end.
using Deroulement = std::vector<Lignes>;

// The mode on the test's loop; its Demarrer runs the script then ends the loop if the mode did
// not.
class TModeMajEssai final : public TApplicationAdminServeurPourMaJ {
 public:
  TModeMajEssai(const TypeVersion& AVersionConsole, std::vector<TypeEtape> AEtapes,
                IPtr<TClientSvcMajEnregistreur> AClient, std::function<void(int64_t)> AAttendre,
                Deroulement& ADeroulement)
      : TApplicationAdminServeurPourMaJ(InformationConsole(AVersionConsole),
                                        TypeGenreApplicationVesk::GAI_Vevezo),
        FEtapes(std::move(AEtapes)),
        FClient(std::move(AClient)),
        FAttendre(std::move(AAttendre)),
        FDeroulement(ADeroulement) {
    std::unique_ptr<ISourcesBouclePrincipale> sources;
    EXPECT_EQ(CreerSourcesBouclePrincipale(sources), 0u);
    DefinirBouclePrincipale(Application()->CreerBouclePrincipale(std::move(sources)));
  }

 protected:
  IPtr<IClientSvcMaj> CreerClientSvcMaj(TypeCreationClientSvcMaj) override {
    return IPtr<IClientSvcMaj>(FClient.get());
  }
  void Demarrer() override {
    TApplicationAdminServeurPourMaJ::Demarrer();
    const std::vector<TGestionConnexionServeurAdministre*> connexions = Connexions();
    Noter("demarre");
    for (const TypeEtape& etape : FEtapes) {
      TGestionConnexionServeurAdministre* connexion =
          etape.Serveur < static_cast<int>(connexions.size()) ? connexions[etape.Serveur] : nullptr;
      switch (etape.Genre) {
        case TypeEtape::TGenre::Version:
          connexion->NotifierConnexion(*InformationPair(etape.Version));
          break;
        case TypeEtape::TGenre::AutreProduit:
          connexion->NotifierConnexion(
              *InformationPair(etape.Version, TypeProduitMorvane::PKW_BRIMEX));
          break;
        case TypeEtape::TGenre::Erreur:
          connexion->NotifierErreur();
          break;
        case TypeEtape::TGenre::Attente:
          FAttendre(etape.Ms);
          break;
      }
      ServirTraitements();
      Noter("");
    }
    if (!GetBouclePrincipale()->GetTerminaisonEnCours()) GetBouclePrincipale()->Terminer();
  }

 private:
  std::vector<TGestionConnexionServeurAdministre*> Connexions() const {
    std::vector<TGestionConnexionServeurAdministre*> connexions;
    for (const auto& connexion : GetConnexions()) connexions.push_back(connexion.get());
    return connexions;
  }
  static void ServirTraitements() {
    const IPtr<IGestionTraitementDiffere> gestion =
        TSingletonDictionnaireExtensions::Get<IGestionTraitementDiffere>();
    for (int passe = 0; passe < 20 && gestion->GetTraitementsEnAttente(); ++passe)
      TServicesApplication::Invoquer(dsiBouclePrincApp);
  }
  void Noter(const std::string& AEtape) {
    Lignes vu = FClient->Installations;
    if (GetBouclePrincipale()->GetTerminaisonEnCours()) vu.push_back("fin");
    if (!AEtape.empty()) vu.insert(vu.begin(), AEtape);
    FDeroulement.push_back(vu);
  }

  const std::vector<TypeEtape> FEtapes;
  const IPtr<TClientSvcMajEnregistreur> FClient;
  const std::function<void(int64_t)> FAttendre;
  Deroulement& FDeroulement;
};

class ModeMajConsole : public TAvecArguments, public THorlogeBoucleEssai {
 protected:
  void TearDown() override {
    TServicesApplication::Reinitialiser();
    if (const std::optional<fs::path> trace = FichierTrace()) fs::remove(*trace);
  }

  // The mode of a console at AVersionConsole over ANombreServeurs silent servers, run through
  // the steps.
  Deroulement Executer(const TypeVersion& AVersionConsole, int ANombreServeurs,
                       const std::vector<TypeEtape>& AEtapes,
                       const IPtr<TClientSvcMajEnregistreur>& AClient) {
    EcrireParametresConsoleEssai(FichierParametresConsoleEssai(InformationConsole(AVersionConsole)),
                                 NoeudServeurs(std::vector<uint16_t>(
                                     static_cast<size_t>(ANombreServeurs), FEcoute.GetPort())));
    Deroulement deroulement;
    // A test of the program before may have stopped them.
    TServicesApplication::Reinitialiser();
    TModeMajEssai mode(
        AVersionConsole, AEtapes, AClient, [this](int64_t AMs) { Attendre(AMs); }, deroulement);
    mode.Execute();
    return deroulement;
  }

  static std::optional<fs::path> FichierTrace() {
    if (!fs::exists(RacineTests())) return std::nullopt;
    for (const auto& entree : fs::recursive_directory_iterator(RacineTests()))
      if (entree.path().filename() == "MisesAJour.traces") return entree.path();
    return std::nullopt;
  }
  // The trace's lines without their dates and control lines.
  static Lignes Trace() {
    Lignes lignes;
    const std::optional<fs::path> fichier = FichierTrace();
    if (!fichier) return lignes;
    std::ifstream flux(*fichier, std::ios::binary);
    for (std::string ligne; std::getline(flux, ligne);)
      if (ligne.size() > 27) lignes.push_back(ligne.substr(26, ligne.size() - 27));
    return lignes;
  }

  TEcouteMuette FEcoute;
};

// A relay counts only when it is the same application on the first two numbers.
const TypeVersion kV1{2026, 1, 0, 0};
const TypeVersion kV1Suivante{2026, 1, 2, 0};
const TypeVersion kV1Preliminaire{2026, 1, 2, 200};
const TypeVersion kV1ConsolePreliminaire{2026, 1, 0, 150};

TEST_F(ModeMajConsole, TheBestAcceptableVersionIsAskedOnceAfterTheLastReport) {
  ASSERT_NE(FEcoute.GetPort(), 0);
  const std::string suivante = "2026.1.2.0 si telechargee automatique";
  const struct {
    const char* Nom;
    TypeVersion Console;
    int Serveurs;
    std::vector<TypeEtape> Etapes;
    // After the start, then after each step; the client refuses each installation, which ends
    // the mode.
    Deroulement Attendu;
  } cas[] = {
      {"même version, erreur, suivante",
       kV1,
       3,
       {Rapport(0, kV1), Erreur(1), Rapport(2, kV1Suivante)},
       {{"demarre"}, {}, {}, {suivante, "fin"}}},
      {"la suivante d'abord",
       kV1,
       3,
       {Rapport(2, kV1Suivante), Erreur(1), Rapport(0, kV1)},
       {{"demarre"}, {}, {}, {suivante, "fin"}}},
      {"préliminaire refusée à une console publiée",
       kV1,
       1,
       {Rapport(0, kV1Preliminaire)},
       {{"demarre"}, {"fin"}}},
      {"préliminaire adoptée par une console préliminaire",
       kV1ConsolePreliminaire,
       2,
       {Rapport(0, kV1Preliminaire), Rapport(1, kV1Suivante)},
       {{"demarre"}, {}, {"2026.1.2.200 si telechargee automatique", "fin"}}},
      {"publiée adoptée par une console préliminaire",
       kV1ConsolePreliminaire,
       1,
       {Rapport(0, kV1Suivante)},
       {{"demarre"}, {suivante, "fin"}}},
      {"égales ou inférieures",
       kV1Suivante,
       2,
       {Rapport(0, kV1), Rapport(1, kV1Suivante)},
       {{"demarre"}, {}, {"fin"}}},
      {"autre millésime", kV1, 1, {Rapport(0, {2026, 2, 0, 0})}, {{"demarre"}, {"fin"}}},
      {"autre produit", kV1, 1, {AutreProduit(0, kV1Suivante)}, {{"demarre"}, {"fin"}}},
      {"serveur muet : 30 s après le démarrage",
       kV1,
       2,
       {Rapport(0, kV1Suivante), Attente(kDelaiSignalementVersionMs - 1), Attente(1)},
       {{"demarre"}, {}, {}, {suivante, "fin"}}},
      {"aucun serveur", kV1, 0, {}, {{"demarre", "fin"}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    const auto client = CreerReference<TClientSvcMajEnregistreur>();
    EXPECT_EQ(Executer(c.Console, c.Serveurs, c.Etapes, client), c.Attendu);
  }
}

TEST_F(ModeMajConsole, TheRequestsAnswerDecidesWhetherTheModeWaitsForTheStop) {
  ASSERT_NE(FEcoute.GetPort(), 0);
  const std::string suivante = "2026.1.2.0 si telechargee automatique";
  // True: the update service will stop the program, the loop goes on.
  auto client = CreerReference<TClientSvcMajEnregistreur>();
  client->Reponse = true;
  EXPECT_EQ(Executer(kV1, 1, {Rapport(0, kV1Suivante)}, client),
            (Deroulement{{"demarre"}, {suivante}}));
  client = CreerReference<TClientSvcMajEnregistreur>();
  client->Erreur = "Service arrêté";
  EXPECT_EQ(Executer(kV1, 1, {Rapport(0, kV1Suivante)}, client),
            (Deroulement{{"demarre"}, {suivante, "fin"}}));
}

TEST_F(ModeMajConsole, TheTraceNamesEachServerAndReportOnlyWithTheSwitch) {
  ASSERT_NE(FEcoute.GetPort(), 0);
  auto client = CreerReference<TClientSvcMajEnregistreur>();
  client->Erreur = "Service arrêté";
  Arguments({CheminExecutable(), u"-maj", u"-traces"});
  Executer(kV1, 2, {Rapport(0, kV1Suivante), Erreur(1)}, client);
  const std::string port = std::to_string(FEcoute.GetPort());
  Lignes trace = Trace();
  ASSERT_GT(trace.size(), 2u);
  EXPECT_EQ(trace[0], "Trace activée (1).");
  EXPECT_TRUE(
      trace[1].starts_with("Lancement de la mise à jour de QOV 2026.1.0.0 dans le contexte \"/"))
      << trace[1];
  EXPECT_EQ(
      Lignes(trace.begin() + 2, trace.end()),
      (Lignes{"Demarrage connexion sur 127.0.0.1 (port " + port + ")",
              "Lancement de la mise à jour.",
              "Demarrage connexion sur 127.0.0.1 (port " + port + ")",
              "Lancement de la mise à jour.", "Réception version 2026.1.2.0", "Réception version ",
              "Meilleure version 2026.1.2.0", "Exception Service arrêté", "Trace désactivée."}));
  fs::remove(*FichierTrace());
  Arguments({CheminExecutable(), u"-maj"});
  Executer(kV1, 1, {Rapport(0, kV1Suivante)}, CreerReference<TClientSvcMajEnregistreur>());
  EXPECT_TRUE(Trace().empty());
}

// The program itself: "-maj -traces" under the test root, with the stand-in update service on the
// root's socket offering a version above the build's. The stand-in starts once the relay is up:
// the relay's own update client, which found no service, then waits 30 s before it tries again and
// leaves the stand-in to the console meanwhile.
class ModeMajConsoleProcessus : public ::testing::Test {
 protected:
  static constexpr int kDelaiMs = 60000;

  ModeMajConsoleProcessus() {
    const auto dossier =
        CreerReference<IDossierSpecial, TDossierSpecial>(CreerInformationApplicationConsole());
    FDossierConsole = EnUtf8(dossier->GetDossierApplication());
  }
  ~ModeMajConsoleProcessus() override { fs::remove(FichierTrace()); }

  void LancerService() {
    const IPtr<IInformationApplication> information = CreerInformationApplicationConsole();
    std::vector<uint32_t> offerte = information->GetVersionApplication().Numeros;
    offerte.resize(4, 0);
    ++offerte[3];
    const fs::path scenario = RacineTests() / "scenario-maj-console.json";
    std::ofstream(scenario) << nlohmann::json{{"tube", EnUtf8(String(kTubeServiceMiseAJour))},
                                              {"derniereVersion",
                                               EnUtf8(TypeVersion(offerte).EnChaine())}}
                                   .dump();
    FService.emplace(KZ_SERVICE_MAJ_FACTICE, std::vector<std::string>{scenario.string()});
    ASSERT_TRUE(FService->Lance());
    ASSERT_TRUE(FService->LireLigne(kDelaiMs));
  }

  // The console program's own settings file.
  fs::path FichierParametres() const { return FDossierConsole / "AdminVevezoQov.xcfg"; }
  fs::path FichierTrace() const {
    return FDossierConsole / "Journaux" / "TracesMaj" / "MisesAJour.traces";
  }
  Lignes Trace() const {
    Lignes lignes;
    std::ifstream flux(FichierTrace(), std::ios::binary);
    for (std::string ligne; std::getline(flux, ligne);)
      if (ligne.size() > 27) lignes.push_back(ligne.substr(26, ligne.size() - 27));
    return lignes;
  }
  TSortiesProcessus ExecuterMaj() {
    const std::vector<String> arguments{DepuisUtf8(KZ_ADMINVEVEZOQOV), u"-maj", u"-traces",
                                        u"-platform", u"offscreen"};
    TSortiesProcessus sorties;
    ExecuterProcessusCapture(
        arguments.front(), arguments, false, 1 << 16, sorties,
        {.Entree = std::nullopt, .Environnement = std::nullopt, .DelaiMs = kDelaiMs});
    return sorties;
  }
  // The operations the stand-in received, its process ended.
  Lignes AppelsService() {
    Lignes appels;
    FService->FermerEntree();
    while (const std::optional<std::string> ligne = FService->LireLigne(kDelaiMs)) {
      const nlohmann::json lue = nlohmann::json::parse(*ligne);
      if (lue.contains("appel")) appels.push_back(lue["appel"]);
    }
    FService->AttendreFin(kDelaiMs);
    return appels;
  }

  fs::path FDossierConsole;
  std::optional<TProgrammeEnfantEssai> FService;
};

TEST_F(ModeMajConsoleProcessus, ARelayAtADistanceReportsItsVersionAndNothingIsInstalled) {
  TOptionsRelaisAdministre options;
  options.AdministrationTcp = true;
  TRelaisAdministreEssai relais("maj-console", options);
  ASSERT_EQ(relais.Erreur(), "");
  LancerService();
  const std::string port = std::to_string(relais.GetPortAdministration());
  EcrireParametresConsoleEssai(FichierParametres(),
                               NoeudServeurs({relais.GetPortAdministration()}));
  const TSortiesProcessus sorties = ExecuterMaj();
  EXPECT_TRUE(sorties.Fin.Terminee);
  EXPECT_EQ(sorties.Fin.CodeSortie, 0u) << sorties.Erreurs;
  const Lignes trace = Trace();
  ASSERT_GT(trace.size(), 2u);
  EXPECT_EQ(Lignes(trace.begin() + 2, trace.end()),
            (Lignes{"Demarrage connexion sur 127.0.0.1 (port " + port + ")",
                    "Lancement de la mise à jour.",
                    "Réception version " + EnUtf8(relais.GetVersionRelais().EnChaine()),
                    "Trace désactivée."}));
  for (const std::string& appel : AppelsService())
    EXPECT_FALSE(appel.starts_with("InstallerVersion") || appel.starts_with("TelechargerVersion"))
        << appel;
}

TEST_F(ModeMajConsoleProcessus, AnEmptyListEndsRightAfterTheStart) {
  LancerService();
  EcrireParametresConsoleEssai(FichierParametres(), NoeudServeurs({}));
  const TSortiesProcessus sorties = ExecuterMaj();
  EXPECT_TRUE(sorties.Fin.Terminee);
  EXPECT_EQ(sorties.Fin.CodeSortie, 0u) << sorties.Erreurs;
  const Lignes trace = Trace();
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_TRUE(trace[1].starts_with("Lancement de la mise à jour de ")) << trace[1];
  EXPECT_EQ(trace[2], "Trace désactivée.");
  for (const std::string& appel : AppelsService())
    EXPECT_FALSE(appel.starts_with("InstallerVersion")) << appel;
}

}  // namespace ApplicationAdminServeurPourMaJEssai
