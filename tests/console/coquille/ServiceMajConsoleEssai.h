#pragma once

// The stand-in update service in a process of its own, started by the test on a scenario, and the
// console's graphical update client on its socket; the questions of the runs answered from a
// queue. Needs KZ_SERVICE_MAJ_FACTICE, the stand-in's program, and the remote calls' units, which
// each test program starts once its own way.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dialogues/PatienceInterlocuteur.h"
#include "CommunProduits/Affichage/Noyau/EvenementsApplication.h"
#include "CommunProduits/Application/AttenteApplicationVcl.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "console/coquille/ClientBasNiveauSvcMajGraphique.h"
#include "console/coquille/ClientSvcMajGraphique.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/coquille/FichesConsoleEssai.h"
#include "tests/console/coquille/MessagesRepondusEssai.h"

class TServiceMajConsoleEssai : public TFichesConsoleEssai {
 protected:
  static constexpr int kDelaiEnfantMs = 60000;

  // The idle services, which an earlier suite may have stopped, at each idle turn of the loop.
  TServiceMajConsoleEssai() {
    TServicesApplication::Reinitialiser();
    CreerComposant<TApplicationEvents>(Application())->OnIdle =
        TIdleEvent(this, &TServiceMajConsoleEssai::SurInactivite);
  }
  ~TServiceMajConsoleEssai() override {
    if (FBasNiveau) FBasNiveau->Arreter();
    if (FEnfant) FEnfant->FermerEntree();
    TServicesApplication::Reinitialiser();
  }

  // The stand-in started on its scenario, then the console's client on its socket, connected
  // unless AConnecter is false.
  void Lancer(nlohmann::json AScenario, bool AConnecter = true) {
    const std::filesystem::path dossier = NouveauDossier();
    AScenario["tube"] = EnUtf8(Tube());
    std::ofstream(dossier / "scenario.json") << AScenario.dump();
    FEnfant.emplace(KZ_SERVICE_MAJ_FACTICE,
                    std::vector<std::string>{(dossier / "scenario.json").string()});
    ASSERT_TRUE(FEnfant->Lance());
    ASSERT_TRUE(FEnfant->LireLigne(kDelaiEnfantMs));
    CreerClient(dossier);
    if (!AConnecter) return;
    FBasNiveau->Connecter();
    ASSERT_TRUE(FBasNiveau->EstConnecte());
  }
  // The console's client, not connected, on a socket nobody serves.
  void LancerSansService() { CreerClient(NouveauDossier()); }

  // The console's client with its settings file under ADossier, created on FParametresInitiaux.
  void CreerClient(const std::filesystem::path& ADossier) {
    TypeCreationClientSvcMaj creation;
    creation.InformationApplication =
        CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
            TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
            TypeVersion{2026, 2, 6, 3}, TypePlateforme::win64, TypePaysDistribution::FRANCE);
    creation.Attente = CreerReference<IAttente, TAttenteApplicationVcl>(*FBoucle);
    creation.Persistance = TPersistanceParametresApplicatif::CreateAvecVersion(
        DepuisUtf8(FichierParametres(ADossier).string()), nullptr, u"2026.2.6");
    creation.Parametres = FParametresInitiaux;
    creation.TerminerApplication = [] {};
    creation.NomTube = Tube();
    creation.GestionAttente = FPatience;
    FBasNiveau = CreerReference<TClientBasNiveauSvcMajGraphique>(std::move(creation));
    FClient =
        CreerReference<TClientSvcMajGraphiqueSecondaire>(IPtr<IClientBasNiveauSvcMaj>(FBasNiveau));
  }
  static std::filesystem::path FichierParametres(const std::filesystem::path& ADossier) {
    return ADossier / "config.xcfg";
  }

  // The operations the stand-in recorded since the last reading, by name, up to a marker call.
  std::vector<std::string> Operations() {
    FBasNiveau->ServiceTelechargementAccessible();
    std::vector<std::string> operations;
    while (const std::optional<std::string> ligne = FEnfant->LireLigne(kDelaiEnfantMs)) {
      const nlohmann::json lue = nlohmann::json::parse(*ligne);
      if (!lue.contains("appel")) continue;
      const std::string appel = lue["appel"];
      const std::string nom = appel.substr(0, appel.find(' '));
      if (nom == "ServiceTelechargementAccessible") break;
      if (nom == "TelechargerVersion" || nom == "InstallerVersion" ||
          nom == "NombreAutresClientsDeMemeExecutable" || nom == "VersionDisponible")
        operations.push_back(nom);
    }
    return operations;
  }

  void SurInactivite(TObject*, bool& ADone) {
    ADone = TServicesApplication::Invoquer(dsiIdle) && ADone;
  }

  std::optional<TProgrammeEnfantEssai> FEnfant;
  IPtr<TClientBasNiveauSvcMajGraphique> FBasNiveau;
  IPtr<TClientSvcMajGraphiqueSecondaire> FClient;
  TypeParamClientSvcMaj FParametresInitiaux{{osmMajAutomatique}, 0, true};
  // The wait handler the console's client makes itself when null.
  IPtr<TPatienceInterlocuteur> FPatience;
  TEnregistrementMessagesRepondus FEnregistrement;
  IPtr<TMessagesRepondus> FMessages = FEnregistrement.Service;

 private:
  std::filesystem::path NouveauDossier() {
    ++FNumero;
    const std::filesystem::path dossier =
        RacineTests() /
        ("svcmaj-console-" + std::to_string(getpid()) + "-" + std::to_string(FNumero));
    std::filesystem::create_directories(dossier);
    return dossier;
  }
  String Tube() const {
    return DepuisUtf8("\\\\.\\pipe\\Essai\\SvcMajConsole" + std::to_string(getpid()) + "-" +
                      std::to_string(FNumero));
  }

  static inline int FNumero = 0;
};
