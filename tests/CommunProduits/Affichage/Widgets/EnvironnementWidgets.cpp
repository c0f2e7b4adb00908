// The widgets' unit started after the controls' environment, as the console's start-up lists it.

#include <gtest/gtest.h>

#include <memory>

#include "CommunProduits/Affichage/Widgets/ModuleWidgets.h"

namespace {

class TEnvironnementWidgets final : public ::testing::Environment {
 public:
  void SetUp() override {
    FModules = std::make_unique<TModulesProgramme>(std::initializer_list<TModule>{ModuleWidgets});
  }
  void TearDown() override { FModules.reset(); }

 private:
  std::unique_ptr<TModulesProgramme> FModules;
};

[[maybe_unused]] ::testing::Environment* const kEnvironnementWidgets =
    ::testing::AddGlobalTestEnvironment(new TEnvironnementWidgets);

}  // namespace
