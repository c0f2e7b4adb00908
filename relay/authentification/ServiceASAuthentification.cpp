/*
 * Serves the administration login as a chain of calls linked by sealed opaque data rather than by
 * state kept per caller. With a password the order is InitialiserLogin, IdentifierUtilisateur,
 * AuthentifierUtilisateur, then SeLoguer; where no password is needed, AuthentificationNecessaire
 * issues an already proven context and SeLoguer follows directly. SeLoguer turns a proven context
 * into a session and its token; SeDeloguer, on the asynchronous service, closes the caller's
 * sessions and puts its channel back to clear. Failures along the way feed the blacklist, which
 * can stop a caller at several of these steps.
 */
#include "relay/authentification/ServiceASAuthentification.h"

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Communication/Intermediaires/CleReponseAuthentification.h"
#include "CommunProduits/Securite/Crypto/ChiffreurLoginMotDePasse.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "relay/connexions/InformationsConnexion.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"

const StringView kMessageAuthentificationInterdite =
    u"Vous n'êtes plus autorisé à demander à vous authentifier, veuillez vous déconnecter.";
const StringView kMessageClientNonHeberge =
    u"Client non hébergé : Renseignement mot de passe obligatoire";
const StringView kMessageDroitsInsuffisantsLogin =
    u"L'utilisateur authentifié n'a pas les droits suffisants.";
const StringView kMessageCompteDesactive = u"Votre compte a été désactivé.";

namespace {

constexpr int32_t kSansSession = 0x100;
constexpr int32_t kCanalChiffre = 0x800000;
constexpr int32_t kOptionsService = 0x2080;

// The answer of AuthentificationNecessaire under the second built-in key, IV all zero.
TBytes ChiffrerSousCleReponse(const TBytes& AClair) {
  TBytes cle = Desoffusquer(CleReponseAuthentificationOffusquee());
  TEffacementEnFin effacement(cle);
  return CreerChiffreurAES(cle, std::nullopt)->Chiffrer(AClair);
}

bool EstPseudoUtilisateur(uint32_t AUtilisateur) {
  return AUtilisateur == kUtilisateurAdministrateurAnonyme ||
         AUtilisateur == kUtilisateurSuperAdministrateurACreer;
}

}  // namespace

TServiceASAuthentification::TServiceASAuthentification(
    TListeProxiesServicesInvocables& AListe, TypeParametresServiceASAuthentification AParametres)
    : TServiceASAuthentification(AListe, std::move(AParametres), TScelleurContexteLogin()) {}

TServiceASAuthentification::TServiceASAuthentification(
    TListeProxiesServicesInvocables& AListe, TypeParametresServiceASAuthentification AParametres,
    TScelleurContexteLogin AScelleur)
    : TImplemente(AListe), F(std::move(AParametres)), FScelleur(std::move(AScelleur)) {}

IPtr<IInfoServiceInvocable> DescriptionServiceASAuthentification() {
  IPtr<IInfoServiceInvocable> info =
      CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
          KzDeclarationDe<IServiceASAuthentification>::Declaration(), kOptionsService);
  // These methods come before SeLoguer has opened a session, so they cannot ask for one. A new
  // method of the login chain needs the same setting.
  for (const StringView methode :
       {u"AuthentificationNecessaire", u"InitialiserLogin", u"IdentifierUtilisateur",
        u"AuthentifierUtilisateur", u"GetModeDeverrouillageSpecialHebergement",
        u"BaseUtilisateursPrete"})
    info->ChercherMethode(methode)->SetAutorisationsSpeciales(kSansSession);
  // By the time of SeLoguer, AuthentificationNecessaire or AuthentifierUtilisateur has installed a
  // secret on the caller's channel, which is why this method can be bound to a ciphered one.
  info->ChercherMethode(u"SeLoguer")->SetAutorisationsSpeciales(kCanalChiffre);
  return info;
}

IPtr<IInfoServiceInvocable> DescriptionServiceASAuthentificationAsync() {
  IPtr<IInfoServiceInvocable> info =
      CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
          KzDeclarationDe<IServiceASAuthentificationAsync>::Declaration(), kOptionsService);
  info->ChercherMethode(u"SeDeloguer")->SetAutorisationsSpeciales(kSansSession);
  return info;
}

void TServiceASAuthentification::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceASAuthentification>(
      DescriptionServiceASAuthentification(), kTypeClientTous, false));
}

