#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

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

  // Turns of the loop until AFait holds, or false after ADelaiMs of real time: for what other
  // threads and processes do. The loop is woken every 20 ms so that the bound is kept.
  bool AttendreProcessus(const std::function<bool()>& AFait, int ADelaiMs = 20000) {
    std::atomic<bool> fini{false};
    std::thread reveil([&] {
      while (!fini) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        FBoucle->Reveiller();
      }
    });
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
    while (!AFait() && std::chrono::steady_clock::now() < limite)
      FBoucle->TraiterMessage(IPtr<IConditionFinDAttente>());
    fini = true;
    reveil.join();
    return AFait();
  }

  std::unique_ptr<TBouclePrincipaleQt> FBoucle;
};
