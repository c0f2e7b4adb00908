#pragma once

// What the stand-in main server tells a relay's login gateway: the logins of the product's clients
// that reach it through that relay open their sessions there, and their logouts close them; both
// reach the list of connected clients. The relay's own login is not one of them. Thread: the
// application's.

#include <map>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "tools/serveur-principal/PasserelleServeurPrincipal.h"
#include "tools/serveur-principal/ServiceLoginServeurPrincipal.h"

class TLoginsClientsRelais {
 public:
  // AServeur: the endpoint whose login service calls this; APasserelle holds the gateway the relay
  // handed over. Both outlive this object.
  TLoginsClientsRelais(TInterlocuteur& AServeur, TServiceSignalementCallbackPasserelle& APasserelle,
                       TSessionsClientsServeurPrincipal& ASessions)
      : FServeur(AServeur), FPasserelle(APasserelle), FSessions(ASessions) {}

  // Within the login service's call.
  void SurLogin(const TUtilisateurLoginPrincipal& AUtilisateur, TypeGenreApplicationVesk AGenre,
                const TGUID& AJeton);
  // Also a console's disconnection of that session; nothing for a session opened elsewhere.
  void SurDelogue(const TGUID& AJeton);

 private:
  TInterlocuteur& FServeur;
  TServiceSignalementCallbackPasserelle& FPasserelle;
  TSessionsClientsServeurPrincipal& FSessions;
  // The client of each session opened at the relay.
  std::map<TGUID, TGUID> FClients;
};