// Does not return: it closes the caller's channel, then throws. Callers rely on that and go on
// without a return of their own. A failure to close is swallowed so that the caller of this method
// still sees the authentication error.
void TServiceASAuthentification::Couper() {
  try {
    F.Appelant->Deconnecter();
  } catch (const Exception&) {
    // The caller is gone already.
  }
  throw ESAEchecAuthentification(String(kMessageAuthentificationInterdite));
}

// Opens the opaque data and ties it to the peer that presents it: a context sealed for another
// interlocutor is treated like one that is expired or unreadable, and cuts the channel.
TypeContexteLogin TServiceASAuthentification::Ouvrir(const TBytes& ADonneesOpaques) {
  TypeContexteLogin contexte;
  if (!FScelleur.Ouvrir(ADonneesOpaques, contexte) ||
      contexte.IdInterlocuteur != F.Appelant->GetIdAppelant())
    Couper();
  return contexte;
}

// Issues the first context of a login. A caller without a blacklist identifier is cut off, since
// its failures could not be counted; one that the blacklist refuses gets empty bytes, which
// callers must treat as a refusal and not as a context.
TBytes TServiceASAuthentification::EmettreContexte(uint32_t AUtilisateur, bool AHeberge,
                                                   bool AAuthentifie) {
  const TypeItineraire itineraire = F.Appelant->GetItineraire();
  TGUID idBlacklistage;
  if (!LireIdBlacklistage(itineraire, idBlacklistage)) Couper();
  if (!F.Blacklistage->PeutDemanderAuthentification(idBlacklistage, itineraire)) return {};
  return FScelleur.Sceller(
      {F.Appelant->GetIdAppelant(), idBlacklistage, AUtilisateur, AHeberge, AAuthentifie});
}

// Null as long as the users base is absent or not loaded. Callers handle null themselves, because
// a missing table and an empty one do not lead to the same answer.
TXiUtilisateur* TServiceASAuthentification::Utilisateurs() {
  TBaseXiUTI* base = F.BaseUtilisateurs ? F.BaseUtilisateurs->GetBaseXiUTI() : nullptr;
  return base && base->EtatChargement() != 0 ? base->Utilisateur : nullptr;
}

// True when the account test exists and says there is no account. Without that test both this
// method and UtilisateursAttendus give false: nothing is concluded either way.
bool TServiceASAuthentification::AucunUtilisateurAVenir() {
  return F.CompteServeurPrincipal && !F.CompteServeurPrincipal();
}

// An account is held but the main server is not connected, so a table without a super
// administrator may merely be incomplete. AuthentificationNecessaire then grants no anonymous
// access.
bool TServiceASAuthentification::UtilisateursAttendus() {
  return F.CompteServeurPrincipal && F.CompteServeurPrincipal() &&
         !(F.Fournisseur && F.Fournisseur->TrouverInterlocuteur(kRoleServeurPrincipal));
}

// Grants access without a password in two cases: a hosted client whose special unlocking is on,
// and the anonymous administration of a relay that has no usable super administrator. Empty bytes,
// with empty opaque data, mean that no such access is given.
TBytes TServiceASAuthentification::AuthentificationNecessaire(bool ACasHeberge,
                                                              TBytes& ADonneesOpaques) {
  ADonneesOpaques.clear();
  if (ACasHeberge && !(F.InformationsHebergement && F.InformationsHebergement->EstHeberge() &&
                       GetModeDeverrouillageSpecialHebergement() == MDSH_Vesk))
    throw Exception(String(kMessageClientNonHeberge));
  TXiUtilisateur* utilisateurs = Utilisateurs();
  // A relay that holds no account with a main server has no users to come: its base, never
  // loaded, is as empty as a loaded one without users.
  if (!utilisateurs && (ACasHeberge || !AucunUtilisateurAVenir())) return {};
  TypeReponseAuthentificationASUtilisateur reponse;
  uint32_t utilisateur;
  if (ACasHeberge) {
    // The table is not null here: a hosted request without it has already returned. In the other
    // branch it may be null, hence the test there.
    utilisateur = utilisateurs->NumeroSuperAdministrateurPrincipal();
    const TypeUtilisateur* article = utilisateurs->Contenu(utilisateur);
    if (!article) throw EExceptionArticleInexistant(utilisateurs, utilisateur);
    reponse.IdentUtilisateur = article->Ident;
  } else {
    // Anonymous administration sets up a fresh relay, from its own machine only.
    if ((utilisateurs && utilisateurs->ExisteSuperAdministrateurUtilisable(true)) ||
        UtilisateursAttendus() ||
        !EstAppelantSocketLocale(F.Appelant->GetIdentifiant(), F.Appelant->GetItineraire()))
      return {};
    utilisateur = F.SuperAdministrateurACreer ? kUtilisateurSuperAdministrateurACreer
                                              : kUtilisateurAdministrateurAnonyme;
    reponse.IdentUtilisateur = utilisateur;
  }
  // The second condition matters for a hosted client: its user is a real article number, so no
  // creation is announced even when the parameter asks for one.
  reponse.NecessiteCreationSuperAdministrateur =
      F.SuperAdministrateurACreer && utilisateur == kUtilisateurSuperAdministrateurACreer;
  // Sealed as already authenticated, which lets SeLoguer accept it without the password steps. It
  // comes before the channel is keyed, so a refusal by the blacklist leaves the channel as it was.
  TBytes donnees = EmettreContexte(utilisateur, ACasHeberge, true);
  if (donnees.empty()) return {};
  reponse.SecretChiffrement = F.Appelant->ChiffrerCanal();
  TBytes clair = ReponseAuthentificationEnOctets(reponse);
  TEffacementEnFin effacement(clair);
  // Handed out after the channel has its secret, so a failure to key it leaves the opaque data
  // empty.
  ADonneesOpaques = std::move(donnees);
  return ChiffrerSousCleReponse(clair);
}

