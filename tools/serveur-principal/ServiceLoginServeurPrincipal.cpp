/*
 * Runs a login as a chain of calls: InitialiserLogin, IdentifierUtilisateur,
 * AuthentifierUtilisateur, then SeLoguer. Between two calls the progress stays in FEtats under
 * random bytes given to the client, which must present them at the next step. Prendre removes that
 * state and checks its stage, and Confier stores the updated one under new bytes. A wrong password
 * does not break the chain; it is reported by SeLoguer. The optional hooks SurLogin and SurDelogue
 * tell the outside about sessions opened and closed.
 */
#include "tools/serveur-principal/ServiceLoginServeurPrincipal.h"

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Guid.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Securite/Crypto/Aleatoire.h"
#include "CommunProduits/Securite/Crypto/ChiffreurLoginMotDePasse.h"
#include "CommunProduits/Securite/Crypto/Empreintes.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"

namespace {

// Also the size of the salt drawn for an unknown login, which becomes 32 hexadecimal characters.
constexpr size_t kTailleDonneesOpaques = 16;
constexpr size_t kTailleSecretCanal = 16;

std::string Nombre(uint64_t AValeur) { return std::to_string(AValeur); }

}  // namespace

// Gives each state out once: bytes presented again are unknown and raise the same exception as
// bytes never issued. A state at another stage is refused but stays stored, for example when the
// bytes from InitialiserLogin go straight to SeLoguer.
TServiceLoginServeurPrincipal::TypeEtatLogin TServiceLoginServeurPrincipal::Prendre(
    const TBytes& ADonneesOpaques, TypeEtape AEtape) {
  const auto it = FEtats.find(ADonneesOpaques);
  if (it == FEtats.end() || it->second.Etape != AEtape)
    throw Exception(u"Données de login inconnues");
  // Moved out before the erase, which destroys the stored element.
  TypeEtatLogin etat = std::move(it->second);
  FEtats.erase(it);
  return etat;
}

TBytes TServiceLoginServeurPrincipal::Confier(TypeEtatLogin AEtat) {
  TBytes donnees = OctetsAleatoires(kTailleDonneesOpaques);
  FEtats[donnees] = std::move(AEtat);
  return donnees;
}

TBytes TServiceLoginServeurPrincipal::InitialiserLogin(
    TypeGenreApplicationVesk AGenreClient, TypeProduitMorvane AGenreProduit,
    TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin, const String& AGUIDService,
    TypeGenreBaseDemandee AGenreBaseDemandee, const String& AIdentifiantBase,
    uint32_t AIdentServeurDonnees, const String& AContexte) {
  FJournal.Noter(
      "InitialiserLogin " + EnUtf8(AContexte) + " genre=" + Nombre(uint8_t(AGenreClient)) +
      " produit=" + Nombre(uint8_t(AGenreProduit)) + " mode=" + Nombre(AModeLogin) +
      " methode=" + Nombre(AMethodeLogin) + " service=" + EnUtf8(AGUIDService) +
      " base=" + Nombre(AGenreBaseDemandee) + " identifiant=" + EnUtf8(AIdentifiantBase) +
      " serveur=" + Nombre(AIdentServeurDonnees));
  // The empty answer creates no state, so this login cannot go on to the next step.
  if (InitialisationVide) return {};
  // Etape is not set here: its default must be Initialise, the stage that IdentifierUtilisateur
  // asks for.
  TypeEtatLogin etat;
  etat.GenreClient = AGenreClient;
  return Confier(std::move(etat));
}

