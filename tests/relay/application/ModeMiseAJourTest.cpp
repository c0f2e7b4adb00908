// The relay program in its update mode ("-maj"), each stand-in in a process of its own: the update
// service of tools/svcmaj and, when a main server is stored, the main server of
// tools/serveur-principal declaring the application the case needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "CommunProduits/Plateforme/Processus.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientBasNiveauSvcMaj.h"
#include "relay/service/StockageConnexionServeurPourMaj.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/RacineTests.h"

// Named: the file shares a unity batch with the program's other process tests.
namespace ModeMiseAJourEssai {

namespace fs = std::filesystem;
using P = TypeProduitMorvane;

const std::string kVevezoQov = KZ_VEVEZOQOV;
constexpr int kDelaiMs = 60000;

// The relay's own version as it declares it; else, with four numbers, the number AIndice moved by
// ADelta.
TypeVersion Version(int AIndice = -1, int ADelta = 0) {
  // AIndice goes from 0 to 3. Starting from 2026.512.6.3, Version(3, 1) gives 2026.512.6.4,
  // Version(2, 1) gives 2026.512.7.3 and Version(0, 1) gives 2027.512.6.3.
  if (AIndice < 0) return VersionExecutable();
  std::vector<uint32_t> numeros = VersionExecutable().Numeros;
  // Pads a shorter version with zeros, so that the fourth number exists before it is moved.
  numeros.resize(4, 0);
  numeros[AIndice] += ADelta;
  return TypeVersion(numeros);
}

// An older version of the same release (first number, second divided by 256) that differs in its
// first three numbers.
TypeVersion VersionAnterieureMemeMillesime() {
  std::vector<uint32_t> numeros = VersionExecutable().Numeros;
  numeros.resize(4, 0);
  // The numbers are unsigned, so taking one from a zero would wrap round to 4294967295; the third
  // number is lowered only when it is above zero. 2026.512.6.3 becomes 2026.512.5.3.
  return numeros[2] > 0 ? Version(2, -1) : Version(1, -1);
}

std::string Texte(const TypeVersion& AVersion) { return EnUtf8(AVersion.EnChaine()); }

// Canonical path and closing slash, the form in which the service reports the folder in its
// "DroitDEcrireDans" call.
std::string DossierProgramme() { return fs::canonical(kVevezoQov).parent_path().string() + "/"; }

class ModeMiseAJour : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings file and the trace survive the relay's process, so both are cleared before each
    // run that must start without a stored server. The table test calls SetUp again for each row.
    Stockage()->OublierServeur();
    if (const std::optional<fs::path> trace = FichierTrace()) fs::remove(*trace);
  }

  // The record of the stored server in the versioned folder's settings file, as the relay reads
  // it (its key: the program's path).
  static IPtr<IStockageConnexionServeurPourMaj> Stockage() {
    // Built anew at each call, with the product, kind, version and platform that the relay
    // declares, so that both processes arrive at the same settings file. The fixture holds no
    // store of its own while the relay runs.
    const auto information =
        CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
            P::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, VersionExecutable(),
            PlateformeExecutable(), TypePaysDistribution::FRANCE);
    const auto dossier = CreerReference<IDossierSpecial, TDossierSpecial>(information);
    return CreerReference<IStockageConnexionServeurPourMaj, TStockageConnexionServeurPourMaj>(
        IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::Create(
            *information, *dossier, TypeNiveauDossierSpecial::NDS_AppliVersionnee, u"", nullptr)),
        DepuisUtf8(fs::canonical(kVevezoQov).string()));
  }
  static std::optional<fs::path> FichierTrace() {
    // The search covers the whole test root, so the tests need not know in which folder the relay
    // puts its trace. An empty result means that nothing was traced.
    for (const auto& entree : fs::recursive_directory_iterator(RacineTests()))
      if (entree.path().filename() == "MisesAJour.traces") return entree.path();
    return std::nullopt;
  }
  // The trace's lines without their dates.
  static std::vector<std::string> Trace() {
    std::vector<std::string> lignes;
    const std::optional<fs::path> fichier = FichierTrace();
    if (!fichier) return lignes;
    // Read in binary, so each line still ends with its CR; the 26 characters of date and that CR
    // are taken off, 27 in all.
    std::ifstream flux(*fichier, std::ios::binary);
    for (std::string ligne; std::getline(flux, ligne);)
      lignes.push_back(ligne.substr(26, ligne.size() - 27));
    return lignes;
  }

  // The update service offering ADerniere, which stops its client when it installs.
  void LancerService(const TypeVersion& ADerniere) {
    const fs::path scenario = RacineTests() / "scenario-maj.json";
    // The stream is a temporary, destroyed at the end of this statement, so the scenario is
    // flushed and closed before the service is started on it.
    std::ofstream(scenario) << nlohmann::json{
        {"tube", EnUtf8(String(kTubeServiceMiseAJour))},
        {"derniereVersion", Texte(ADerniere)},
        {"arretSurInstallation",
         true}}.dump();
    FService.emplace(KZ_SERVICE_MAJ_FACTICE, std::vector<std::string>{scenario.string()});
    ASSERT_TRUE(FService->Lance());
    // The service's first line tells that it is ready. Without this wait, the relay could try to
    // connect before anything listens.
    ASSERT_TRUE(FService->LireLigne(kDelaiMs));
  }
  // The main server declaring that application, stored as the relay's server.
  void LancerServeur(P AProduit, const TypeVersion& AVersion) {
    FServeur.emplace(KZ_SERVEUR_PRINCIPAL,
                     std::vector<std::string>{"--produit", EnUtf8(IdentifiantValeur(AProduit)),
                                              "--version", Texte(AVersion)});
    ASSERT_TRUE(FServeur->Lance());
    // The server reports its port in a line of JSON, so the port is known only once it runs. It is
    // then stored for the relay and kept in FPort for the expected trace.
    const std::optional<std::string> pret = FServeur->LireLigne(kDelaiMs);
    ASSERT_TRUE(pret);
    FPort = nlohmann::json::parse(*pret)["port"].get<uint16_t>();
    Stockage()->MemoriserServeur(u"127.0.0.1", FPort);
  }
  TSortiesProcessus ExecuterMaj(bool ATraces) {
    std::vector<String> arguments{DepuisUtf8(kVevezoQov), u"-maj"};
    if (ATraces) arguments.push_back(u"-traces");
    TSortiesProcessus sorties;
    // Checks only that the process could be run and captured. The relay's own exit code is in the
    // returned structure, since one test expects it to be 2.
    EXPECT_EQ(ExecuterProcessusCapture(
                  arguments.front(), arguments, false, 1 << 16, sorties,
                  {.Entree = std::nullopt, .Environnement = std::nullopt, .DelaiMs = kDelaiMs}),
              0);
    return sorties;
  }
  // What the update service received, without the caller's process number, its process ended.
  std::vector<std::string> AppelsService() {
    std::vector<std::string> appels;
    // Closing its input lets the service finish, and the loop then reads what it printed until no
    // line is left. Call this after the relay has run, and once per service.
    FService->FermerEntree();
    while (const std::optional<std::string> ligne = FService->LireLigne(kDelaiMs)) {
      const nlohmann::json lue = nlohmann::json::parse(*ligne);
      if (!lue.contains("appel")) continue;
      std::string appel = lue["appel"];
      // The first argument is removed only when it is made of digits. In
      // "ChercherDerniereVersionEx 1234 false" the blanks are at 25 and 30 and the first non-digit
      // after 25 is also at 30, so " 1234" goes. A version such as 2026.512.6.4 stops at its first
      // dot and stays.
      const size_t debut = appel.find(' ');
      const size_t fin = appel.find(' ', debut + 1);
      if (debut != std::string::npos &&
          appel.find_first_not_of("0123456789", debut + 1) == std::min(fin, appel.size()))
        appel.erase(debut, std::min(fin, appel.size()) - debut);
      appels.push_back(appel);
    }
    FService->AttendreFin(kDelaiMs);
    return appels;
  }
  // Compares the start of each line only, because the end may hold values that change from run to
  // run, such as the context.
  static bool Contient(const std::vector<std::string>& ALignes, const std::string& ADebut) {
    for (const std::string& ligne : ALignes)
      if (ligne.starts_with(ADebut)) return true;
    return false;
  }

  std::optional<TProgrammeEnfantEssai> FService;
  std::optional<TProgrammeEnfantEssai> FServeur;
  uint16_t FPort = 0;
};

