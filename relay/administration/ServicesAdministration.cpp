/*
 * Creates the administration services and registers them in the endpoint's proxy list, handing
 * each the dependencies it needs. All of them share the same session accessor, through which their
 * rights are checked. The two functions are separate so that the endpoint can register other
 * services between them, and the order of the calls inside each is the order of registration.
 */
#include "relay/administration/ServicesAdministration.h"

#include "CommunProduits/Application/OptionsWrapperCommunProduits.h"
#include "CommunProduits/Serialisation/Options/OptionsDeclarees.h"
#include "relay/administration/ServiceASConfCommunication.h"
#include "relay/administration/ServiceASConfigMaj.h"
#include "relay/administration/ServiceASOptionsDynamiquesServeur.h"
#include "relay/administration/ServiceFournisseurJournalEvenements.h"

void DeclarerServicesConfiguration(TListeProxiesServicesInvocables& AListe,
                                   const TypeDependancesServicesAdministration& ADependances) {
  CreerServiceInvocable<TServiceASConfigMaj>(AListe, ADependances.AccesseurSession,
                                             ADependances.ClientSvcMaj);
  CreerServiceInvocable<TServiceASConfCommunication>(AListe, ADependances.AccesseurSession,
                                                     ADependances.Activation);
}

void DeclarerServicesJournauxEtOptions(TListeProxiesServicesInvocables& AListe,
                                       const TypeDependancesServicesAdministration& ADependances) {
  CreerServiceInvocable<TServiceFournisseurJournalEvenements>(
      AListe, ADependances.AccesseurSession, ADependances.Journal, ADependances.Parametres);
  // The order of insertion is the order of the sets in the text sent to consoles.
  TypeWrappersOptions wrappers;
  wrappers.push_back(std::make_unique<TOptionsWrapperCommunProduits>());
  wrappers.push_back(std::make_unique<TOptionsWrapperLibrairies>());
  // The vector holds unique pointers and cannot be copied: the move gives the service sole
  // ownership of the wrappers.
  CreerServiceInvocable<TServiceASOptionsDynamiquesServeur>(AListe, ADependances.AccesseurSession,
                                                            std::move(wrappers));
}
