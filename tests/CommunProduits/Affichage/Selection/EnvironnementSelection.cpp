// The selection lists' unit started, as the console's start-up lists it.

#include <gtest/gtest.h>

#include <memory>

#include "CommunProduits/Affichage/Selection/ModuleSelection.h"

namespace {

class TEnvironnementSelection final : public ::testing::Environment {
 public:
  void SetUp() override {
    FModules =
        std::make_unique<TModulesProgramme>(std::initializer_list<TModule>{ModuleSelection});
  }
  void TearDown() override { FModules.reset(); }

 private:
  std::unique_ptr<TModulesProgramme> FModules;
};

// GoogleTest takes ownership of the environment, hence the bare new. Initialising this constant
// registers it before the tests run; nothing reads the pointer, which is why it is marked
// maybe_unused.
[[maybe_unused]] ::testing::Environment* const kEnvironnementSelection =
    ::testing::AddGlobalTestEnvironment(new TEnvironnementSelection);

}  // namespace
