// The update page of a live relay whose update client runs on the stand-in update service: the
// relay's options shown, one change stored by the relay, a search run through the relay.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "console/application/FrameConfigMajAS.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/application/RelaisLogueEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace PageMiseAJourRelaisEssai {

class PageMiseAJourRelais : public RelaisLogueEssai {
 protected:
  // The stand-in's lines until one holds AAppel; false when none came within the delay.
  static bool AppelRecu(TProgrammeEnfantEssai& AService, const std::string& AAppel) {
    while (const std::optional<std::string> ligne = AService.LireLigne(kDelaiMs)) {
      const nlohmann::json json = nlohmann::json::parse(*ligne, nullptr, false);
      if (json.is_object() && json.value("appel", "").starts_with(AAppel)) return true;
    }
    return false;
  }
  TypeParamClientSvcMaj ParametresDuRelais(bool& AConnecte) {
    TypeParamClientSvcMaj parametres;
    TypeVersion meilleure;
    FServeur->GetService<IServiceASConfigMaj>()->GetInformations(parametres, AConnecte, meilleure);
    return parametres;
  }
};

TEST_F(PageMiseAJourRelais, TheRelayOptionsAreShownChangedOnceAndSearchedThroughTheRelay) {
  std::filesystem::create_directories(RacineTests());
  const std::filesystem::path scenario = RacineTests() / "scenario-page-maj.json";
  // A release after the relay's build.
  std::vector<uint32_t> suivante = VersionExecutable().Numeros;
  suivante.resize(4);
  ++suivante[3];
  std::ofstream(scenario) << nlohmann::json{{"tube", EnUtf8(String(kTubeServiceMiseAJour))},
                                            {"derniereVersion",
                                             EnUtf8(TypeVersion(suivante).EnChaine())}}
                                 .dump();
  TProgrammeEnfantEssai service(KZ_SERVICE_MAJ_FACTICE, {scenario.string()});
  ASSERT_TRUE(service.LireLigne(kDelaiMs));
  TRelaisAdministreEssai relais("page-mise-a-jour");
  ASSERT_TRUE(ConnecterEtLoguer(relais));
  bool connecte = false;
  ASSERT_TRUE(AttendreQue([&] {
    ParametresDuRelais(connecte);
    return connecte;
  })) << "the relay's update client never reached the stand-in";
  // The latest version searched for, as the relay's settings say.
  TypeParamClientSvcMaj parametres = ParametresDuRelais(connecte);
  parametres.OptionsMaj.Inclure(osmDerniereVersion);
  parametres.OptionsMaj.Inclure(osmMajHeureFixe);
  FServeur->GetService<IServiceASConfigMaj>()->SetParam(parametres);

  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  fiche->SetBounds(100, 100, 520, 240);
  const IPtr<IInstanciateurFrameAS> instanciateur =
      CreerReference<IInstanciateurFrameAS, TInstanciateurConfigMajAS>(*FServeur);
  auto* page = dynamic_cast<TFrameConfigMajAS*>(instanciateur->CreerFrame(fiche));
  ASSERT_NE(page, nullptr);
  page->SetParent(fiche);
  EXPECT_TRUE(page->EstConnecte());
  EXPECT_EQ(page->GetParametres(), parametres);
  EXPECT_EQ(page->LireParametres(), parametres);
  EXPECT_TRUE(page->PanelMajHeureFixe->GetVisible());
  EXPECT_TRUE(page->btnRechercherMaj->GetVisible());

  const int32_t heure = (parametres.HeureMaj + 61) % 1440;
  page->HeureSaisie(heure / 1440.0);
  parametres.HeureMaj = heure;
  EXPECT_EQ(ParametresDuRelais(connecte), parametres) << "stored by the relay";
  EXPECT_EQ(page->GetParametres(), parametres);

  // The stand-in holds the version already: the question of an install on the relay's machine,
  // asked here and answered No.
  TEnregistrementMessagesEssai messages;
  page->btnRechercherMajClick(nullptr);
  EXPECT_TRUE(AppelRecu(service, "ChercherDerniereVersion")) << "searched through the relay";
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(messages.Messages()[0].find(
                "Une version plus récente est disponible. Voulez-vous l'installer ?"),
            std::string::npos)
      << messages.Messages()[0];
  EXPECT_NE(page->LabelMeilleureVersion->GetCaption(), u"");

  fiche->Show();
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  EXPECT_TRUE(EnregistrerCapturePng(
      *fiche, String((DossierCaptures() / "config-maj-relais-96.png").u16string())));
  Detruire(fiche);
  service.FermerEntree();
}

}  // namespace PageMiseAJourRelaisEssai
