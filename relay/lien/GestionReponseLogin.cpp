/*
 * Turns a login's result into a change of state, a message where one is due and a choice about
 * automatic reconnection. The base class handles the subscription to the login events, and the
 * derived class decides what each result leads to. TGestionnaireLoginClientVesk::SeLoguer
 * publishes the event that ends up here.
 */
#include "relay/lien/GestionReponseLogin.h"

#include "CommunProduits/Base/ChainesRessources.h"

KZ_CHAINE_RESSOURCE(GestionReponseLogin, IdentifiantIncorrect,
                    u"Votre identifiant ou votre mot de passe est incorrect.\r\nPour information, "
                    u"la saisie du mot de passe doit respecter les minuscules et majuscules.");
KZ_CHAINE_RESSOURCE(GestionReponseLogin, AccesImpossible, u"Accès à la base impossible !");
KZ_CHAINE_RESSOURCE(GestionReponseLogin, ConnexionRefusee,
                    u"Vous n'avez pas l'autorisation de vous connecter dans ce mode !");
KZ_CHAINE_RESSOURCE(GestionReponseLogin, CompteDesactive, u"Votre compte a été désactivé.");

TGestionReponseLogin::TGestionReponseLogin(const IPtr<IManagerGestionnairesLoginClient>& AManager)
    : TImplemente(true), FEvenements(AManager->GetGestionEvenementsLogin()) {
  // Subscribes while the derived part is still unbuilt, so no login answer may be published until
  // construction ends.
  FEvenements->GetInvocateurs().GetInvocateur<TEvenementReponseLoginClient>()->Ajouter(Delegue());
}

TGestionReponseLogin::~TGestionReponseLogin() {
  // Built again from the same object and method, to match the delegate added by the constructor.
  FEvenements->GetInvocateurs().GetInvocateur<TEvenementReponseLoginClient>()->Retirer(Delegue());
}

void TGestionReponseLoginVevezo::Signaler(StringView AMessage, StringView ATitre) {
  // Without a message channel the text is dropped, but the caller's state change still follows.
  if (!FMessages) return;
  TypeInfosMessageReseau infos;
  infos.Numero = 1;
  infos.StrMessage = AMessage;
  infos.StrTitre = ATitre;
  FMessages->SignalerEvenementReseau(infos);
}

void TGestionReponseLoginVevezo::SurReponseLogin(uint8_t, uint32_t, TypeStatutConnexion,
                                                 TypeStatutConnexion, bool,
                                                 TypeResultatReponseLogin AResultat,
                                                 const String&) {
  switch (AResultat) {
    case RRL_LoginOk:
      FInformations->SetReconnexionAutomatique(true);
      FMachine->ChangerEtat(Logue);
      break;
    case RRL_LoginInconnu:
    case RRL_MotDePasseIncorrect:
    case RRL_DroitsInsuffisants:
      // Turned off before the cut, so that the setting is already false when the connection goes
      // down.
      FInformations->SetReconnexionAutomatique(false);
      Signaler(ChargerChaine(GestionReponseLogin_RS_IdentifiantIncorrect),
               ChargerChaine(GestionReponseLogin_RS_AccesImpossible));
      FMachine->CouperConnexion();
      break;
    case RRL_ConnexionRefusee:
      Signaler(ChargerChaine(GestionReponseLogin_RS_ConnexionRefusee));
      // The link is kept and the reconnection setting untouched, unlike the refusals that cut the
      // connection.
      FMachine->ChangerEtat(ConnexionPrete);
      break;
    case RRL_UtilisateurDesactive:
      Signaler(ChargerChaine(GestionReponseLogin_RS_CompteDesactive));
      FInformations->SetReconnexionAutomatique(false);
      FMachine->CouperConnexion();
      break;
    default:
      // Other results go back to the ready state without a message.
      FMachine->ChangerEtat(ConnexionPrete);
  }
}
