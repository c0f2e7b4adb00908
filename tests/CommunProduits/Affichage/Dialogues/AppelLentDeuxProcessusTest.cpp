// The demo's slow-call page against serveur-appels in another process: the wait handler on a real
// channel, the loop's idle checks on the manual clock.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dialogues/MerePatience.h"
#include "CommunProduits/Affichage/Noyau/EvenementsApplication.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Application/AttenteApplicationVcl.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/ModuleOptions.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tools/affichage/page-appel-lent.h"

namespace {

constexpr int kDelaiMs = 60000;
const std::string kInterrompu = "appel lent : Appel interrompu sur demande de l'utilisateur";

// The manual clock, once the page is connected: the connection's retries run on loop timers.
struct THorlogeEssai : THorlogeBoucleEssai {
  using THorlogeBoucleEssai::Attendre;
};

class AppelLentDeuxProcessus : public TEtapesModalesEssai {
 protected:
  // The remote calls' units, once for the process: their declarations cannot be made twice.
  static void SetUpTestSuite() {
    static const TModulesProgramme modules{ModuleObjets,  ModuleConteneurs, ModuleSerialisation,
                                           ModuleOptions, ModuleSecurite,   ModuleCommunication};
  }

  AppelLentDeuxProcessus() {
    // The idle services at each idle turn of the loop, as the GUI application base runs them:
    // the channel's notifications reach the main thread there.
    CreerComposant<TApplicationEvents>(Application())->OnIdle =
        TIdleEvent(this, &AppelLentDeuxProcessus::SurInactivite);
    Application()->CreateForm(FPrincipale);
    FPrincipale->SetBounds(100, 100, 400, 300);
    FPrincipale->Show();
    SetActiveWindow(FPrincipale->GetHandle());
    Application()->ProcessMessages();
  }
  ~AppelLentDeuxProcessus() override {
    FHorloge.reset();
    if (FPrincipale) Detruire(FPrincipale);
    Application()->ProcessMessages();
    Screen()->SetCursor(crDefault);
    if (FServeurTue) return;
    // The slow calls left waiting are answered, then the end of its input stops the server, which
    // leaves nothing behind (LeakSanitizer would change its status).
    FServeur.Ecrire("liberer\n");
    FServeur.FermerEntree();
    const std::optional<int> statut = FServeur.AttendreFin(kDelaiMs);
    EXPECT_TRUE(statut && WIFEXITED(*statut) && WEXITSTATUS(*statut) == 0);
  }

  void SetUp() override { CreerPage(true); }

  void CreerPage(bool AAvecInterruption) {
    ASSERT_TRUE(FServeur.Lance());
    const std::optional<std::string> pret = FServeur.LireLigne(kDelaiMs);
    ASSERT_TRUE(pret) << "serveur-appels n'a pas écrit sa ligne";
    FBouton = CreerPageAppelLent(
        *FPrincipale, DepuisUtf8(nlohmann::json::parse(*pret)["tube"].get<std::string>()), FAttente,
        AAvecInterruption, [this](const std::string& ALigne) { Lignes.push_back(ALigne); });
    FHorloge.emplace();
  }

  void SurInactivite(TObject*, bool& ADone) {
    ADone = TServicesApplication::Invoquer(dsiIdle) && ADone;
  }
  // Moves the clock, then the idle step of the loop, which runs the handler's check.
  void Inactivite(int64_t AMs) {
    FHorloge->Attendre(AMs);
    TServicesApplication::Invoquer(dsiIdle);
  }
  static std::vector<TKzMerePatience*> FenetresAttente() {
    std::vector<TKzMerePatience*> fenetres;
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (auto* fenetre = dynamic_cast<TKzMerePatience*>(Screen()->GetForms(i)))
        fenetres.push_back(fenetre);
    return fenetres;
  }
  bool PrincipaleActivee() const { return IsWindowEnabled(FPrincipale->GetHandle()); }
  // The call's wait as the user sees it at once: hourglass, windows disabled, no window yet.
  void ExpectAttenteSansFenetre() {
    EXPECT_EQ(Screen()->GetCursor(), crHourGlass);
    EXPECT_FALSE(PrincipaleActivee());
    EXPECT_TRUE(FenetresAttente().empty());
  }
  // Every sign of the wait gone, the form active again.
  void ExpectCycleFerme() {
    Application()->ProcessMessages();
    EXPECT_EQ(Screen()->GetCursor(), crDefault);
    EXPECT_TRUE(PrincipaleActivee());
    EXPECT_TRUE(FenetresAttente().empty());
    EXPECT_TRUE(FPrincipale->GetActive());
  }