TBytes TServiceASAuthentification::InitialiserLogin() {
  return EmettreContexte(kUtilisateurAucun, false, false);
}

TypeReponseIdentificationASUtilisateur TServiceASAuthentification::IdentifierUtilisateur(
    TBytes& ADonneesOpaques, const TBytes& AEmpreinteLoginOffusquee) {
  TypeContexteLogin contexte = Ouvrir(ADonneesOpaques);
  // The context must be one that names no user yet; without this rule a context already bound to
  // one user could be switched to another.
  if (contexte.Utilisateur != kUtilisateurAucun) Couper();
  TXiUtilisateur* utilisateurs = Utilisateurs();
  TBytes empreinte;
  const TypeUtilisateur* article = nullptr;
  uint32_t numero = 0;
  if (utilisateurs && EssayerDesoffusquer(AEmpreinteLoginOffusquee, empreinte)) {
    // The table is searched by the SHA-256 of the fingerprint received, not by the fingerprint
    // itself. Number 0 means not found and is not looked up.
    numero = utilisateurs->NumeroDepuisEmpreinteEmpreinteLogin(Sha256Octets(empreinte));
    article = numero ? utilisateurs->Contenu(numero) : nullptr;
  }
  TypeReponseIdentificationASUtilisateur reponse;
  // A user without a defined password takes the same path as an unknown one, since there is
  // nothing to compare an answer with.
  if (article && MotDePasseDefini(article->SecretAuthentification)) {
    const TypeSecretAuthentification& secret = article->SecretAuthentification;
    // The context now names the user but stays unauthenticated; SeLoguer refuses it until
    // AuthentifierUtilisateur has sealed a proven one.
    contexte.Utilisateur = numero;
    reponse.ModeComparaisonLogin = secret.Login.ModeComparaison;
    reponse.ModeComparaisonMotDePasse = ModeComparaisonMotDePasse(secret);
    reponse.AleaPourEmpreinteMotDePasse = GetAlea(secret);
  } else {
    // The same shape as a known user's: a salt drawn afresh, of the form a new password gets.
    reponse.ModeComparaisonLogin = {coIgnoreCase};
    reponse.AleaPourEmpreinteMotDePasse = AleaNouveau();
    // An unknown login counts as a failure here because the next step cannot count it: the context
    // still names no user, and AuthentifierUtilisateur returns at once for such a context.
    F.Blacklistage->EnregistrerTentative(contexte.IdBlacklistage, F.Appelant->GetItineraire(),
                                         false);
  }
  // Sealing again gives the next step a new ten-second validity, and this new text is what the
  // peer must cipher as its answer.
  ADonneesOpaques = FScelleur.Sceller(contexte);
  return reponse;
}

