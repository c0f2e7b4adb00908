#include "CommunProduits/Base/ModulesProgramme.h"

TModulesProgramme::TModulesProgramme(std::initializer_list<TModule> AModules) {
  try {
    for (const TModule& module : AModules) {
      if (module.Initialiser) module.Initialiser();
      FInitialises.push_back(module);
    }
  } catch (...) {
    Finaliser();
    throw;
  }
}

TModulesProgramme::~TModulesProgramme() { Finaliser(); }

void TModulesProgramme::Finaliser() noexcept {
  while (!FInitialises.empty()) {
    const TModule module = FInitialises.back();
    FInitialises.pop_back();
    if (!module.Finaliser) continue;
    try {
      module.Finaliser();
    } catch (...) {
      // The process is ending: one module's failure must not keep the others from finalising.
    }
  }
}
