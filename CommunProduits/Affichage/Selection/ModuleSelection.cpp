#include "CommunProduits/Affichage/Selection/ModuleSelection.h"

#include "CommunProduits/Affichage/Selection/KzListeSelec.h"

const TModule ModuleSelection{"Selection", &EnregistrerDescriptionListeSelec,
                              &RetirerDescriptionListeSelec};