TypeReponseIdentificationUtilisateurLoginVesk TServiceLoginServeurPrincipal::IdentifierUtilisateur(
    TBytes& ADonneesOpaques, const TBytes& AEmpreinteLoginOffusquee) {
  FJournal.Noter("IdentifierUtilisateur empreinte=" +
                 EnUtf8(OctetsEnHexa(AEmpreinteLoginOffusquee, true)));
  // Recorded before the state is checked, so the bytes of a refused call are kept as well.
  OctetsRecus.push_back(AEmpreinteLoginOffusquee);
  TypeEtatLogin etat = Prendre(ADonneesOpaques, TypeEtape::Initialise);
  TBytes empreinte;
  // The loop does not stop at the first match: when two accounts share a login, the last one wins.
  // A fingerprint that cannot be read is treated as an unknown login.
  if (EssayerDesoffusquer(AEmpreinteLoginOffusquee, empreinte))
    for (const TUtilisateurLoginPrincipal& utilisateur : Utilisateurs)
      if (HacherLogin(utilisateur.Login) == empreinte) etat.Utilisateur = &utilisateur;
  // An unknown login gets a salt all the same: the answer does not tell logins apart.
  etat.Alea = TypeMotDePasseOffusque::Create(
                  etat.Utilisateur ? etat.Utilisateur->Alea
                                   : OctetsEnHexa(OctetsAleatoires(kTailleDonneesOpaques), true))
                  .ValeurOffusquee;
  TypeReponseIdentificationUtilisateurLoginVesk reponse;
  reponse.ModeComparaisonLogin = ModeComparaisonLogin;
  reponse.ModeComparaisonMotDePasse = ModeComparaisonMotDePasse;
  // The same salt is kept in the state, because AuthentifierUtilisateur must hash the password
  // with the one the client received.
  reponse.AleaPourEmpreinteMotDePasse.ValeurOffusquee = etat.Alea;
  etat.Etape = TypeEtape::Identifie;
  ADonneesOpaques = Confier(std::move(etat));
  return reponse;
}

// Checks that the client knows the password without receiving it: the opaque bytes are the
// challenge, and the expected answer is those bytes ciphered with a key derived from the login and
// the password's fingerprint.
TBytes TServiceLoginServeurPrincipal::AuthentifierUtilisateur(
    TBytes& ADonneesOpaques, const TBytes& AReponseDefiAuthentification) {
  // The data ciphered and the answer, which an independent tool can check.
  FJournal.Noter("AuthentifierUtilisateur donnees=" + EnUtf8(OctetsEnHexa(ADonneesOpaques, true)) +
                 " reponse=" + EnUtf8(OctetsEnHexa(AReponseDefiAuthentification, true)));
  OctetsRecus.push_back(AReponseDefiAuthentification);
  TypeEtatLogin etat = Prendre(ADonneesOpaques, TypeEtape::Identifie);
  const TUtilisateurLoginPrincipal* utilisateur = etat.Utilisateur;
  IPtr<IChiffreur> cle;
  if (utilisateur) {
    TypeMotDePasseOffusque alea;
    alea.ValeurOffusquee = etat.Alea;
    // A stored fingerprint takes precedence over the clear password. Accounts added by
    // MemoriserInfosLoginService have only the fingerprint.
    const TypeMotDePasseOffusque empreinte =
        !utilisateur->Empreinte.ValeurOffusquee.empty()
            ? utilisateur->Empreinte
            : HacherMotDePasse(TypeMotDePasseOffusque::Create(utilisateur->MotDePasse), alea,
                               !ModeComparaisonMotDePasse.EstVide());
    cle = ChiffreurDepuisLoginEtMotDePasse(TypeLoginOffusque::Create(utilisateur->Login),
                                           ModeComparaisonLogin, empreinte);
  }
  // Must come before ADonneesOpaques is replaced below, since the client ciphered the old bytes.
  // An unknown user has no key and fails here like a wrong password.
  const bool reussi = cle && cle->Chiffrer(ADonneesOpaques) == AReponseDefiAuthentification;
  etat.Etape = TypeEtape::Authentifie;
  // The null user carries the failure to SeLoguer, which answers RRL_MotDePasseIncorrect.
  if (!reussi) etat.Utilisateur = nullptr;
  ADonneesOpaques = Confier(std::move(etat));
  // Not a whole number of cipher blocks: random blocks alone would decipher once in 256 tries
  // (their last byte read as valid padding).
  if (ReponseIndechiffrable) return OctetsAleatoires(2 * kTailleDonneesOpaques + 1);
  if (!reussi) return {};
  TypeReponseAuthentificationUtilisateur reponse;
  reponse.GenreUtilisateur = utilisateur->Genre;
  reponse.IdentUtilisateur = utilisateur->Ident;
  // Without the hook, the secret is 16 random bytes.
  reponse.SecretChiffrement =
      ChiffrerCanalAppelant ? ChiffrerCanalAppelant() : OctetsAleatoires(kTailleSecretCanal);
  // Ciphered with the key of the challenge, which the client already had to derive in order to
  // answer.
  return cle->Chiffrer(ReponseAuthentificationUtilisateurEnOctets(reponse));
}