// Challenge and response: the challenge is the opaque data itself, which the peer sends back
// ciphered under a key derived from its login and password. The stored fingerprint yields the same
// key here, so the password does not travel.
TBytes TServiceASAuthentification::AuthentifierUtilisateur(
    TBytes& ADonneesOpaques, const TBytes& AReponseDefiAuthentification) {
  TypeContexteLogin contexte = Ouvrir(ADonneesOpaques);
  if (contexte.Utilisateur == kUtilisateurAucun || EstPseudoUtilisateur(contexte.Utilisateur))
    return {};
  // A refused machine cannot go on guessing with opaque data it still holds.
  const TypeItineraire itineraire = F.Appelant->GetItineraire();
  if (!F.Blacklistage->PeutDemanderAuthentification(contexte.IdBlacklistage, itineraire)) return {};
  TXiUtilisateur* utilisateurs = Utilisateurs();
  const TypeUtilisateur* article =
      utilisateurs ? utilisateurs->Contenu(contexte.Utilisateur) : nullptr;
  if (!article) throw EExceptionArticleInexistant(utilisateurs, contexte.Utilisateur);
  const TypeSecretAuthentification& secret = article->SecretAuthentification;
  const IPtr<IChiffreur> cle = ChiffreurDepuisLoginEtMotDePasse(
      secret.Login, secret.Login.ModeComparaison, GetEmpreinteMotDePasse(secret));
  TBytes dechiffre;
  // Compared with the opaque data exactly as received, so that parameter must not be sealed again
  // before this point. Data that does not decipher and data that differs are the same failure.
  const bool correct = cle->EssayerDechiffrer(AReponseDefiAuthentification, dechiffre) &&
                       dechiffre == ADonneesOpaques;
  TBytes resultat;
  if (correct) {
    TypeReponseAuthentificationASUtilisateur reponse;
    reponse.IdentUtilisateur = article->Ident;
    reponse.SecretChiffrement = F.Appelant->ChiffrerCanal();
    TBytes clair = ReponseAuthentificationEnOctets(reponse);
    TEffacementEnFin effacement(clair);
    // Ciphered under the password key, so the channel secret can be read by a peer that knows the
    // password. After a wrong answer the result is empty and the opaque data is unchanged.
    resultat = cle->Chiffrer(clair);
    contexte.Authentifie = true;
    ADonneesOpaques = FScelleur.Sceller(contexte);
  }
  F.Blacklistage->EnregistrerTentative(contexte.IdBlacklistage, itineraire, correct);
  return resultat;
}

// Gives the reason for refusing a session, or an empty text to allow it. Pseudo-users have no
// article and pass at once; a user whose article has gone since the context was sealed raises an
// exception instead of a refusal.
String TServiceASAuthentification::RefusSeLoguer(uint32_t AUtilisateur, bool AHeberge) {
  if (EstPseudoUtilisateur(AUtilisateur)) return {};
  TXiUtilisateur* utilisateurs = Utilisateurs();
  const TypeUtilisateur* article = utilisateurs ? utilisateurs->Contenu(AUtilisateur) : nullptr;
  if (!article) throw EExceptionArticleInexistant(utilisateurs, AUtilisateur);
  // A hosted client skips the disabled-account test but not the rights test that follows.
  if (!AHeberge && TXiUtilisateur::ConnexionInterdite(*article))
    return String(kMessageCompteDesactive);
  const bool autorise = F.ModeDroits == mdaSuperAdministrateur
                            ? TXiUtilisateur::EstSuperAdministrateur(*article)
                            : article->FonctionsUtilisateur.Contient(FU_AdminBasePotentiel);
  return autorise ? String() : String(kMessageDroitsInsuffisantsLogin);
}

bool TServiceASAuthentification::SeLoguer(const TBytes& ADonneesOpaques,
                                          TypeJetonLogin& AJetonObtenu, String& AMessageRefus) {
  // Both outputs are cleared before anything can fail, so no earlier token or message survives a
  // refusal.
  AJetonObtenu = TypeJetonLogin();
  AMessageRefus.clear();
  const TypeContexteLogin contexte = Ouvrir(ADonneesOpaques);
  // A channel keyed by an earlier login proves nothing about this one.
  if (contexte.Utilisateur == kUtilisateurAucun || !contexte.Authentifie) {
    AMessageRefus = String(kMessageDroitsInsuffisantsLogin);
    F.Blacklistage->EnregistrerTentative(contexte.IdBlacklistage, F.Appelant->GetItineraire(),
                                         false);
    return false;
  }
  AMessageRefus = RefusSeLoguer(contexte.Utilisateur, contexte.Heberge);
  // A proven user refused for its rights or a disabled account is not counted as a failed login,
  // unlike the unproven context above.
  if (!AMessageRefus.empty()) return false;
  uint32_t ident = contexte.Utilisateur;
  // The context carries an article number while the session is opened under the article's Ident; a
  // pseudo-user's number serves as both. RefusSeLoguer has just found this article, so the lookup
  // is not tested again.
  if (!EstPseudoUtilisateur(ident)) ident = Utilisateurs()->Contenu(ident)->Ident;
  AJetonObtenu = OuvrirSession(ident);
  return true;
}

