/*
 * Calls the connector's Demarrer when a deadline has passed, first 4000 ms after construction;
 * each new deadline counts from the late call itself, so missed intervals are not made up.
 */
#include "console/application/ServiceReconnexionServeurAdministre.h"

#include <utility>

#include "CommunProduits/Plateforme/Horloge.h"

TServiceReconnexionServeurAdministre::TServiceReconnexionServeurAdministre(
    IPtr<IConnecteurServiceCommunication> AConnecteur)
    : TServiceVeskNonReentrant(true),
      FConnecteur(std::move(AConnecteur)),
      FEcheance(Horloge().Tick() + kIntervalle) {}

bool TServiceReconnexionServeurAdministre::Executer() {
  const int64_t maintenant = Horloge().Tick();
  if (maintenant < FEcheance) return true;
  FEcheance = maintenant + kIntervalle;
  FConnecteur->Demarrer();
  return true;
}
