#pragma once

// What the stand-in main server notifies its replicas: a command batch for one changed user and
// the state of a data server, each sent from its serving endpoint to the replica's endpoint named
// in the image request, else to every endpoint of role 0x2000 it reaches (as a peer that was never
// asked would aim). Thread: the application's.

#include <string>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "tools/serveur-principal/ServicesServeurPrincipal.h"

class TNotificationsServeurPrincipal {
 public:
  TNotificationsServeurPrincipal(TInterlocuteur& AServeur, TServicesServeurPrincipal& AServices,
                                 TBaseServeurPrincipal& ABase)
      : FServeur(AServeur), FServices(AServices), FBase(ABase) {}

  // Applies a command of the standard input; false when ACommande is none:
  //   modifier-utilisateur LOGIN NOM MOTDEPASSE   the user of LOGIN renamed, with a new password
  //   etat-serveur ETAT OCTETS                    "MonoServeur" in state ETAT, used by OCTETS
  //                                               (hexadecimal, any length: a replica checks it)
  bool Appliquer(const std::string& ACommande);

 private:
  TInterlocuteur& FServeur;
  TServicesServeurPrincipal& FServices;
  TBaseServeurPrincipal& FBase;
};
