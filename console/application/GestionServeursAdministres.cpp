#include "console/application/GestionServeursAdministres.h"

TGestionServeursAdministres::TGestionServeursAdministres(
    TypeCreationGestionServeursAdministres ACreation)
    : TImplemente(true),
      FCreation(std::move(ACreation)),
      FAbonnes(InstancierInvocateurMultiple(
          EntreeServiceInvocable<IAbonneGestionServeursAdministres>(), geiAbandonner)) {}

void TGestionServeursAdministres::Initialiser(
    const IPtr<IInterface>& AEntiteInstanciateurServeurs) {
  (void)AEntiteInstanciateurServeurs;
}

void TGestionServeursAdministres::Vider() {}

void TGestionServeursAdministres::ChargerServeursLocaux(bool AAvecNotification) {
  (void)AAvecNotification;
}
