#pragma once

// The stand-in main server's side of a relay's login gateway: the service to which the relay
// hands its gateway after each login. The gateway is kept; the stand-in tells it of nothing.
// Thread: the application's.

#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "tools/serveur-principal/ServicesServeurPrincipal.h"

class TServiceSignalementCallbackPasserelle
    : public TImplemente<TServiceInvocable, IServiceSignalementCallbackPasserelle> {
 public:
  KZ_CLASSE(TServiceSignalementCallbackPasserelle, TServiceInvocable)
  TServiceSignalementCallbackPasserelle(TListeProxiesServicesInvocables& AListe,
                                        TJournalServeurPrincipal& AJournal)
      : TImplemente(AListe), FJournal(AJournal) {}

  void SignalerNouvellePasserelleLogin(
      const TGUID& AIdentifiantPasserelle,
      const IPtr<ICallbackPasserelleLogin>& ACallbackLogin) override;

  // The last gateway handed over.
  IPtr<ICallbackPasserelleLogin> Passerelle;

 protected:
  void DeclarerProxy() override;

 private:
  TJournalServeurPrincipal& FJournal;
};