TEST_F(ModeMiseAJour, WithoutAStoredServerTheOfferedVersionIsInstalled) {
  const TypeVersion offerte = Version(0, 1);
  LancerService(offerte);
  const TSortiesProcessus sorties = ExecuterMaj(true);
  EXPECT_TRUE(sorties.Fin.Terminee);
  EXPECT_EQ(sorties.Fin.CodeSortie, 0u) << sorties.Erreurs;
  // The offered version asked, then installed once, as an automatic run.
  EXPECT_EQ(AppelsService(),
            (std::vector<std::string>{
                "connexion", "ChercherDerniereVersionEx false", "ChercherDerniereVersionEx false",
                "VersionDisponible " + Texte(offerte), "DroitDEcrireDans " + DossierProgramme(),
                "InstallerVersion " + Texte(offerte), "deconnexion"}));
  // No server was tried.
  const std::vector<std::string> trace = Trace();
  ASSERT_FALSE(trace.empty());
  EXPECT_FALSE(Contient(trace, "Tentative de connexion"));
  EXPECT_TRUE(Contient(trace, "Lancement de la mise à jour de QOV dans le contexte \""));
}

TEST_F(ModeMiseAJour, AStoredServerIsCheckedOnceAndAnUpdateStartsOnlyWhenItMayOrMust) {
  const TypeVersion propre = Version();
  const TypeVersion suivante = Version(3, 1);
  const TypeVersion obligatoire = Version(2, 1);
  const TypeVersion anterieure = VersionAnterieureMemeMillesime();
  const struct {
    P Produit;
    TypeVersion Version;
    std::string Resultat;
    // Empty where no launch is tried. Where it is tried for an equal or older version, the service
    // is asked for its latest version, finds nothing to install, and the launch is traced as
    // failed.
    std::vector<std::string> Lancement;  // the trace's lines after the result's
    std::vector<std::string> Appels;     // between the connection and the disconnection
  } cas[] = {
      {P::PKW_QOV,
       propre,
       "Mise à jour inutile ",
       {"Lancement de la mise à jour.", "Échec du lancement de la mise à jour."},
       {"ChercherDerniereVersionEx false"}},
      {P::PKW_QOV,
       suivante,
       "Mise à jour possible ",
       {"Lancement de la mise à jour.", "Lancement de la mise à jour réussi."},
       {"ChercherDerniereVersionEx false", "VersionDisponible " + Texte(suivante),
        "DroitDEcrireDans " + DossierProgramme(), "InstallerVersion " + Texte(suivante)}},
      {P::PKW_QOV,
       obligatoire,
       "Mise à jour obligatoire (Versions incompatibles)",
       {"Lancement de la mise à jour.", "Lancement de la mise à jour réussi."},
       {"ChercherDerniereVersionEx false", "VersionDisponible " + Texte(obligatoire),
        "DroitDEcrireDans " + DossierProgramme(), "InstallerVersion " + Texte(obligatoire)}},
      {P::PKW_QOV, Version(0, 1), "??? (Versions incompatibles)", {}, {}},
      {P::PKW_QOV,
       anterieure,
       "Versions incompatibles (Versions incompatibles)",
       {"Lancement de la mise à jour.", "Échec du lancement de la mise à jour."},
       {"ChercherDerniereVersionEx false"}},
      {P::PKW_BRIMEX, propre, "Applications incompatibles (Produits incompatibles)", {}, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Resultat);
    // Called by hand because the framework runs it once per test, not per row; it removes the
    // previous row's trace and stored server.
    SetUp();
    // The service offers the very version that the server declares, so the outcome of a row
    // depends on one version only.
    LancerService(c.Version);
    LancerServeur(c.Produit, c.Version);
    const TSortiesProcessus sorties = ExecuterMaj(true);
    EXPECT_EQ(sorties.Fin.CodeSortie, 0u) << sorties.Erreurs;
    // One connection, one check, at most one update.
    std::vector<std::string> appels = {"connexion"};
    appels.insert(appels.end(), c.Appels.begin(), c.Appels.end());
    appels.push_back("deconnexion");
    EXPECT_EQ(AppelsService(), appels);
    std::vector<std::string> trace = {
        "Tentative de connexion au Serveur : 127.0.0.1:" + std::to_string(FPort),
        "Résultat du test de compatibilité : " + c.Resultat};
    trace.insert(trace.end(), c.Lancement.begin(), c.Lancement.end());
    trace.push_back("Trace désactivée.");
    const std::vector<std::string> lue = Trace();
    // Guards the iterator arithmetic below. The first two lines precede the connection attempt and
    // are not compared.
    ASSERT_GT(lue.size(), 2u);
    EXPECT_EQ(std::vector(lue.begin() + 2, lue.end()), trace);
    FServeur.reset();
  }
}

