// The console's update client against the stand-in update service in a process of its own, over
// a real socket: what the user is asked, what the service is asked to do, and the wait window of
// a download that lasts.

#include <gtest/gtest.h>

#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dialogues/MerePatience.h"
#include "CommunProduits/Affichage/Dialogues/PatienceInterlocuteur.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/ModuleOptions.h"
#include "tests/console/coquille/ServiceMajConsoleEssai.h"

namespace {

class ClientSvcMajGraphiqueService : public TServiceMajConsoleEssai {
 protected:
  // The remote calls' units, once for the process.
  static void SetUpTestSuite() {
    static const TModulesProgramme modules{ModuleObjets,  ModuleConteneurs, ModuleSerialisation,
                                           ModuleOptions, ModuleSecurite,   ModuleCommunication};
    ModuleCommunication.Initialiser();
  }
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
