// The demo's page of the console's controls, run as its own process and grabbed.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/ProgrammeEnfantEssai.h"

namespace {

TEST(DemoBoutons, LaPageDesControlesSAfficheEtSeSaisit) {
  const std::filesystem::path dossier = DossierCaptures() / "demo-boutons";
  std::filesystem::create_directories(dossier);
  std::filesystem::remove(dossier / "demo-Ecran96.png");
  TProgrammeEnfantEssai demo(KZ_DEMO_AFFICHAGE, {"--boutons", "--capture", dossier.string()});
  ASSERT_TRUE(demo.Lance());
  const std::vector<std::string> lignes = demo.LireLignes(60000);
  const std::optional<int> statut = demo.AttendreFin(10000);
  ASSERT_TRUE(statut);
  EXPECT_TRUE(WIFEXITED(*statut) && WEXITSTATUS(*statut) == 0) << *statut;
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "pret"), lignes.end());
  const QImage image(QString::fromStdString((dossier / "demo-Ecran96.png").string()));
  ASSERT_FALSE(image.isNull());
  // The buttons' frames and the edit stand out from the form's background.
  int differents = 0;
  const QRgb fond = image.pixel(image.width() - 1, image.height() - 1);
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 300; ++x) differents += image.pixel(x, y) != fond;
  EXPECT_GT(differents, 1000);
}

}  // namespace
