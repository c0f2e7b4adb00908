/*
 * Turns each login notice from the main server into a login event, whose invoker is looked up in
 * FEvenements by its delegate type. The intermediate steps only reorder and convert their
 * arguments, while an accepted login also thaws or opens a session and a logout closes sessions.
 * Sessions are opened, thawed and closed with the same FServeur. The free function at the end is
 * independent of the callback and works on the interlocutor and registry its caller passes.
 */
#include "relay/service/CallbackPasserelleLogin.h"

#include "CommunProduits/Base/Exception.h"
#include "relay/connexions/InformationsConnexion.h"

namespace {

// The token is a secret: the error does not repeat it.
TGUID JetonReconnexion(StringView ATexte) {
  // A malformed token raises, which ends the login reply before a session is opened or its event
  // fired; it does not fall back to a new session.
  const std::optional<TGUID> jeton = TGUID::Analyser(ATexte);
  if (!jeton) throw Exception(u"Le jeton de reconnexion n'est pas un GUID correct");
  return *jeton;
}

}  // namespace

TCallbackPasserelleLogin::TCallbackPasserelleLogin(TGestionnaireInvocateursMultiples& AEvenementsLogin,
                                                   IPtr<IInterlocuteur> AServeur,
                                                   IPtr<IGestionSessionsUtilisateurs> ASessions)
    : TImplemente(true),
      FEvenements(AEvenementsLogin),
      FServeur(std::move(AServeur)),
      FSessions(std::move(ASessions)) {}

void TCallbackPasserelleLogin::SignalerInitialiser(const String& ANomCanal,
                                                   const TGUID& AIdInterlocuteurLogin,
                                                   const String& ANomServiceLogin,
                                                   const String& AContexte) {
  // The event takes the interlocutor first and the channel name third, unlike the notice. The null
  // GUID fills AIdPasserelle.
  Evenement<TEvenementInitialisationLoginServeur>()(AIdInterlocuteurLogin, TGUID(), ANomCanal,
                                                    ANomServiceLogin, AContexte);
}

void TCallbackPasserelleLogin::SignalerReponseIdentificationClient(
    const String& ANomCanal, const TGUID& AIdInterlocuteurLogin, uint8_t AReponseIdentification,
    uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, const String& AStrIdentite) {
  // The result byte is cast as it stands, so its numbering must stay that of
  // TypeResultatReponseLogin. The literal true is AConnexionDirecte.
  Evenement<TEvenementReponseIdentificationServeur>()(
      ANomCanal, AIdInterlocuteurLogin, true, AGenreUtilisateur, AIdentUtilisateur, AStrIdentite,
      static_cast<TypeResultatReponseLogin>(AReponseIdentification));
}

void TCallbackPasserelleLogin::SignalerReponseAuthentificationClient(
    const String& ANomCanal, const TGUID& AIdInterlocuteurLogin,
    uint8_t AReponseAuthentification) {
  Evenement<TEvenementReponseAuthentificationServeur>()(
      ANomCanal, AIdInterlocuteurLogin, true,
      static_cast<TypeResultatReponseLogin>(AReponseAuthentification));
}

void TCallbackPasserelleLogin::SignalerVerificationCodePIN(const String& ANomCanal,
                                                           const TGUID& AIdInterlocuteurLogin,
                                                           bool ASucces) {
  Evenement<TEvenementVerificationCodePIN>()(ANomCanal, AIdInterlocuteurLogin, true, ASucces);
}

void TCallbackPasserelleLogin::SignalerVerificationCodeSecurite(uint8_t AGenreCodeSecurite,
                                                                const String& ANomCanal,
                                                                const TGUID& AIdInterlocuteurLogin,
                                                                bool ASucces) {
  Evenement<TEvenementVerificationCodeSecurite>()(
      static_cast<TypeGenreCodeSecurite>(AGenreCodeSecurite), ANomCanal, AIdInterlocuteurLogin,
      true, ASucces);
}

