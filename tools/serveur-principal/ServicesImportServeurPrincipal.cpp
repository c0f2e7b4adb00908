/*
 * Answers the import and close calls without merging any data: calls leave a line in the shared
 * journal, and each service publishes a generic proxy for its interface from DeclarerProxy.
 */
#include "tools/serveur-principal/ServicesImportServeurPrincipal.h"

#include <string>

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "relay/base/Erreurs/AccumulationErreurs.h"

IPtr<IResultat> TServiceImportBaseUtilisateurs::FusionnerDonnees(
    const TBytes& ABaseUtilisateurs, TypeGenresClientMetier AGenresClientMetierSupportes,
    TypeOptionsRecuperation AOptionsRecuperation, uint32_t& ANbGroupesUtilisateursCrees,
    uint32_t& ANbGroupesUtilisateursModifies, uint32_t& ANbUtilisateursCrees,
    uint32_t& ANbUtilisateursModifies) {
  (void)AGenresClientMetierSupportes;
  // Noted before Refuser is read, so a refused import leaves its line too: 300 bytes with an
  // options byte of 2 give "FusionnerDonnees 300 2".
  FJournal.Noter("FusionnerDonnees " + std::to_string(ABaseUtilisateurs.size()) + " " +
                 std::to_string(AOptionsRecuperation.Octets()[0]));
  // Written on both paths, so that the caller reads zeros and not its old values, even after a
  // refusal.
  ANbGroupesUtilisateursCrees = ANbGroupesUtilisateursModifies = 0;
  ANbUtilisateursCrees = ANbUtilisateursModifies = 0;
  return Refuser ? CreerErreur(u"Import refusé") : nullptr;
}

void TServiceImportBaseUtilisateurs::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceImportBaseUtilisateurs>(
      DecrireService<IServiceImportBaseUtilisateurs>(0), kTypeClientTous, false));
}

void TServiceSignalementNetBaseDistante::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceSignalementNetBaseDistante>(
      DecrireService<IServiceSignalementNetBaseDistante>(0), kTypeClientTous, false));
}
