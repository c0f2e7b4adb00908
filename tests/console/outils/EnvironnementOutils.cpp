// The drawing, control and selection units started and the icon font registered, as the console's
// start-up does.

#include "CommunProduits/Affichage/Controles/ModuleControles.h"
#include "CommunProduits/Affichage/Dessin/ModuleDessin.h"
#include "CommunProduits/Affichage/Selection/ModuleSelection.h"
#include "tests/Support/Affichage/EnvironnementModules.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kEnvironnementOutils =
    ::testing::AddGlobalTestEnvironment(
        new TEnvironnementModules<ModuleDessin, ModuleControles, ModuleSelection>);

}  // namespace