// Prefers a token from the main server. With no server, no application information, no login
// service, an exception or an empty token, it falls through to a fresh GUID, so a login does not
// depend on the main server being reachable.
TypeJetonLogin TServiceASAuthentification::DemanderJeton(IInformationApplication* AInfoApp,
                                                         uint32_t AIdent) {
  const IPtr<IInterlocuteur> principal =
      F.Fournisseur ? F.Fournisseur->TrouverInterlocuteur(kRoleServeurPrincipal) : nullptr;
  if (principal && AInfoApp)
    if (const IPtr<IServiceLoginVesk> service =
            principal->GetListeProxies().TryGetService<IServiceLoginVesk>()) {
      try {
        TGUID jeton;
        service->GetJetonLogin(
            gsClientExecutable, AInfoApp->GetProduit(), AInfoApp->GetGenreApplication(),
            AInfoApp->GetVersionApplication(), TypeStatutConnexion::DemandeModif,
            TypeStatutConnexion::AutoriseModif, 0, AIdent, PL_Vesk, ML_ModeAdministratif, true,
            !GetInterlocuteurPublie(kRoleServeurPrincipal), String(), String(), jeton);
        if (!jeton.EstVide()) return jeton;
      } catch (const Exception&) {
        // A token of the relay's own serves.
      }
    }
  return NouveauGuid();
}

TypeJetonLogin TServiceASAuthentification::OuvrirSession(uint32_t AIdent) {
  const IPtr<IRefJsonObject> identification = InfoProtectionCible(F.Appelant->GetItineraire());
  uint8_t options = 0;
  const IPtr<IInformationApplication> infoApp =
      TUtilitaireInfoProtection::LireInfoApp(identification, options);
  String poste;
  TUtilitaireInfoProtection::TryGetNomPoste(identification, poste);
  // Obtained before the session is opened, because the session is recorded under this token and
  // the same value goes back to the peer.
  const TypeJetonLogin jeton = DemanderJeton(infoApp.get(), AIdent);
  F.Sessions->OuvrirSessionClientExecutable(
      infoApp->GetProduit(), infoApp->GetGenreApplication(), infoApp->GetVersionApplication(),
      poste, true, TGUID(), false, jeton, NouveauGuid(), F.Appelant->GetIdAppelant(),
      F.Appelant->GetInterlocuteur(), static_cast<uint8_t>(TypeStatutConnexion::DemandeModif),
      static_cast<uint8_t>(TypeStatutConnexion::AutoriseModif), 0, AIdent, PL_Vesk,
      ML_ModeAdministratif, false, 0);
  return jeton;
}

TypeModeDeverrouillageSpecialHebergement
TServiceASAuthentification::GetModeDeverrouillageSpecialHebergement() {
  return F.DeverrouillageHebergement && F.DeverrouillageHebergement->DeverrouillageVesk()
             ? MDSH_Vesk
             : MDSH_Aucun;
}

TypeEtatBaseUtilisateurPrete TServiceASAuthentification::BaseUtilisateursPrete() {
  // Without a provider or a users base there is nothing to question, and the state is reported as
  // not connected.
  if (!F.Fournisseur || !F.BaseUtilisateurs) return EBUP_NonConnecte;
  return F.BaseUtilisateurs->EtatBaseUtilisateursPrete(*F.Fournisseur);
}

void TServiceASAuthentificationAsync::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceASAuthentificationAsync>(
      DescriptionServiceASAuthentificationAsync(), kTypeClientTous, true));
}

// Sessions are closed first, then the channel goes back to clear. The same is done when closing
// fails, before the exception goes on, so the channel does not stay keyed for a login that was
// meant to end.
void TServiceASAuthentificationAsync::SeDeloguer() {
  const TGUID appelant = FAppelant->GetIdAppelant();
  try {
    FSessions->FermerSessionsInterlocuteur(appelant, FAppelant->GetInterlocuteur(), {}, true);
  } catch (...) {
    FAppelant->AnnulerChiffrementCanal();
    throw;
  }
  FAppelant->AnnulerChiffrementCanal();
}
