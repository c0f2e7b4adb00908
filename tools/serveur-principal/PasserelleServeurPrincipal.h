#pragma once

// The stand-in main server's side of a relay's login gateway: the service to which the relay
// hands its gateway after each login. The gateway is kept, and the relay is listed among the
// connected clients.
// Thread: the application's.

#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "tools/serveur-principal/ServicesServeurPrincipal.h"
#include "tools/serveur-principal/SessionsClientsServeurPrincipal.h"

class TServiceSignalementCallbackPasserelle
    : public TImplemente<TServiceInvocable, IServiceSignalementCallbackPasserelle> {
 public:
  KZ_CLASSE(TServiceSignalementCallbackPasserelle, TServiceInvocable)
  TServiceSignalementCallbackPasserelle(TListeProxiesServicesInvocables& AListe,
                                        TJournalServeurPrincipal& AJournal,
                                        TSessionsClientsServeurPrincipal& ASessions)
      : TImplemente(AListe), FJournal(AJournal), FSessions(ASessions) {}

  void SignalerNouvellePasserelleLogin(
      const TGUID& AIdentifiantPasserelle,
      const IPtr<ICallbackPasserelleLogin>& ACallbackLogin) override;

  // The last gateway handed over, and its identifier.
  IPtr<ICallbackPasserelleLogin> Passerelle;
  TGUID IdentifiantPasserelle;

 protected:
  void DeclarerProxy() override;

 private:
  TJournalServeurPrincipal& FJournal;
  TSessionsClientsServeurPrincipal& FSessions;
};
