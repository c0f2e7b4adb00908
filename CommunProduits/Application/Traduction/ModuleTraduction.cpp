/*
 * Connects the translation to the program through one constant holding a start-up and a shutdown
 * function. Shutdown sets the string loader and the module lookup back to null, in the reverse
 * order of their installation.
 */
#include "CommunProduits/Application/Traduction/ModuleTraduction.h"

#include "CommunProduits/Application/Traduction/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "CommunProduits/Application/Traduction/HooksTraduction.h"
#include "CommunProduits/Application/Traduction/ListeModules.h"
#include "CommunProduits/Application/Traduction/Traduction.h"

namespace {

void InitialiserTraduction() {
  // Set before the string loader: HandleRessources keeps the module's own handle if it is asked
  // while no lookup exists.
  DefinirRechercheModuleRessources(&ChercherModuleDeRessources);
  DefinirChargeurChainesRessources(&ChargerChaineRessourceTraduite);
  InstallerVerificationAuDemarrage();
  EnregistrerGestionDonneesAnnexesPreferencesLinguistiques();
}

void FinaliserTraduction() {
  DefinirChargeurChainesRessources(nullptr);
  DefinirRechercheModuleRessources(nullptr);
}

}  // namespace

const TModule ModuleTraduction{"Traduction", &InitialiserTraduction, &FinaliserTraduction};
