#pragma once

// What the stand-in main server notifies its replicas: a command batch for one changed user and
// the state of a data server, each sent from its serving endpoint to the replica's endpoint named
// by the last image request on it. Thread: the application's.

#include <string>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "relay/base/Fichier/CommandeModification.h"
#include "relay/base/Tables/NetXi.h"
#include "tools/serveur-principal/ServicesServeurPrincipal.h"

// The persisted table of ABase named ANomTable ("Utilisateur", "ServeurDonnees"...).
TNetXi& TableNetServeurPrincipal(TBaseServeurPrincipal& ABase, StringView ANomTable);
// The batch of ACommande alone, as a replica reads it.
TBytes LotCommande(TBaseServeurPrincipal& ABase, TCommandeModification& ACommande);
// Sends ALot, a batch of ABase, from AServeur to the replica's endpoint ACible.
void NotifierLot(TInterlocuteur& AServeur, const TGUID& ACible, TBaseServeurPrincipal& ABase,
                 const TBytes& ALot);

class TNotificationsServeurPrincipal {
 public:
  TNotificationsServeurPrincipal(TInterlocuteur& AServeur, TServicesServeurPrincipal& AServices,
                                 TBaseServeurPrincipal& ABase)
      : FServeur(AServeur), FServices(AServices), FBase(ABase) {}

  // Applies a command of the standard input; false when ACommande is none or no replica named
  // its endpoint yet:
  //   modifier-utilisateur LOGIN NOM MOTDEPASSE   the user of LOGIN renamed, with a new password
  //   etat-serveur ETAT OCTETS                    "MonoServeur" in state ETAT, used by OCTETS
  //                                               (hexadecimal, any length: a replica checks it)
  bool Appliquer(const std::string& ACommande);

 private:
  TInterlocuteur& FServeur;
  TServicesServeurPrincipal& FServices;
  TBaseServeurPrincipal& FBase;
};
