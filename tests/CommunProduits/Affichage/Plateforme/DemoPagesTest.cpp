// The demo's list, widgets, tree and charts pages, each run as its own process and grabbed on the
// 96 and the 144 dpi screen (the captures CI keeps).

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/ProgrammeEnfantEssai.h"

namespace {

// One page of the demo: Option is its command-line switch, Dossier its own folder under the
// captures, Largeur and Hauteur the expected size in pixels on the 96 dpi screen, from which the
// 144 dpi size is derived.
struct TCasPage {
  const char* Option;
  const char* Dossier;
  int Largeur;
  int Hauteur;
};

TEST(DemoPages, ListWidgetsAndTreePagesAreGrabbedAt96And144Dpi) {
  for (const TCasPage& cas : {TCasPage{"--liste", "demo-liste", 640, 480},
                              TCasPage{"--widgets", "demo-widgets", 900, 600},
                              TCasPage{"--arbre", "demo-arbre", 640, 480},
                              TCasPage{"--graphiques", "demo-graphiques", 900, 600}}) {
    SCOPED_TRACE(cas.Option);
    const std::filesystem::path dossier = DossierCaptures() / cas.Dossier;
    std::filesystem::create_directories(dossier);
    // Captures left by an earlier run go first; otherwise a demo that wrote nothing could still
    // pass on old images.
    for (const char* fichier : {"demo-Ecran96.png", "demo-Ecran144.png"})
      std::filesystem::remove(dossier / fichier);
    TProgrammeEnfantEssai demo(KZ_DEMO_AFFICHAGE, {cas.Option, "--capture", dossier.string()});
    ASSERT_TRUE(demo.Lance());
    const std::vector<std::string> lignes = demo.LireLignes(120000);
    const std::optional<int> statut = demo.AttendreFin(10000);
    ASSERT_TRUE(statut);
    // WEXITSTATUS means something only after a normal exit, so WIFEXITED is tested first; a death
    // by signal fails here and prints the raw status.
    EXPECT_TRUE(WIFEXITED(*statut) && WEXITSTATUS(*statut) == 0) << *statut;
    for (const char* ligne :
         {"capture demo-Ecran96.png sur Ecran96", "capture demo-Ecran144.png sur Ecran144"})
      EXPECT_NE(std::find(lignes.begin(), lignes.end(), ligne), lignes.end()) << ligne;
    const QImage image96(QString::fromStdString((dossier / "demo-Ecran96.png").string()));
    const QImage image144(QString::fromStdString((dossier / "demo-Ecran144.png").string()));
    ASSERT_FALSE(image96.isNull());
    ASSERT_FALSE(image144.isNull());
    // 640 x 480 at 96 dpi must become 960 x 720 at 144, and 900 x 600 must become 1350 x 900.
    EXPECT_EQ(image96.size(), QSize(cas.Largeur, cas.Hauteur));
    // The page grows with the screen's dpi.
    EXPECT_EQ(image144.size(), QSize(cas.Largeur * 3 / 2, cas.Hauteur * 3 / 2));
  }
}

}  // namespace
