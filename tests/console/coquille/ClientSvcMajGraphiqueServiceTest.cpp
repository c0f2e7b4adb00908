// The console's update client against the stand-in update service in a process of its own, over
// a real socket: what the user is asked, what the service is asked to do, and the wait window of
// a download that lasts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dialogues/MerePatience.h"
#include "CommunProduits/Affichage/Dialogues/PatienceInterlocuteur.h"
#include "CommunProduits/Affichage/Noyau/EvenementsApplication.h"
#include "CommunProduits/Application/AttenteApplicationVcl.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/ModuleOptions.h"
#include "console/coquille/ClientBasNiveauSvcMajGraphique.h"
#include "console/coquille/ClientSvcMajGraphique.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/coquille/FichesConsoleEssai.h"
#include "tests/console/coquille/MessagesRepondusEssai.h"

namespace {

constexpr int kDelaiEnfantMs = 60000;

class ClientSvcMajGraphiqueService : public TFichesConsoleEssai {
 protected:
  // The remote calls' units, once for the process.
  static void SetUpTestSuite() {
    static const TModulesProgramme modules{ModuleObjets,  ModuleConteneurs, ModuleSerialisation,
                                           ModuleOptions, ModuleSecurite,   ModuleCommunication};
    ModuleCommunication.Initialiser();
  }
  // The idle services, which an earlier suite may have stopped, at each idle turn of the loop.
  ClientSvcMajGraphiqueService() {
    TServicesApplication::Reinitialiser();
    CreerComposant<TApplicationEvents>(Application())->OnIdle =
        TIdleEvent(this, &ClientSvcMajGraphiqueService::SurInactivite);
  }
  ~ClientSvcMajGraphiqueService() override {
    if (FBasNiveau) FBasNiveau->Arreter();
    if (FEnfant) FEnfant->FermerEntree();
    TServicesApplication::Reinitialiser();
  }

  // The stand-in started on its scenario, then the console's client connected to it.
  void Lancer(nlohmann::json AScenario) {
    const std::filesystem::path dossier =
        RacineTests() /
        ("svcmaj-console-" + std::to_string(getpid()) + "-" + std::to_string(++FNumero));
    std::filesystem::create_directories(dossier);
    const String tube = DepuisUtf8("\\\\.\\pipe\\Essai\\SvcMajConsole" + std::to_string(getpid()) +
                                   "-" + std::to_string(FNumero));
    AScenario["tube"] = EnUtf8(tube);
    std::ofstream(dossier / "scenario.json") << AScenario.dump();
    FEnfant.emplace(KZ_SERVICE_MAJ_FACTICE,
                    std::vector<std::string>{(dossier / "scenario.json").string()});
    ASSERT_TRUE(FEnfant->Lance());
    ASSERT_TRUE(FEnfant->LireLigne(kDelaiEnfantMs));

    TypeCreationClientSvcMaj creation;
    creation.InformationApplication =
        CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
            TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
            TypeVersion{2026, 2, 6, 3}, TypePlateforme::win64, TypePaysDistribution::FRANCE);
    creation.Attente = CreerReference<IAttente, TAttenteApplicationVcl>(*FBoucle);
    creation.Persistance = TPersistanceParametresApplicatif::CreateAvecVersion(
        DepuisUtf8((dossier / "config.xcfg").string()), nullptr, u"2026.2.6");
    creation.Parametres = TypeParamClientSvcMaj{{osmMajAutomatique}, 0, true};
    creation.TerminerApplication = [] {};
    creation.NomTube = tube;
    creation.GestionAttente = FPatience;
    FBasNiveau = CreerReference<TClientBasNiveauSvcMajGraphique>(std::move(creation));
    FBasNiveau->Connecter();
    ASSERT_TRUE(FBasNiveau->EstConnecte());
    FClient =
        CreerReference<TClientSvcMajGraphiqueSecondaire>(IPtr<IClientBasNiveauSvcMaj>(FBasNiveau));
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
  // The wait handler the console's client makes itself when null.
  IPtr<TPatienceInterlocuteur> FPatience;
  TEnregistrementMessagesRepondus FEnregistrement;
  IPtr<TMessagesRepondus> FMessages = FEnregistrement.Service;
  static inline int FNumero = 0;
};

using Lignes = std::vector<std::string>;

}  // namespace

