// The drawing and control units started for the whole program, then the application's deferred
// initialisation run, as the console's start-up does.

#include <gtest/gtest.h>

#include <memory>

#include "CommunProduits/Affichage/Controles/ModuleControles.h"
#include "CommunProduits/Affichage/Dessin/ModuleDessin.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"

namespace {

class TEnvironnementControles final : public ::testing::Environment {
 public:
  void SetUp() override {
    FModules = std::make_unique<TModulesProgramme>(
        std::initializer_list<TModule>{ModuleDessin, ModuleControles});
    ExecuterInitialisationDifferee();
  }
  void TearDown() override { FModules.reset(); }

 private:
  std::unique_ptr<TModulesProgramme> FModules;
};

[[maybe_unused]] ::testing::Environment* const kEnvironnement =
    ::testing::AddGlobalTestEnvironment(new TEnvironnementControles);

}  // namespace