  TProgrammeEnfantEssai FServeur{KZ_SERVEUR_APPELS, {}};
  bool FServeurTue = false;
  IPtr<IAttente> FAttente{CreerReference<IAttente, TAttenteApplicationVcl>(*FBoucle)};
  TForm* FPrincipale = nullptr;
  TKzButton* FBouton = nullptr;
  std::vector<std::string> Lignes;
  std::optional<THorlogeEssai> FHorloge;
};

TEST_F(AppelLentDeuxProcessus, AClickOnInterrompreEndsTheCallAfterTheWindowShowedPastTheDelay) {
  Plus([&] {
    ExpectAttenteSansFenetre();
    Inactivite(3000);
    EXPECT_TRUE(FenetresAttente().empty()) << "not at 3000 ms";
    Inactivite(1);
    ASSERT_EQ(FenetresAttente().size(), 1u);
    TKzMerePatience& fenetre = *FenetresAttente().front();
    EXPECT_TRUE(fenetre.GetVisible());
    ASSERT_EQ(Lignes.size(), 1u);
    EXPECT_EQ(Lignes[0].rfind("attente ", 0), 0u) << Lignes[0];
    Cliquer(*fenetre.GetBoutonInterrompre());
    Inactivite(0);
  });
  Cliquer(*FBouton);
  ASSERT_EQ(Lignes.size(), 2u);
  EXPECT_EQ(Lignes[1], kInterrompu);
  ExpectCycleFerme();
}

TEST_F(AppelLentDeuxProcessus, AnAnswerAfterOneSecondShowsNoWindow) {
  Plus([&] {
    ExpectAttenteSansFenetre();
    Inactivite(1000);
    EXPECT_TRUE(FenetresAttente().empty());
    FServeur.Ecrire("liberer\n");
  });
  Cliquer(*FBouton);
  EXPECT_EQ(Lignes, std::vector<std::string>{"appel lent fini"});
  ExpectCycleFerme();
}

TEST_F(AppelLentDeuxProcessus, TheServerKilledDuringTheWaitClosesTheChannelAndTheCycle) {
  Plus([&] {
    Inactivite(3001);
    EXPECT_EQ(FenetresAttente().size(), 1u);
    FServeur.Signaler(SIGKILL);
    FServeurTue = true;
  });
  Cliquer(*FBouton);
  ASSERT_FALSE(Lignes.empty());
  EXPECT_EQ(Lignes.back(), "appel lent : Le canal de communication a été fermé.");
  ExpectCycleFerme();
}

// The windows are disabled during the wait: the nested calls go through the button's Click.
TEST_F(AppelLentDeuxProcessus, OverlappingCallsMakeOneCycleAndACallDuringTheInterruptionIsRefused) {
  Plus([&] {
    Inactivite(3001);
    ASSERT_EQ(FenetresAttente().size(), 1u);
    Plus([&] {
      EXPECT_EQ(Screen()->GetCursor(), crHourGlass);
      Inactivite(1);
      ASSERT_EQ(FenetresAttente().size(), 1u) << "one window for both calls";
      Cliquer(*FenetresAttente().front()->GetBoutonInterrompre());
      Inactivite(0);
    });
    FBouton->Click();
    // The first call is still registered: its interruption is under way.
    FBouton->Click();
    EXPECT_FALSE(PrincipaleActivee());
  });
  Cliquer(*FBouton);
  ASSERT_EQ(Lignes.size(), 4u);
  EXPECT_EQ(Lignes[0].rfind("attente ", 0), 0u) << Lignes[0];
  EXPECT_EQ(Lignes[1], kInterrompu);
  EXPECT_EQ(Lignes[2], "appel lent : Interruption en cours.");
  EXPECT_EQ(Lignes[3], kInterrompu);
  ExpectCycleFerme();
}

class AppelLentSansInterruption : public AppelLentDeuxProcessus {
 protected:
  void SetUp() override { CreerPage(false); }
};

TEST_F(AppelLentSansInterruption, TheWindowHasNoButtonAndTheCallWaitsItsAnswer) {
  Plus([&] {
    Inactivite(3001);
    ASSERT_EQ(FenetresAttente().size(), 1u);
    TKzMerePatience& fenetre = *FenetresAttente().front();
    EXPECT_FALSE(fenetre.GetBoutonInterrompre()->GetVisible());
    Inactivite(5000);
    EXPECT_EQ(FenetresAttente().size(), 1u);
    FServeur.Ecrire("liberer\n");
  });
  Cliquer(*FBouton);
  ASSERT_FALSE(Lignes.empty());
  EXPECT_EQ(Lignes.back(), "appel lent fini");
  ExpectCycleFerme();
}

}  // namespace