TEST_F(ClientSvcMajGraphiqueService, TheSearchAsksThenHasTheServiceDownloadAndInstall) {
  const std::string telecharger =
      "?Voulez-vous télécharger et installer une version plus récente ?";
  const std::string autres =
      "?QOV est lancé plusieurs fois. Acceptez-vous l'arrêt des autres processus pour mise à "
      "jour ?";
  const struct {
    const char* Cas;
    const char* Derniere;
    bool Disponible;
    int Autres;
    std::deque<bool> Reponses;
    Lignes Messages;
    Lignes Operations;
  } cas[] = {
      {"a newer version",
       "2026.3.0.1",
       false,
       0,
       {true},
       {telecharger},
       {"VersionDisponible", "TelechargerVersion", "NombreAutresClientsDeMemeExecutable",
        "InstallerVersion"}},
      {"already downloaded",
       "2026.3.0.1",
       true,
       0,
       {true},
       {"?Une version plus récente est disponible. Voulez-vous l'installer ?"},
       {"VersionDisponible", "NombreAutresClientsDeMemeExecutable", "InstallerVersion"}},
      {"two other instances stopped",
       "2026.3.0.1",
       false,
       2,
       {true, true},
       {telecharger, autres},
       {"VersionDisponible", "TelechargerVersion", "NombreAutresClientsDeMemeExecutable",
        "InstallerVersion"}},
      {"two other instances kept",
       "2026.3.0.1",
       false,
       2,
       {true, false},
       {telecharger, autres},
       {"VersionDisponible", "TelechargerVersion", "NombreAutresClientsDeMemeExecutable"}},
      {"the same version",
       "2026.2.6.3",
       false,
       0,
       {true},
       {"!Vous disposez déjà de la dernière version."},
       {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    Lancer({{"derniereVersion", c.Derniere},
            {"versionDisponible", c.Disponible},
            {"autresInstances", c.Autres}});
    if (HasFatalFailure()) return;
    FMessages->Messages.clear();
    FMessages->Reponses = c.Reponses;
    EXPECT_FALSE(FClient->LancerMajDerniereVersion(false));
    EXPECT_EQ(FMessages->Messages, c.Messages);
    EXPECT_EQ(Operations(), c.Operations);
    FClient = nullptr;
    FBasNiveau->Arreter();
    FBasNiveau = nullptr;
    FEnfant->FermerEntree();
    FEnfant.reset();
  }
}

namespace {

// The same with the production wait handler noting when its current wait began, for the wait
// window of a held download.
class ClientSvcMajGraphiqueServiceAttente : public ClientSvcMajGraphiqueService {
 protected:
  class TPatienceNotee final : public TPatienceInterlocuteur {
   public:
    KZ_CLASSE(TPatienceNotee, TPatienceInterlocuteur)
    using TPatienceInterlocuteur::TPatienceInterlocuteur;
    // The clock read just before and just after the handler took its own reading.
    int64_t DebutAvant = 0;
    int64_t DebutApres = 0;

   protected:
    void DebutSurveillance() override {
      DebutAvant = Horloge().Tick();
      TPatienceInterlocuteur::DebutSurveillance();
      DebutApres = Horloge().Tick();
    }
  };
  ClientSvcMajGraphiqueServiceAttente() { FPatience = FPatienceNotee; }

  static bool FenetreAttenteVisible() {
    const TKzMerePatience* fenetre = FicheOuverte<TKzMerePatience>();
    return fenetre && fenetre->GetVisible();
  }
  // The idle check of the waiting calls after AMs more of AHorloge.
  static void Inactivite(THorlogeManuelle& AHorloge, int64_t AMs) {
    AHorloge.Avancer(AMs);
    TTimerBoucle::DeclencherEchus();
    Application()->ProcessMessages();
    TServicesApplication::Invoquer(dsiIdle);
  }

  const IPtr<TPatienceNotee> FPatienceNotee{CreerReference<TPatienceNotee>(true)};
};

}  // namespace

TEST_F(ClientSvcMajGraphiqueServiceAttente,
       AHeldDownloadShowsTheWaitWindowPastItsDelayThenInstallsOnceReleased) {
  Lancer({{"derniereVersion", "2026.3.0.1"},
          {"versionDisponible", false},
          {"telechargementRetenu", true}});
  if (HasFatalFailure()) return;
  FMessages->Reponses = {true};
  bool retenu = false;
  bool visibleAuDelai = true;
  bool visibleApres = false;
  // Once the download is asked, a step run inside its call's wait: when the stand-in holds the
  // download, a clock of the test's takes over from the call's start to just past the window's
  // delay, then the download is released.
  FMessages->ApresReponse = [&] {
    Plus([&] {
      while (const std::optional<std::string> ligne = FEnfant->LireLigne(kDelaiEnfantMs))
        if (nlohmann::json::parse(*ligne).contains("retenu")) {
          retenu = true;
          break;
        }
      if (!retenu) return;
      {
        THorlogeManuelle horloge{Horloge().Tick(), Horloge().UTCMs()};
        const TSubstitutionHorloge substitution{horloge};
        const int64_t delai = TPatienceInterlocuteur::kDelaiFenetre;
        Inactivite(horloge, FPatienceNotee->DebutAvant + delai - horloge.Tick());
        visibleAuDelai = FenetreAttenteVisible();
        Inactivite(horloge, FPatienceNotee->DebutApres + delai + 1 - horloge.Tick());
        visibleApres = FenetreAttenteVisible();
      }
      FEnfant->Ecrire("liberer\n");
    });
  };
  EXPECT_FALSE(FClient->LancerMajDerniereVersion(false));
  ASSERT_TRUE(retenu);
  EXPECT_FALSE(visibleAuDelai) << "not at 3000 ms";
  EXPECT_TRUE(visibleApres);
  EXPECT_FALSE(FenetreAttenteVisible()) << "gone with the answer";
  EXPECT_EQ(FMessages->Messages,
            Lignes{"?Voulez-vous télécharger et installer une version plus récente ?"});
  EXPECT_EQ(Operations(), (Lignes{"NombreAutresClientsDeMemeExecutable", "InstallerVersion"}));
}
