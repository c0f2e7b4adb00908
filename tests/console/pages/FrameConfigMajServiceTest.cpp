// The update settings frame on the console's own update client, connected by the frame to the
// stand-in update service in a process of its own: what the frame shows of the service and what
// the service is told of the options.

#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Base/Format.h"
#include "console/pages/FrameConfigMaj.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/console/coquille/ServiceMajConsoleEssai.h"
#include "tests/console/pages/ModulesAppelsEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace FrameConfigMajServiceEssai {

class FrameConfigMajService : public TServiceMajConsoleEssai {
 protected:
  static void SetUpTestSuite() { InitialiserModulesAppelsEssai(); }
  ~FrameConfigMajService() override { TenirMajCtrl(false); }

  static void TenirMajCtrl(bool AEnfoncees) {
    DefinirEtatTouche(VK_SHIFT, AEnfoncees);
    DefinirEtatTouche(VK_CONTROL, AEnfoncees);
  }

  // The frame on a form of its own, created with Shift and Ctrl held for AAvance, filled from the
  // console's client, which it connects.
  TFrameConfigMaj& Creer(bool AAvance) {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 520, 280);
    TenirMajCtrl(AAvance);
    FFrame = CreerComposant<TFrameConfigMaj>(FFiche);
    TenirMajCtrl(false);
    FFrame->SetParent(FFiche);
    FFrame->Initialiser(FClient);
    FFiche->SetClientHeight(FFrame->GetHeight());
    return *FFrame;
  }

  String Produit() { return FClient->GetInformationApplication()->GetLibelleApplication(); }
  static String Texte(const char* AModele, const String& AProduit) {
    return Format(DepuisUtf8(AModele), {AProduit});
  }

  // The options the stand-in was told since the last reading, up to a marker call of the test's
  // own (the frame makes the others), and the description it read of the client once ready.
  std::vector<std::string> OptionsRecues(nlohmann::json* AInfoMaj = nullptr) {
    const std::string repere = "repere-" + std::to_string(++FReperes);
    FBasNiveau->DroitDEcrireDans(DepuisUtf8(repere));
    std::vector<std::string> options;
    const std::string prefixe = "ChangerOptionsMaj " + std::to_string(getpid()) + " ";
    while (const std::optional<std::string> ligne = FEnfant->LireLigne(kDelaiEnfantMs)) {
      const nlohmann::json lue = nlohmann::json::parse(*ligne);
      if (AInfoMaj && lue.contains("infoMaj")) *AInfoMaj = lue["infoMaj"];
      if (!lue.contains("appel")) continue;
      const std::string appel = lue["appel"];
      if (appel == "DroitDEcrireDans " + repere) return options;
      if (appel.starts_with(prefixe)) options.push_back(appel.substr(prefixe.size()));
    }
    ADD_FAILURE() << "no marker from the stand-in";
    return options;
  }

  TForm* FFiche = nullptr;
  TFrameConfigMaj* FFrame = nullptr;
  int FReperes = 0;
};

// Service options are "[<option numbers>] <hour>": automatic 0, fixed hour 1, latest version 2.
TEST_F(FrameConfigMajService, TheSimpleDisplaySendsTheFixedHourOptionsAndTheTypedHourToTheService) {
  FParametresInitiaux = {{osmMajAutomatique, osmMajHeureFixe, osmDerniereVersion}, 390, true};
  Lancer({{"derniereVersion", "2026.2.6.3"}}, false);
  if (HasFatalFailure()) return;
  TFrameConfigMaj& frame = Creer(false);
  ASSERT_TRUE(FClient->EstConnecte()) << "connected by the frame";
  EXPECT_FALSE(frame.LabelConnecte->GetVisible());
  EXPECT_TRUE(frame.PanelMajHeureFixe->GetVisible());
  EXPECT_TRUE(frame.cbMajHeureFixe->GetChecked());
  EXPECT_FALSE(frame.cbMajDesQuePossible->GetVisible());
  EXPECT_FALSE(frame.gbMajAutomatique->GetVisible());
  EXPECT_TRUE(frame.cbMajDemarrage->GetVisible());
  EXPECT_EQ(frame.cbMajDemarrage->GetCaption(),
            Texte("Mettre à jour à chaque démarrage de %s", Produit()));
  EXPECT_EQ(frame.edHeureMaj->GetCaption(), u"06:30");
  EXPECT_TRUE(frame.edHeureMaj->GetEnabled());
  EXPECT_TRUE(frame.btnRechercherMaj->GetEnabled());
  EXPECT_TRUE(frame.btnJournal->GetEnabled());
  nlohmann::json info;
  EXPECT_EQ(OptionsRecues(&info), std::vector<std::string>{}) << "showing them sends nothing";
  EXPECT_EQ(info.value("HeureMaj", -1), 390);
  Capturer(*FFiche, "config-maj-service-simple", 96);

  // Unticked: the client keeps the fixed hour and the latest version, and the service is told
  // that automatic updates are off.
  CocherAvecEvenement(*frame.cbMajHeureFixe, cbUnchecked);
  EXPECT_EQ(FBasNiveau->GetParametres(),
            (TypeParamClientSvcMaj{{osmMajHeureFixe, osmDerniereVersion}, 390, true}));
  EXPECT_FALSE(frame.edHeureMaj->GetEnabled());
  EXPECT_EQ(OptionsRecues(), std::vector<std::string>{"[] 0"});
  CocherAvecEvenement(*frame.cbMajHeureFixe, cbChecked);
  EXPECT_EQ(OptionsRecues(), std::vector<std::string>{"[0,1,2] 390"});

  // Typed in the hour's own entry.
  Plus([] {
    auto& champ = *dynamic_cast<TCustomEdit*>(TSingletonGestionSaisies::ControleTestEnSaisie());
    champ.SelectAll();
    Taper(champ, QStringLiteral("23h59"));
    EnvoyerTouche(champ, Qt::Key_Return);
  });
  frame.edHeureMajClick(frame.edHeureMaj);
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(frame.edHeureMaj->GetCaption(), u"23:59");
  EXPECT_EQ(FBasNiveau->GetParametres(),
            (TypeParamClientSvcMaj{
                {osmMajAutomatique, osmMajHeureFixe, osmDerniereVersion}, 1439, true}));
  EXPECT_EQ(OptionsRecues(), std::vector<std::string>{"[0,1,2] 1439"});
  EXPECT_TRUE(FMessages->Messages.empty());
}

