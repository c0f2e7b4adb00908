#include "CommunProduits/Affichage/Controles/ModuleControles.h"

#include "CommunProduits/Affichage/Controles/CurseursPersonnalises.h"

const TModule ModuleControles{"Controles", &InstallerChargementCurseurs, nullptr};
