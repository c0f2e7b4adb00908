// The console's display units started and the icon font registered, then the application's
// deferred initialisation run, as the console's start-up does.

#include <gtest/gtest.h>

#include <memory>

#include "CommunProduits/Affichage/Controles/ModuleControles.h"
#include "CommunProduits/Affichage/Dessin/ModuleDessin.h"
#include "CommunProduits/Affichage/Dessin/PoliceIcones.h"
#include "CommunProduits/Affichage/Widgets/ModuleWidgets.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"

namespace {

class TEnvironnementCoquille final : public ::testing::Environment {
 public:
  void SetUp() override {
    FModules = std::make_unique<TModulesProgramme>(
        std::initializer_list<TModule>{ModuleDessin, ModuleControles, ModuleWidgets});
    // Kept for the process, as the application keeps it.
    static const intptr_t police = ChargerPoliceIcones();
    ASSERT_NE(police, 0);
    ExecuterInitialisationDifferee();
  }
  void TearDown() override { FModules.reset(); }

 private:
  std::unique_ptr<TModulesProgramme> FModules;
};

[[maybe_unused]] ::testing::Environment* const kEnvironnementCoquille =
    ::testing::AddGlobalTestEnvironment(new TEnvironnementCoquille);

}  // namespace