TypeResultatReponseLogin TServiceLoginServeurPrincipal::SeLoguer(
    TypeStatutConnexion AStatutDemande, TypeDemandeJeton ADemanderJeton,
    const TypeMotDePasseOffusque&, const TypeMotDePasseOffusque&,
    const std::vector<TypeMotDePasseOffusque>&, const TypeMotDePasseOffusque&,
    const TBytes& ADonneesOpaques, TypeMotDePasseOffusque&, TypeStatutConnexion& AStatutObtenu,
    bool& ARetrogradeEnConsult, TGUID& AJetonObtenu, TypeInfosIHMSecurisationCompte&) {
  FJournal.Noter("SeLoguer statut=" + Nombre(uint8_t(AStatutDemande)) +
                 " jeton=" + Nombre(ADemanderJeton));
  // The state is consumed whatever the result, so a client refused here has to start again from
  // InitialiserLogin.
  const TypeEtatLogin etat = Prendre(ADonneesOpaques, TypeEtape::Authentifie);
  // Tested before ResultatSeLoguer, so a wrong password is reported as such even when another
  // result has been set.
  if (!etat.Utilisateur) return RRL_MotDePasseIncorrect;
  if (ResultatSeLoguer != RRL_LoginOk) return ResultatSeLoguer;
  // The status granted does not depend on AStatutDemande, which is only journalled.
  AStatutObtenu = TypeStatutConnexion::AutoriseModif;
  ARetrogradeEnConsult = false;
  AJetonObtenu = NouveauGuid();
  // Kept for MemoriserInfosLoginService, which gives the account it adds this user's kind and
  // number.
  FDernierLogue = etat.Utilisateur;
  if (SurLogin) SurLogin(*etat.Utilisateur, etat.GenreClient, AJetonObtenu);
  return RRL_LoginOk;
}

void TServiceLoginServeurPrincipal::SeDeloguer(const TGUID& AIdSession) {
  FJournal.Noter("SeDeloguer " + AIdSession.TexteUtf8());
  if (SurDelogue) SurDelogue(AIdSession);
}

void TServiceLoginServeurPrincipal::GetJetonLogin(TypeGenreSession, TypeProduitMorvane,
                                                  TypeGenreApplicationVesk, const TypeVersion&,
                                                  TypeStatutConnexion, TypeStatutConnexion, uint8_t,
                                                  uint32_t AIdentUtilisateur, TypeProtocoleLogin,
                                                  TypeModeDeLogin, bool, bool, const String&,
                                                  const String&, TGUID& AJeton) {
  FJournal.Noter("GetJetonLogin " + Nombre(AIdentUtilisateur));
  // The token is drawn afresh and not stored here.
  AJeton = NouveauGuid();
}

TGUID TServiceLoginServeurPrincipal::RetrouverJetonLogin(
    uint32_t AIdentServeurDonnees, TypeProduitMorvane, TypeGenreApplicationVesk,
    TypeStatutConnexion, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) {
  FJournal.Noter("RetrouverJetonLogin " + Nombre(AIdentServeurDonnees) + " " +
                 Nombre(AGenreUtilisateur) + " " + Nombre(AIdentUtilisateur));
  // Nothing is looked up: two identical requests receive two different tokens.
  return NouveauGuid();
}

void TServiceLoginServeurPrincipal::MemoriserInfosLoginService(
    const String& AIdentService, const TypeLoginOffusque& ALogin,
    const TypeMotDePasseOffusque& AEmpreinteNumerique) {
  FJournal.Noter("MemoriserInfosLoginService " + EnUtf8(AIdentService) + " " +
                 EnUtf8(ALogin.GetLoginEnClair()));
  TUtilisateurLoginPrincipal compte;
  // Kept in clear because IdentifierUtilisateur hashes each account's login to compare it with the
  // fingerprint received.
  compte.Login = ALogin.GetLoginEnClair();
  compte.Empreinte = AEmpreinteNumerique;
  // Before any successful login, the account keeps the default kind and number.
  if (FDernierLogue) {
    compte.Genre = FDernierLogue->Genre;
    compte.Ident = FDernierLogue->Ident;
  }
  Utilisateurs.push_back(std::move(compte));
}

void TServiceLoginServeurPrincipal::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceLoginVesk>(
      DescriptionServiceLoginVesk(), kTypeClientTous, false));
}
