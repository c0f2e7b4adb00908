/*
 * Receives a relay's login gateway, journals the call and keeps the gateway for later calls
 * towards that relay.
 */
#include "tools/serveur-principal/PasserelleServeurPrincipal.h"

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"

void TServiceSignalementCallbackPasserelle::SignalerNouvellePasserelleLogin(
    const TGUID& AIdentifiantPasserelle, const IPtr<ICallbackPasserelleLogin>& ACallbackLogin) {
  FJournal.Noter("SignalerNouvellePasserelleLogin " + EnUtf8(AIdentifiantPasserelle.Texte()));
  // Gateway and identifier are replaced together, so they describe the same relay; an earlier
  // relay's gateway is dropped here.
  Passerelle = ACallbackLogin;
  IdentifiantPasserelle = AIdentifiantPasserelle;
  FSessions.AjouterRelais(AIdentifiantPasserelle);
}

void TServiceSignalementCallbackPasserelle::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceSignalementCallbackPasserelle>(
      DecrireService<IServiceSignalementCallbackPasserelle>(0), kTypeClientTous, false));
}
