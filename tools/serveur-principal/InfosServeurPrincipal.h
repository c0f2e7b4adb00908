#pragma once

// The stand-in main server's account of its connected clients, as a console reaches it through a
// relay: the relays and the sessions opened through their gateways; each call is journalled, and a
// disconnection ends the session (Deconnecter). Thread: the application's.

#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include <functional>

#include "CommunProduits/ServicesServeur/InterfaceServiceInfosServeur.h"
#include "tools/serveur-principal/SessionsClientsServeurPrincipal.h"
#include "tools/serveur-principal/ServicesServeurPrincipal.h"

class TServiceInfosServeurPrincipal final
    : public TImplemente<TServiceInvocable, IServiceInfosServeur> {
 public:
  KZ_CLASSE(TServiceInfosServeurPrincipal, TServiceInvocable)
  TServiceInfosServeurPrincipal(TListeProxiesServicesInvocables& AListe,
                                TJournalServeurPrincipal& AJournal,
                                TSessionsClientsServeurPrincipal& ASessions)
      : TImplemente(AListe), FJournal(AJournal), FSessions(ASessions) {}

  void GetInfosClientsConnectes(TypeFiltresAffSession AFiltres, bool& AServeurModeExclusif,
                                TAffUtilisateurConnecteDynArray& ATableau) override;
  // Journalled as "DeconnecterClientConnecte <session> <mode>"; the session ends.
  void DeconnecterClientConnecte(const TGUID& AIdSessionUtilisateur,
                                 TypeModeDeconnexionApplicatif AMode) override;
  // Journalled as "DemanderInfosClients <session> <workstation> ...".
  void DemanderInfosClients(const TypeSessionsClients& AClientsSuspects) override;
  void NombreClientsConnectes(int32_t& ANbClients, int32_t& ANbVevezo) override;
  void GetModeExclusifServeur(bool& AServeurModeExclusif) override;
  void SetNotifInfosClients(const IPtr<INotifInfosClients>& ANotifInfosClients) override;
  uint32_t GetIdentServeurDonnees() override;

  // Ends a session at the relay that carries it.
  std::function<void(const TGUID&)> Deconnecter;

 protected:
  void DeclarerProxy() override;

 private:
  TJournalServeurPrincipal& FJournal;
  TSessionsClientsServeurPrincipal& FSessions;
  IPtr<INotifInfosClients> FNotifInfosClients;
};
