// The drawing unit started and the icon font registered for the whole program, as the console's
// start-up does.

#include <gtest/gtest.h>

#include <memory>

#include "CommunProduits/Affichage/Dessin/ModuleDessin.h"
#include "CommunProduits/Affichage/Dessin/PoliceIcones.h"

namespace {

class TEnvironnementDessin final : public ::testing::Environment {
 public:
  void SetUp() override {
    FModules = std::make_unique<TModulesProgramme>(std::initializer_list<TModule>{ModuleDessin});
    // Kept for the process, as the application keeps it.
    static const intptr_t police = ChargerPoliceIcones();
    ASSERT_NE(police, 0);
  }
  void TearDown() override { FModules.reset(); }

 private:
  std::unique_ptr<TModulesProgramme> FModules;
};

[[maybe_unused]] ::testing::Environment* const kEnvironnement =
    ::testing::AddGlobalTestEnvironment(new TEnvironnementDessin);

}  // namespace