TEST_F(ModeMiseAJour, AnotherProductIsNotedOnceAndWithoutTheSwitchNothingIsTraced) {
  TDateTime premiere;
  // SetUp is not called between the two passes, so the date noted in the first is still stored
  // when the second meets the same incompatible server.
  for (int passage = 0; passage < 2; ++passage) {
    LancerService(Version());
    LancerServeur(P::PKW_BRIMEX, Version());
    EXPECT_EQ(ExecuterMaj(false).Fin.CodeSortie, 0u);
    // Another product stops the run before any question about versions: the service sees the relay
    // come and go, nothing more.
    EXPECT_EQ(AppelsService(), (std::vector<std::string>{"connexion", "deconnexion"}));
    TDateTime date;
    ASSERT_TRUE(Stockage()->GetDateDetectionRetard(date));
    if (passage == 0) {
      premiere = date;
    } else {
      EXPECT_EQ(date, premiere) << "the first moment stays";
    }
    FServeur.reset();
  }
  // Covers both passes, since neither asked for traces and SetUp had removed any earlier file.
  EXPECT_FALSE(FichierTrace());
}

TEST_F(ModeMiseAJour, WithoutTheUpdateServiceTheRunFails) {
  // No service is started and SetUp has forgotten the server, so the failure can come only from
  // the service that is absent.
  const TSortiesProcessus sorties = ExecuterMaj(false);
  EXPECT_EQ(sorties.Fin.CodeSortie, 2u);
  EXPECT_NE(sorties.Erreurs.find("Connexion impossible au service de mise à jour"),
            std::string::npos)
      << sorties.Erreurs;
}

