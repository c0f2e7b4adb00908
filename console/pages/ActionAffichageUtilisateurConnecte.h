#pragma once

#include "CommunProduits/Securite/Droits/ModeDeconnexionApplicatif.h"
#include "CommunProduits/ServicesServeur/InterfaceServiceInfosServeur.h"
#include "console/coquille/ServiceActualisation.h"

// What the connected-users page does to the users it lists, through its server's main server.
// Thread: main thread.
class IActionAffichageUtilisateurConnecte : public IInterface {
 public:
  static constexpr TGUID IID{"{A24FFF76-A2C1-48A6-94BB-39C43F5F3654}"};
  using Parent = IInterface;

  // Disconnects that session with that reason, then refreshes the observer.
  virtual void DeconnecterSession(const TGUID& AIdSession, TypeModeDeconnexionApplicatif AMode) = 0;
  // Refreshed after a disconnection; null detaches it.
  virtual void SetObservateur(const IPtr<IActualisable>& AObservateur) = 0;
  // The console's own session among those listed; the empty GUID when it is none of them.
  virtual TGUID GetIdSessionConsole() = 0;
  // Asks those clients for their information.
  virtual void DemanderInfosClientsSelectionnes(const TypeSessionsClients& AClients) = 0;
};
