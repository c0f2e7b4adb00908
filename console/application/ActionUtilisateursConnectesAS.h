#pragma once

#include "console/pages/ActionAffichageUtilisateurConnecte.h"
#include "console/pages/EntiteAvecInterlocuteur.h"

// The connected-users page's actions on a relay: they reach the main server the relay serves,
// through the relay, and do nothing while no such interlocutor is reachable. The users listed are
// the main server's, so the console's own session, which is the relay's, is never among them.
//
// Lifetime: AEntite is not counted; the page that makes the action lives shorter than its entity.
// Thread: main thread.
class TActionUtilisateursConnectesAS final
    : public TImplemente<TObjetInterfacable, IActionAffichageUtilisateurConnecte> {
 public:
  KZ_CLASSE(TActionUtilisateursConnectesAS, TObjetInterfacable)
  explicit TActionUtilisateursConnectesAS(IEntiteAvecInterlocuteur& AEntite)
      : TImplemente(true), FEntite(AEntite) {}

  void DeconnecterSession(const TGUID& AIdSession, TypeModeDeconnexionApplicatif AMode) override;
  void SetObservateur(const IPtr<IActualisable>& AObservateur) override {
    FObservateur = AObservateur;
  }
  TGUID GetIdSessionConsole() override { return TGUID(); }
  void DemanderInfosClientsSelectionnes(const TypeSessionsClients& AClients) override;

 private:
  // Null when no interlocutor of the main server is reachable or it does not offer the service.
  IPtr<IServiceInfosServeur> ServiceInfosServeur();

  IEntiteAvecInterlocuteur& FEntite;
  IPtr<IActualisable> FObservateur;
};
