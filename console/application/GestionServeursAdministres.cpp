#include "console/application/GestionServeursAdministres.h"

TGestionServeursAdministres::TGestionServeursAdministres(
    TypeCreationGestionServeursAdministres ACreation)
    : TImplemente(true),
      FCreation(std::move(ACreation)),
      FAbonnes(InstancierInvocateurMultiple(
          EntreeServiceInvocable<IAbonneGestionServeursAdministres>(), geiAbandonner)) {
  // Local mode: the relays of this machine signal their start on the console's sockets.
  if (!FCreation.InfosADistance.Active_MonoServeur &&
      !(FCreation.ListeServeursADistance && FCreation.ListeServeursADistance->GetActive()))
    FGestionsSignalement.push_back(CreerReference<TGestionSignalementServeursAdministrables>(
        this, FCreation.TraitementDiffere, FCreation.NomTube, FCreation.Attente,
        FCreation.InfoProtection));
}

void TGestionServeursAdministres::Initialiser(
    const IPtr<IInterface>& AEntiteInstanciateurServeurs) {
  (void)AEntiteInstanciateurServeurs;
}

void TGestionServeursAdministres::Vider() { FGestionsSignalement.clear(); }

void TGestionServeursAdministres::ChargerServeursLocaux(bool AAvecNotification) {
  (void)AAvecNotification;
}
