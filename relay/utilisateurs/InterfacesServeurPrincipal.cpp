#include "relay/utilisateurs/InterfacesServeurPrincipal.h"

#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"

void EnregistrerInterfacesServeurPrincipal() {
  static const bool enregistre = [] {
    TRegistreServicesInvocables::Enregistrer<ICallbackFinFabricationFlux>();
    TRegistreServicesInvocables::Enregistrer<IServiceRecupBaseUtilisateurs>();
    TRegistreServicesInvocables::Enregistrer<IServiceImportBaseUtilisateurs>();
    TRegistreServicesInvocables::Enregistrer<IServiceSignalementNetBaseDistante>();
    TRegistreServicesInvocables::Enregistrer<INotifieurCSModificationDonneesRAMUTI>();
    TRegistreServicesInvocables::Enregistrer<IServiceServeurDonnees>();
    TRegistreServicesInvocables::Enregistrer<IServiceUtilisateur>();
    TRegistreServicesInvocables::Enregistrer<IServiceAffectationUtilisateur>();
    TRegistreServicesInvocables::Enregistrer<INotifCSInfosPublicationEnCours>();
    TRegistreServicesInvocables::Enregistrer<INotifCSDeconnexion>();
    TRegistreServicesInvocables::Enregistrer<ICallbackRaisonDeconnexion>();
    TRegistreServicesInvocables::Enregistrer<IServiceSignalementCallbackRaisonDeconnexion>();
    TRegistreServicesInvocables::Enregistrer<ICallbackPasserelleLogin>();
    TRegistreServicesInvocables::Enregistrer<IServiceSignalementCallbackPasserelle>();
    return true;
  }();
  (void)enregistre;
}
