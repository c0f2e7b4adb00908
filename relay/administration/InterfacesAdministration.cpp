/*
 * Adds the administration interfaces below to the registry of invocable services, through one
 * function that callers may invoke repeatedly.
 */
#include "relay/administration/InterfacesAdministration.h"

#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "relay/administration/NotifieursConsoles.h"
#include "relay/administration/ServiceASAdministrationDistance.h"
#include "relay/administration/ServiceASConnexionServeurSecondaire.h"
#include "relay/administration/SignalementConsole.h"

void EnregistrerInterfacesAdministration() {
  // The initialiser of a function-local static runs once: the first call registers, concurrent
  // calls wait for it and later ones skip it. If a registration raised, the static would stay
  // uninitialised and the next call would start again from the first interface.
  static const bool enregistre = [] {
    TRegistreServicesInvocables::Enregistrer<IServiceSignalerServeurAdministrable>();
    TRegistreServicesInvocables::Enregistrer<INotifieurCSAdministrationApplicatifServeur>();
    // Without it the consoles' proxy binds to no invoker and the pushed messages go nowhere.
    TRegistreServicesInvocables::Enregistrer<INotificationMessagesServeur>();
    TRegistreServicesInvocables::Enregistrer<IServiceASAdministrationDistance>();
    TRegistreServicesInvocables::Enregistrer<IServiceASConnexionServeurSecondaire>();
    TRegistreServicesInvocables::Enregistrer<IServiceASConnexionServeurSecondaireAsync>();
    return true;
  }();
  (void)enregistre;
}
