#pragma once

// The remote calls' units that the pages' tests start, once for the test program: their
// declarations cannot be made twice, so every suite that needs them calls this.

#include "CommunProduits/Base/ModulesProgramme.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/ModuleOptions.h"

inline void InitialiserModulesAppelsEssai() {
  static const TModulesProgramme modules{ModuleObjets,  ModuleConteneurs, ModuleSerialisation,
                                         ModuleOptions, ModuleSecurite,   ModuleCommunication};
}
