/*
 * Holds the program's module list and finds each module's resource handle on demand through a
 * replaceable lookup function. The answer is kept in the list entry, so changing the lookup later
 * has no effect on a module already resolved.
 */
#include "CommunProduits/Application/Traduction/ListeModules.h"

#include "CommunProduits/Plateforme/Executable.h"

namespace {

TypeRechercheModuleRessources Recherche = nullptr;

}  // namespace

std::vector<TEnregistrementModule>& ListeModules() {
  static std::vector<TEnregistrementModule> modules{
      {kHandleModuleProgramme, 0, CheminExecutable()}};
  return modules;
}

void DefinirRechercheModuleRessources(TypeRechercheModuleRessources ARecherche) {
  Recherche = ARecherche;
}

THandleModule HandleRessources(THandleModule AModule) {
  for (TEnregistrementModule& module : ListeModules()) {
    if (module.Handle != AModule) continue;
    // The module's own handle is stored when nothing is found, so a failed lookup is not repeated.
    if (module.HandleRessources == 0) {
      const THandleModule trouve = Recherche ? Recherche(module.NomFichier) : 0;
      // The lookup may have attached a resource module to every module already.
      if (module.HandleRessources == 0) module.HandleRessources = trouve ? trouve : module.Handle;
    }
    return module.HandleRessources;
  }
  return 0;
}