TEST_F(FrameConfigMajService, WithShiftAndCtrlTheConnectedServiceIsSaidInGreen) {
  FParametresInitiaux = {{osmMajAutomatique, osmMajHeureFixe, osmDerniereVersion}, 390, true};
  Lancer({{"derniereVersion", "2026.2.6.3"}}, false);
  if (HasFatalFailure()) return;
  TFrameConfigMaj& frame = Creer(true);
  EXPECT_TRUE(frame.GetAvance());
  ASSERT_TRUE(frame.LabelConnecte->GetVisible());
  EXPECT_EQ(frame.LabelConnecte->GetCaption(),
            Texte("%s est connecté au service de mise à jour.", Produit()));
  EXPECT_EQ(frame.LabelConnecte->GetFont()->GetColor(), clGreen);
  EXPECT_TRUE(frame.gbMajAutomatique->GetVisible());
  EXPECT_TRUE(frame.rbMajHeureFixe->GetVisible());
  EXPECT_TRUE(frame.rbMajDesQuePossible->GetVisible());
  EXPECT_TRUE(frame.rbMajHeureFixe->GetChecked());
  EXPECT_TRUE(frame.cbMajDemarrage->GetVisible());
  EXPECT_FALSE(frame.PanelMajHeureFixe->GetVisible());
  Capturer(*FFiche, "config-maj-service-avancee", 96);

  CocherAvecEvenement(*frame.rbMajDesQuePossible, cbChecked);
  EXPECT_EQ(OptionsRecues(), std::vector<std::string>{"[0,2] 390"});
}

TEST_F(FrameConfigMajService, WithoutTheServiceTheStateIsRedAndTheButtonsDisabled) {
  FParametresInitiaux = {{osmMajAutomatique, osmMajHeureFixe, osmDerniereVersion}, 390, true};
  LancerSansService();
  for (const bool avance : {false, true}) {
    SCOPED_TRACE(avance ? "advanced" : "simple");
    TFrameConfigMaj& frame = Creer(avance);
    EXPECT_FALSE(FClient->EstConnecte());
    ASSERT_TRUE(frame.LabelConnecte->GetVisible());
    EXPECT_EQ(frame.LabelConnecte->GetCaption(),
              Texte("%s ne parvient pas à accéder au service de mise à jour.", Produit()));
    EXPECT_EQ(frame.LabelConnecte->GetFont()->GetColor(), clRed);
    EXPECT_FALSE(frame.hlAction->GetVisible());
    EXPECT_FALSE(frame.btnRechercherMaj->GetEnabled());
    EXPECT_FALSE(frame.btnJournal->GetEnabled());
    Detruire(FFiche);
  }
  // Still editable, and kept by the client.
  TFrameConfigMaj& frame = Creer(false);
  CocherAvecEvenement(*frame.cbMajDemarrage, cbUnchecked);
  EXPECT_EQ(FBasNiveau->GetParametres(),
            (TypeParamClientSvcMaj{
                {osmMajAutomatique, osmMajHeureFixe, osmDerniereVersion}, 390, false}));
  EXPECT_TRUE(FMessages->Messages.empty());
}

}  // namespace FrameConfigMajServiceEssai
