// The drawing and control units started and the icon font registered, as the console's start-up
// does before its first dialog.

#include <gtest/gtest.h>

#include <memory>

#include "CommunProduits/Affichage/Controles/ModuleControles.h"
#include "CommunProduits/Affichage/Dessin/ModuleDessin.h"
#include "CommunProduits/Affichage/Dessin/PoliceIcones.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"

namespace {

class TEnvironnementDialogues final : public ::testing::Environment {
 public:
  void SetUp() override {
    FModules = std::make_unique<TModulesProgramme>(
        std::initializer_list<TModule>{ModuleDessin, ModuleControles});
    static const intptr_t police = ChargerPoliceIcones();
    ASSERT_NE(police, 0);
    ExecuterInitialisationDifferee();
  }
  void TearDown() override { FModules.reset(); }

 private:
  std::unique_ptr<TModulesProgramme> FModules;
};

[[maybe_unused]] ::testing::Environment* const kEnvironnement =
    ::testing::AddGlobalTestEnvironment(new TEnvironnementDialogues);

}  // namespace
