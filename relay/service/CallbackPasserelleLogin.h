#pragma once

// The relay as the gateway of the logins of its clients: the main server calls this callback at
// each step of a login routed through the relay. Each notice becomes a login event, and the
// relay's user sessions follow the logins that succeed and the clients logged out. The callback
// binding only accepts these calls from the main server that received the callback.
// Application thread.

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "CommunProduits/ServicesServeur/ReponsesLogin.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"

// The login events the gateway fires; every one says the client is connected directly.
using TEvenementInitialisationLoginServeur = TDelegue<void(
    const TGUID& AIdInterlocuteur, const TGUID& AIdPasserelle, const String& ANomCanal,
    const String& ANomServiceLogin, const String& AContexte)>;
using TEvenementReponseIdentificationServeur =
    TDelegue<void(const String& ANomCanal, const TGUID& AIdInterlocuteur, bool AConnexionDirecte,
                  uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, const String& AStrIdentite,
                  TypeResultatReponseLogin AResultat)>;
using TEvenementReponseAuthentificationServeur =
    TDelegue<void(const String& ANomCanal, const TGUID& AIdInterlocuteur, bool AConnexionDirecte,
                  TypeResultatReponseLogin AResultat)>;
using TEvenementVerificationCodePIN = TDelegue<void(
    const String& ANomCanal, const TGUID& AIdInterlocuteur, bool AConnexionDirecte, bool ASucces)>;
using TEvenementVerificationCodeSecurite =
    TDelegue<void(TypeGenreCodeSecurite AGenreCodeSecurite, const String& ANomCanal,
                  const TGUID& AIdInterlocuteur, bool AConnexionDirecte, bool ASucces)>;
using TEvenementReponseLoginServeur = TDelegue<void(
    const TGUID& AIdInterlocuteurLogin, const TGUID& AIdSession, uint8_t AGenreUtilisateur,
    TypeStatutConnexion AStatutObtenu, TypeResultatReponseLogin AResultat)>;
using TEvenementAnnulationLoginServeur = TDelegue<void(const TGUID& AIdSession)>;

class TCallbackPasserelleLogin final
    : public TImplemente<TObjetInterfacable, ICallbackPasserelleLogin> {
 public:
  KZ_CLASSE(TCallbackPasserelleLogin, TObjetInterfacable)

  // AEvenementsLogin: the login events' invokers (those of the login-manager registry), which
  // outlive the callback. AServeur: the relay's interlocutor towards the main server, given to
  // the sessions it opens.
  TCallbackPasserelleLogin(TGestionnaireInvocateursMultiples& AEvenementsLogin,
                           IPtr<IInterlocuteur> AServeur,
                           IPtr<IGestionSessionsUtilisateurs> ASessions);

  void SignalerInitialiser(const String& ANomCanal, const TGUID& AIdInterlocuteurLogin,
                           const String& ANomServiceLogin, const String& AContexte) override;
  void SignalerReponseIdentificationClient(const String& ANomCanal,
                                           const TGUID& AIdInterlocuteurLogin,
                                           uint8_t AReponseIdentification,
                                           uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                           const String& AStrIdentite) override;
  void SignalerReponseAuthentificationClient(const String& ANomCanal,
                                             const TGUID& AIdInterlocuteurLogin,
                                             uint8_t AReponseAuthentification) override;
  void SignalerVerificationCodePIN(const String& ANomCanal, const TGUID& AIdInterlocuteurLogin,
                                   bool ASucces) override;
  void SignalerVerificationCodeSecurite(uint8_t AGenreCodeSecurite, const String& ANomCanal,
                                        const TGUID& AIdInterlocuteurLogin, bool ASucces) override;
  // Opens, or takes back by its reconnection token, the session keyed AJetonLogin of a login
  // the main server allowed; a refused login changes nothing.
  void SignalerReponseLoginClient(
      const TGUID& AIdInterlocuteurLogin, const String& ANomPoste, TypeProduitMorvane AGenreProduit,
      TypeGenreApplicationVesk AGenreClient, const TypeVersion& AVersion,
      TypeStatutConnexion AStatutDemande, TypeStatutConnexion AStatutObtenu,
      bool ARetrogradeEnConsult, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
      uint8_t AProtocoleLogin, TypeModeDeLogin AModeDeLogin, const TGUID& AJetonLogin,
      const TypeMotDePasseOffusque& ATokenReconnexion, const TGUID& AIdReconnexion) override;
  // The cancellation names the session only when there is exactly one; then each is closed.
  void SignalerClientDelogue(const TGUID& AIdInterlocuteurLogin,
                             std::span<const TGUID> ASessionsAFermer) override;

 private:
  template <class TEvenement>
  TEvenement Evenement() {
    return FEvenements.GetInvocateur<TEvenement>()->GetInvocateur();
  }

  TGestionnaireInvocateursMultiples& FEvenements;
  const IPtr<IInterlocuteur> FServeur;
  const IPtr<IGestionSessionsUtilisateurs> FSessions;
};

// Sends the client of a session away: its disconnection-reason callback, when the session's first
// rights hold one, hears AMotif, then the first channel towards it on AInterlocuteur closes.
// Nothing for an unknown session.
void DeconnecterClientSession(const IPtr<IInterlocuteur>& AInterlocuteur,
                              IGestionSessionsUtilisateurs& ASessions, const TGUID& ACleSession,
                              uint8_t AMotif);