void TCallbackPasserelleLogin::SignalerReponseLoginClient(
    const TGUID& AIdInterlocuteurLogin, const String& ANomPoste, TypeProduitMorvane AGenreProduit,
    TypeGenreApplicationVesk AGenreClient, const TypeVersion& AVersion,
    TypeStatutConnexion AStatutDemande, TypeStatutConnexion AStatutObtenu, bool,
    uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, uint8_t AProtocoleLogin,
    TypeModeDeLogin AModeDeLogin, const TGUID& AJetonLogin,
    const TypeMotDePasseOffusque& ATokenReconnexion, const TGUID& AIdReconnexion) {
  // The status obtained decides, not the one asked for: a request for AutoriseModif granted as
  // AutoriseConsult goes on, with demande and obtenu differing. With any other status no event is
  // fired here either.
  if (AStatutObtenu != TypeStatutConnexion::AutoriseModif &&
      AStatutObtenu != TypeStatutConnexion::AutoriseModifRestreinte &&
      AStatutObtenu != TypeStatutConnexion::AutoriseConsult)
    return;
  const uint8_t demande = static_cast<uint8_t>(AStatutDemande);
  const uint8_t obtenu = static_cast<uint8_t>(AStatutObtenu);
  IPtr<ISessionUtilisateur> session;
  // A value never set has no clear text to read.
  const String token = ATokenReconnexion.ValeurOffusquee.empty()
                           ? String()
                           : ATokenReconnexion.GetMotDePasseEnClair();
  // Thawing is tried first so that a returning client gets its former session back; without a
  // token, session stays null and the opening below takes over.
  if (!token.empty())
    session = FSessions->DegelerSession(
        JetonReconnexion(token), AIdInterlocuteurLogin, FServeur, AIdReconnexion,
        CreerDescripteurSession(demande, obtenu, AGenreUtilisateur, AIdentUtilisateur,
                                AProtocoleLogin));
  // Also reached when a well-formed token was given but DegelerSession returned no session, so the
  // accepted login still gets one.
  if (!session)
    FSessions->OuvrirSessionClientExecutable(
        AGenreProduit, AGenreClient, AVersion, ANomPoste, true, TGUID(), false, AJetonLogin,
        AIdReconnexion, AIdInterlocuteurLogin, FServeur, demande, obtenu, AGenreUtilisateur,
        AIdentUtilisateur, AProtocoleLogin, AModeDeLogin, false, 0);
  // Fired last, so that an exception while thawing or opening leaves no success announced.
  Evenement<TEvenementReponseLoginServeur>()(AIdInterlocuteurLogin, AJetonLogin, AGenreUtilisateur,
                                             AStatutObtenu, RRL_LoginOk);
}

void TCallbackPasserelleLogin::SignalerClientDelogue(const TGUID&,
                                                     std::span<const TGUID> ASessionsAFermer) {
  // Fired before the closures. One session to close gives its own GUID; none or two give the null
  // GUID, and with none the loop below does nothing.
  Evenement<TEvenementAnnulationLoginServeur>()(ASessionsAFermer.size() == 1 ? ASessionsAFermer[0]
                                                                             : TGUID());
  for (const TGUID& session : ASessionsAFermer) FSessions->FermerSessionClient(session, FServeur);
}

void DeconnecterClientSession(const IPtr<IInterlocuteur>& AInterlocuteur,
                              IGestionSessionsUtilisateurs& ASessions, const TGUID& ACleSession,
                              uint8_t AMotif) {
  // The registry entry is not closed here: only the notice and the channel closure are done.
  const IPtr<ISessionUtilisateur> session = ASessions.GetSession(ACleSession);
  if (!session) return;
  const std::vector<IPtr<IInterface>> droits = session->GetDroits();
  // The emptiness test must come before front(). A first right without the callback interface
  // skips the notice, but the channel is still closed.
  if (!droits.empty())
    if (const IPtr<ICallbackRaisonDeconnexion> callback =
            Supports<ICallbackRaisonDeconnexion>(droits.front()))
      callback->SurDeconnexionParLeServeur(AMotif);
  // Comes after the callback, since the client has to hear the reason before its channel goes.
  FermerPremierCanal(AInterlocuteur, session->GetIdInterlocuteur());
}
