#pragma once

#include <vector>

#include "CommunProduits/Application/Traduction/ModuleLangue.h"
#include "CommunProduits/Base/ChainesRessources.h"

// The run time's list of the program's modules, each with its resource module. Statically
// linked, a program is one module: itself (kHandleModuleProgramme, file /proc/self/exe).
// Thread: main thread, at start-up; read afterwards.
struct TEnregistrementModule {
  THandleModule Handle = 0;
  // 0 until looked up; the module's own handle when it has no resource module.
  THandleModule HandleRessources = 0;
  String NomFichier;
};
std::vector<TEnregistrementModule>& ListeModules();

// The resource-module lookup: the module file's name -> its resource module, 0 for none.
using TypeRechercheModuleRessources = THandleModule (*)(StringView ANomFichier);
void DefinirRechercheModuleRessources(TypeRechercheModuleRessources ARecherche);

// The resource handle of a program module, looked up the first time and kept; the module's own
// handle when the lookup gives 0 or there is none; 0 for a handle not in the list.
THandleModule HandleRessources(THandleModule AModule);
