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
    TRegistreServicesInvocables::Enregistrer<IServiceLogin>();
    TRegistreServicesInvocables::Enregistrer<IServiceLoginVesk>();
    TRegistreServicesInvocables::Enregistrer<IServiceLoginClientsServeursSecondaires>();
    return true;
  }();
  (void)enregistre;
}

IPtr<IInfoServiceInvocable> DescriptionServiceLoginVesk() {
  const auto info = CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
      KzDeclarationDe<IServiceLoginVesk>::Declaration(), 0);
  for (const StringView methode :
       {u"InitialiserLogin", u"IdentifierUtilisateur", u"AuthentifierUtilisateur"})
    info->ChercherMethode(methode)->SetAutorisationsSpeciales(kAutorisationsSansCleSession);
  info->ChercherMethode(u"SeLoguer")
      ->SetAutorisationsSpeciales(kAutorisationsLoginSansDonneesAnnexes);
  return info;
}
