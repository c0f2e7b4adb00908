// The drawing and control units started, as the console's start-up does.

#include "CommunProduits/Affichage/Controles/ModuleControles.h"
#include "CommunProduits/Affichage/Dessin/ModuleDessin.h"
#include "tests/Support/Affichage/EnvironnementModules.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kEnvironnement = ::testing::AddGlobalTestEnvironment(
    new TEnvironnementModules<ModuleDessin, ModuleControles>);

}  // namespace
