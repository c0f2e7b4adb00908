/*
 * Connects lookups of resource modules, strings and form descriptions to the loaded language
 * module. Only the first triggers loading; the other two use what is already in place.
 */
#include "CommunProduits/Application/Traduction/HooksTraduction.h"

#include <atomic>

#include "CommunProduits/Application/Traduction/ChangementDeLangue.h"
#include "CommunProduits/Application/Traduction/ListeModules.h"
#include "CommunProduits/Application/Traduction/Traduction.h"

namespace {

std::atomic<TypeLecteurComposant> LecteurComposant{nullptr};

}  // namespace

THandleModule ChercherModuleDeRessources(StringView ANomFichier) {
  try {
    // The result is ignored: if loading fails without an exception, a matching module's current
    // resource handle is still returned.
    ChargerModuleDeRessourcesParDefaut();
    for (const TEnregistrementModule& module : ListeModules())
      if (module.NomFichier == ANomFichier) return module.HandleRessources;
  } catch (...) {
    // The program keeps its own resources.
  }
  return 0;
}

String ChargerChaineRessourceTraduite(const TChaineRessource& AChaine) {
  return ChargerChaineRessource(AChaine, kHandleModuleProgramme,
                                IdentifiantChaineRessource(AChaine));
}

void DefinirLecteurComposant(TypeLecteurComposant ALecteur) { LecteurComposant.store(ALecteur); }

bool LireComposantRessource(StringView ANom, THandleModule, void* AComposant) {
  // Loaded once, so the pointer tested is the one called even if another thread replaces the
  // reader meanwhile.
  const TypeLecteurComposant lecteur = LecteurComposant.load();
  // This shared pointer keeps the module alive while the reader runs.
  const std::shared_ptr<const TModuleLangue> module =
      ModuleLangue(HandleRessources(kHandleModuleProgramme));
  const auto octets = module ? module->Donnees(ANom) : std::nullopt;
  if (!lecteur || !octets) return false;
  lecteur(*octets, AComposant);
  return true;
}
