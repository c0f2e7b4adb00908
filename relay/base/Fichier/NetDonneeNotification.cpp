/*
 * Runs a notification command in the item's environment; its failures reach the caller as
 * exceptions, never as a result.
 */
#include "relay/base/Fichier/NetDonneeNotification.h"

IPtr<IResultat> TNetDonneeNotification::ExecuterCommande(IInterface* ACommande) {
  const IPtr<ICommandeNotification> commande =
      Supports<ICommandeNotification>(IPtr<IInterface>(ACommande));
  if (!commande) throw EIntfCastError(u"Interface non supportée");
  commande->Executer(FEnvironnement);
  return nullptr;
}
