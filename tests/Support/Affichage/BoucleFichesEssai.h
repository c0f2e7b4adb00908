#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BouclePrincipaleQt.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"

// The application's loop on real sources for the test, and every form of the application freed
// at its end.
class TBoucleFichesEssai : public testing::Test {
 protected:
  TBoucleFichesEssai() {
    std::unique_ptr<ISourcesBouclePrincipale> sources;
    EXPECT_EQ(CreerSourcesBouclePrincipale(sources), 0u);
    FBoucle = Application()->CreerBouclePrincipale(std::move(sources));
  }
  ~TBoucleFichesEssai() override { Application()->DestroyComponents(); }

  std::unique_ptr<TBouclePrincipaleQt> FBoucle;
};
