#include "console/application/ApplicationAdminServeur.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BouclePrincipaleQt.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"
#include "console/application/FormePrincipaleAdminServeur.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/RacineTests.h"

namespace {

IPtr<IInformationApplication> Information() {
  return CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
      TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo, false,
      TypePaysDistribution::FRANCE, uint8_t{0});
}

// The console's application on the test's loop; once its main window shows, the test looks at it
// and ends the loop.
class TApplicationAdminServeurEssai final : public TApplicationAdminServeur {
 public:
  explicit TApplicationAdminServeurEssai(std::function<void(TFormePrincipaleAdminServeur&)> AVoir)
      : TApplicationAdminServeur(Information(), nullptr), FVoir(std::move(AVoir)) {
    std::unique_ptr<ISourcesBouclePrincipale> sources;
    EXPECT_EQ(CreerSourcesBouclePrincipale(sources), 0u);
    DefinirBouclePrincipale(Application()->CreerBouclePrincipale(std::move(sources)));
  }

 protected:
  void Demarrer() override {
    TApplicationAdminServeur::Demarrer();
    auto* forme = dynamic_cast<TFormePrincipaleAdminServeur*>(Application()->GetMainForm());
    EXPECT_NE(forme, nullptr);
    Application()->ProcessMessages();
    if (forme) FVoir(*forme);
    GetBouclePrincipale()->Terminer();
  }

 private:
  std::function<void(TFormePrincipaleAdminServeur&)> FVoir;
};

class ApplicationAdminServeurTest : public testing::Test {
 protected:
  ApplicationAdminServeurTest() {
    TServicesApplication::Reinitialiser();
    DefinirCodeSortieProcessus(0);
  }
  ~ApplicationAdminServeurTest() override {
    DefinirCodeSortieProcessus(0);
    TServicesApplication::Reinitialiser();
  }
};

TEST_F(ApplicationAdminServeurTest, StartsOffscreenWithItsMainWindowAsAnActiveIdleService) {
  const std::filesystem::path chemin = DossierCaptures() / "console-fenetre-principale-96.png";
  std::string titre;
  bool panneau = false, actif = false;
  {
    TApplicationAdminServeurEssai application([&](TFormePrincipaleAdminServeur& AForme) {
      titre = EnUtf8(AForme.GetCaption());
      panneau = AForme.GetPanelTitre() && AForme.GetPanelTitre()->GetVisible();
      actif = AForme.GetActif();
      EXPECT_TRUE(EnregistrerCapturePng(AForme, String(chemin.u16string())));
    });
    application.Execute();
  }
  EXPECT_EQ(CodeSortieProcessus(), 0);
  EXPECT_FALSE(titre.empty());
  EXPECT_TRUE(panneau);
  EXPECT_TRUE(actif);
  EXPECT_TRUE(std::filesystem::exists(chemin));
  EXPECT_EQ(Application()->GetComponentCount(), 0) << "the window goes with the stop step";
}

}  // namespace