TEST_F(ModeMiseAJour, AStoredServerThatDoesNotAnswerEndsTheRun) {
  LancerService(Version());
  // A port nobody listens on: the one attempt fails, and the run ends.
  LancerServeur(P::PKW_QOV, Version());
  const uint16_t port = FPort;
  // Ending the server frees the port it had been given, so the address stored for the relay is a
  // real one that now refuses connections.
  FServeur.reset();
  Stockage()->MemoriserServeur(u"127.0.0.1", port);
  const TSortiesProcessus sorties = ExecuterMaj(true);
  EXPECT_TRUE(sorties.Fin.Terminee);
  // An unreachable server ends the run normally, with 0, whereas a missing update service gives 2.
  EXPECT_EQ(sorties.Fin.CodeSortie, 0u) << sorties.Erreurs;
  EXPECT_EQ(AppelsService(), (std::vector<std::string>{"connexion", "deconnexion"}));
  // The connector's error is traced as the server's answer.
  const std::vector<std::string> trace = Trace();
  // Two lines before the attempt, the attempt, its error and one last line: a second attempt would
  // make the trace longer.
  ASSERT_EQ(trace.size(), 5u);
  EXPECT_EQ(trace[2], "Tentative de connexion au Serveur : 127.0.0.1:" + std::to_string(port));
  EXPECT_TRUE(trace[3].starts_with("Erreur de connexion (0x0000274D) : ")) << trace[3];
}

}  // namespace ModeMiseAJourEssai
