// The drawing unit started and the icon font registered for the whole program.

#include "CommunProduits/Affichage/Dessin/ModuleDessin.h"
#include "tests/Support/Affichage/EnvironnementModules.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kEnvironnement =
    ::testing::AddGlobalTestEnvironment(new TEnvironnementModules<ModuleDessin>(false));

}  // namespace
