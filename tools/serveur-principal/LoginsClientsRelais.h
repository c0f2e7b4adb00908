#pragma once

// What the stand-in main server tells a relay's login gateway: the logins of the product's clients
// that reach it through that relay open their sessions there, and their logouts close them. The
// relay's own login is not one of them. Thread: the application's.

#include <map>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "tools/serveur-principal/PasserelleServeurPrincipal.h"
#include "tools/serveur-principal/ServiceLoginServeurPrincipal.h"

class TLoginsClientsRelais {
 public:
  // AServeur: the endpoint whose login service calls this; APasserelle holds the gateway the relay
  // handed over. Both outlive this object.
  TLoginsClientsRelais(TInterlocuteur& AServeur, TServiceSignalementCallbackPasserelle& APasserelle)
      : FServeur(AServeur), FPasserelle(APasserelle) {}

  // Within the login service's call.
  void SurLogin(const TUtilisateurLoginPrincipal& AUtilisateur, TypeGenreApplicationVesk AGenre,
                const TGUID& AJeton);
  void SurDelogue(const TGUID& AJeton);

 private:
  TInterlocuteur& FServeur;
  TServiceSignalementCallbackPasserelle& FPasserelle;
  // The client of each session opened at the relay.
  std::map<TGUID, TGUID> FClients;
};
