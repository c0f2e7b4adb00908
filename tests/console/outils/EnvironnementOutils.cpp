// The console's display units and the selection lists' started, as the console's start-up does.

#include "CommunProduits/Affichage/Controles/ModuleControles.h"
#include "CommunProduits/Affichage/Dessin/ModuleDessin.h"
#include "CommunProduits/Affichage/Selection/ModuleSelection.h"
#include "CommunProduits/Affichage/Widgets/ModuleWidgets.h"
#include "tests/Support/Affichage/EnvironnementModules.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kEnvironnementOutils =
    ::testing::AddGlobalTestEnvironment(
        new TEnvironnementModules<ModuleDessin, ModuleControles, ModuleWidgets, ModuleSelection>);

}  // namespace
