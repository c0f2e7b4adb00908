/*
 * Maps a login result code to the text shown for it. Each text is a string resource loaded on
 * request, and one switch picks it; nothing is kept between calls.
 */
#include "CommunProduits/ServicesServeur/ReponsesLogin.h"

#include "CommunProduits/Base/ChainesRessources.h"

// A new result needs three things to get a text: its value in the enumeration, a resource here and
// a case in the switch.
KZ_CHAINE_RESSOURCE(ReponsesLogin, Ok, u"Ok");
KZ_CHAINE_RESSOURCE(ReponsesLogin, LoginInconnu, u"Login inconnu");
KZ_CHAINE_RESSOURCE(ReponsesLogin, MotDePasseIncorrect, u"Mot de passe incorrect");
KZ_CHAINE_RESSOURCE(ReponsesLogin, DroitsInsuffisants, u"Droits insuffisants");
KZ_CHAINE_RESSOURCE(ReponsesLogin, GroupeInconnu, u"Groupe inconnu");
KZ_CHAINE_RESSOURCE(ReponsesLogin, DemandeIncompatibleAvecGroupe,
                    u"Demande incompatible avec le groupe de l'utilisateur");
KZ_CHAINE_RESSOURCE(ReponsesLogin, LimiteAtteinte, u"Limite maximum de connexion atteinte");
KZ_CHAINE_RESSOURCE(ReponsesLogin, ConnexionRefusee, u"Connexion refusée");
KZ_CHAINE_RESSOURCE(ReponsesLogin, GenreClientNonAutorise, u"Genre Client non autorisé");
KZ_CHAINE_RESSOURCE(ReponsesLogin, ErreurCas, u"Erreur Cas");
KZ_CHAINE_RESSOURCE(ReponsesLogin, UtilisateurNonRapproche,
                    u"Utilisateur inconnu d'une année antérieure");
KZ_CHAINE_RESSOURCE(ReponsesLogin, TokenAuthExpire, u"Le token authentification est expiré");
KZ_CHAINE_RESSOURCE(ReponsesLogin, UtilisateurDesactive, u"Utilisateur désactivé");

String TexteResultatReponseLogin(TypeResultatReponseLogin AResultat) {
  // The type is an enumeration over uint8_t, so a number received from elsewhere can hold a value
  // with no enumerator, such as 7 or 12; the switch must therefore cope with more than the named
  // results.
  switch (AResultat) {
    case RRL_LoginOk:
      return ChargerChaine(ReponsesLogin_RS_Ok);
    case RRL_LoginInconnu:
      return ChargerChaine(ReponsesLogin_RS_LoginInconnu);
    case RRL_MotDePasseIncorrect:
      return ChargerChaine(ReponsesLogin_RS_MotDePasseIncorrect);
    case RRL_DroitsInsuffisants:
      return ChargerChaine(ReponsesLogin_RS_DroitsInsuffisants);
    case RRL_GroupeInconnu:
      return ChargerChaine(ReponsesLogin_RS_GroupeInconnu);
    case RRL_DemandeIncompatibleAvecGroupe:
      return ChargerChaine(ReponsesLogin_RS_DemandeIncompatibleAvecGroupe);
    case RRL_LimiteAtteinte:
      return ChargerChaine(ReponsesLogin_RS_LimiteAtteinte);
    case RRL_ConnexionRefusee:
      return ChargerChaine(ReponsesLogin_RS_ConnexionRefusee);
    case RRL_GenreClientNonAutorise:
      return ChargerChaine(ReponsesLogin_RS_GenreClientNonAutorise);
    case RRL_ErreurCas:
      return ChargerChaine(ReponsesLogin_RS_ErreurCas);
    case RRL_UtilisateurNonRapproche:
      return ChargerChaine(ReponsesLogin_RS_UtilisateurNonRapproche);
    case RRL_TokenAuthExpire:
      return ChargerChaine(ReponsesLogin_RS_TokenAuthExpire);
    case RRL_UtilisateurDesactive:
      return ChargerChaine(ReponsesLogin_RS_UtilisateurDesactive);
    // RRL_ClientEnAvance (16) and RRL_AnnulationUtilisateur (17) have no case and end here too,
    // like the unnamed values. Because of this default, compilers do not usually warn when a new
    // enumerator lacks a case.
    default:
      return u"???";
  }
}
