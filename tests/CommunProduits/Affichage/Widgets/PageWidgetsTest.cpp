// The demo's page of the skinned widgets grabbed offscreen (the capture CI keeps).

#include <gtest/gtest.h>

#include <filesystem>

#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tools/affichage/page-widgets.h"

namespace {

class PageWidgets : public TBoucleFichesEssai {};

TEST_F(PageWidgets, GrabbedWithItsControls) {
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(20, 100, 640, 480);
  fiche->Show();
  std::vector<std::string> lignes;
  CreerPageWidgets(*fiche, [&lignes](const std::string& ALigne) { lignes.push_back(ALigne); });
  EXPECT_TRUE(TSingletonDictionnaireExtensions::Connait(IGestionCacheImages::IID));
  for (int i = 0; i < 5; ++i) Application()->ProcessMessages();
  EXPECT_TRUE(EnregistrerCapturePng(
      *fiche, String((DossierCaptures() / "page-widgets-96.png").u16string())));
  Detruire(fiche);
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  EXPECT_TRUE(lignes.empty());
}

}  // namespace
