#include "CommunProduits/Internet/ParametresSmtp.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"

KZ_CHAINE_RESSOURCE(ParametresSmtp, ParametresIncomplets,
                    u"Les paramètres d'envoi des e-mails sont incomplets.");

namespace {

// Both tables are indexed by the enumeration's value, so their order must follow the declarations:
// "OAuth" at index 1 is gasOAuth.
constexpr StringView kNomsGenres[] = {u"IdentifiantMotDePasse", u"OAuth"};
constexpr StringView kNomsScenarios[] = {u"CodeGrant", u"DeviceGrant"};

template <class TEnum, size_t N>
bool TexteVersEnum(StringView ATexte, const StringView (&ANoms)[N], TEnum& AValeur) {
  // AValeur is written only on a match: "DeviceGrant" is found at index 1 and gives
  // soaDeviceGrant, while "devicegrant" leaves it unchanged.
  for (size_t i = 0; i < N; ++i)
    if (ATexte == ANoms[i]) {
      AValeur = static_cast<TEnum>(i);
      return true;
    }
  return false;
}

// A secret never set holds no bytes: the obfuscated empty text, with an empty comparison mode.
template <class TSecret>
void CompleterSecret(TSecret& ASecret) {
  if (ASecret.ValeurOffusquee.empty()) AffecterSecretVide(ASecret);
}

// Works on a copy, so that secrets of a constant configuration can be completed for a comparison
// without being altered.
template <class TSecret>
TSecret Complete(TSecret ASecret) {
  CompleterSecret(ASecret);
  return ASecret;
}

// A secret never set compares as the empty one.
template <class TSecret>
bool MemeSecret(const TSecret& A, const TSecret& B) {
  return Complete(A).MemeValeurQue(Complete(B));
}

bool MotDePasseVide(const TypeMotDePasseOffusque& AMotDePasse) {
  // The bytes are tested first, so a secret that was never set is not asked for its clear text.
  return AMotDePasse.ValeurOffusquee.empty() || AMotDePasse.GetMotDePasseEnClair().empty();
}

}  // namespace

bool LoginVide(const TypeLoginOffusque& ALogin) {
  return ALogin.ValeurOffusquee.empty() || ALogin.GetLoginEnClair().empty();
}

bool TexteVersGenreAuthentificationSmtp(StringView ATexte, TypeGenreAuthentificationSmtp& AValeur) {
  return TexteVersEnum(ATexte, kNomsGenres, AValeur);
}

bool TexteVersScenarioOAuth(StringView ATexte, TypeScenarioOAuth& AValeur) {
  return TexteVersEnum(ATexte, kNomsScenarios, AValeur);
}

StringView NomGenreAuthentificationSmtp(TypeGenreAuthentificationSmtp AValeur) {
  // No range check: AValeur must be a declared enumerator, as any other value would index outside
  // the table. The same goes for NomScenarioOAuth.
  return kNomsGenres[static_cast<size_t>(AValeur)];
}

StringView NomScenarioOAuth(TypeScenarioOAuth AValeur) {
  return kNomsScenarios[static_cast<size_t>(AValeur)];
}

String MessageParametresEnvoiIncomplets() {
  return ChargerChaine(ParametresSmtp_RS_ParametresIncomplets);
}

void LeverParametresEnvoiIncomplets() { throw Exception(MessageParametresEnvoiIncomplets()); }

void TypeConfigOAuthSmtp::CompleterValeursParDefaut() {
  CompleterSecret(IdClient);
  CompleterSecret(SecretClient);
  CompleterSecret(JetonAcces);
  CompleterSecret(JetonActualisation);
}

bool TypeConfigOAuthSmtp::ParametresIncomplets(bool AJetonObligatoire) const {
  // Passing false for AJetonObligatoire lets the settings be judged before any token has been
  // obtained.
  if (PointTermJeton.empty() || Etendue.empty() || (AJetonObligatoire && !AvecJetons) ||
      LoginVide(IdClient))
    return true;
  // Only the endpoint of the chosen scenario counts: a device grant is complete without an
  // authorization endpoint.
  return Scenario == TypeScenarioOAuth::soaCodeGrant ? PointTermAutorisation.empty()
                                                     : PointTermPeripherique.empty();
}

bool TypeConfigOAuthSmtp::JetonsOAuthAMettreAJour() const {
  // An expiration left at 0 counts as passed as soon as the clock is above 0; one equal to the
  // current tick does not yet.
  return ExpirationJetonAcces < MaintenantTick();
}

bool TypeConfigOAuthSmtp::MemeValeurQue(const TypeConfigOAuthSmtp& AConfig) const {
  // The plain fields come first, so a difference there spares the work on the secrets.
  if (Scenario != AConfig.Scenario || PointTermAutorisation != AConfig.PointTermAutorisation ||
      PointTermJeton != AConfig.PointTermJeton ||
      PointTermPeripherique != AConfig.PointTermPeripherique || Etendue != AConfig.Etendue ||
      Pkce != AConfig.Pkce || AvecJetons != AConfig.AvecJetons ||
      ExpirationJetonAcces != AConfig.ExpirationJetonAcces ||
      !MemeSecret(IdClient, AConfig.IdClient) || !MemeSecret(SecretClient, AConfig.SecretClient))
    return false;
  // AvecJetons is equal on both sides by now, so testing one is enough; leftover tokens do not
  // matter when it is false.
  return !AvecJetons || (MemeSecret(JetonAcces, AConfig.JetonAcces) &&
                         MemeSecret(JetonActualisation, AConfig.JetonActualisation));
}

// Scenario, Pkce and the tokens are not looked at: a configuration holding nothing else still
// counts as empty.
bool TypeConfigOAuthSmtp::EstVide() const {
  return PointTermAutorisation.empty() && PointTermJeton.empty() && PointTermPeripherique.empty() &&
         Etendue.empty() && LoginVide(IdClient) && MotDePasseVide(SecretClient);
}

void TypeConfigSmtp::CompleterValeursParDefaut() {
  // A name already given is kept; only an empty one is replaced.
  if (NomClient.empty()) NomClient = MinusculesInvariantes(NomCompletMachine());
  CompleterSecret(Identifiant);
  CompleterSecret(MotDePasse);
  ConfigOAuth.CompleterValeursParDefaut();
}

bool TypeConfigSmtp::ParametresIncomplets() const {
  // Settings not confirmed are incomplete even when every field is filled in.
  if (!Confirmes || NomServeur.empty() || PortTcpServeur == 0) return true;
  // Without authentication, the login, the password and the OAuth part are not examined.
  if (!AvecAuthentification) return false;
  // The login is needed for both kinds of authentication, so it is tested before they part.
  if (LoginVide(Identifiant)) return true;
  if (GenreAuthentification == TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse)
    return MotDePasseVide(MotDePasse);
  // Tokens are required here, since this verdict is about being ready to send.
  return ConfigOAuth.ParametresIncomplets(true);
}

void TypeConfigSmtp::Verifier() const {
  if (ParametresIncomplets()) LeverParametresEnvoiIncomplets();
}

bool TypeConfigSmtp::JetonsOAuthAMettreAJour() const {
  // OAuth data left in place after a change to password authentication, or to none, asks for no
  // refresh.
  return AvecAuthentification && GenreAuthentification == TypeGenreAuthentificationSmtp::gasOAuth &&
         ConfigOAuth.JetonsOAuthAMettreAJour();
}

bool TypeConfigSmtp::Equals(const TypeConfigSmtp& AConfig) const {
  // The login, password and OAuth part are compared even when authentication is off, so two
  // configurations can differ by values not in use.
  return AvecAuthentification == AConfig.AvecAuthentification &&
         GenreAuthentification == AConfig.GenreAuthentification &&
         TLSImplicite == AConfig.TLSImplicite && SansChiffrement == AConfig.SansChiffrement &&
         AccepterAnciennesVersionsTLS == AConfig.AccepterAnciennesVersionsTLS &&
         PortTcpServeur == AConfig.PortTcpServeur && TimeOut == AConfig.TimeOut &&
         NomServeur == AConfig.NomServeur && NomClient == AConfig.NomClient &&
         MemeSecret(Identifiant, AConfig.Identifiant) &&
         MemeSecret(MotDePasse, AConfig.MotDePasse) &&
         ConfigOAuth.MemeValeurQue(AConfig.ConfigOAuth);
}

String TypeConfigSmtp::Adresse() const {
  // The server "courrier" with port 25 gives "courrier:25".
  return NomServeur + u":" + DepuisLatin1(std::to_string(PortTcpServeur));
}

TypeInfoExpediteurSmtp TypeInfoExpediteurSmtp::ParDefaut() {
  // Confirmes stays false, so an account made this way is incomplete until someone confirms it.
  TypeInfoExpediteurSmtp info;
  info.TousEnCopieCachee = true;
  info.EnvoyerSurLeServeur = true;
  info.UtiliserIdentiteConnecte = true;
  return info;
}

bool TypeInfoExpediteurSmtp::ParametresIncomplets() const {
  // The address for copies is required only when a copy is kept.
  return !Confirmes || NomEtAdresse.Nom.empty() || NomEtAdresse.Adresse.empty() ||
         (ConserverUneCopie && AdresseDesCopies.empty());
}

// The result is a copy: a change to it reaches the list only through AjouterInfoExpediteur.
TypeInfoExpediteurSmtp TypeComptesExpediteur::GetInfoExpediteur() const {
  for (const TypeInfoExpediteurSmtp& info : InfoExpediteurs)
    if (info.NomEtAdresse.Adresse == CompteUtilise) return info;
  TypeInfoExpediteurSmtp info = TypeInfoExpediteurSmtp::ParDefaut();
  info.NomEtAdresse.Adresse = CompteUtilise;
  return info;
}

void TypeComptesExpediteur::AjouterInfoExpediteur(const TypeInfoExpediteurSmtp& AInfoExpediteur) {
  // Set first, because the search below compares each account with it.
  CompteUtilise = AInfoExpediteur.NomEtAdresse.Adresse;
  for (TypeInfoExpediteurSmtp& info : InfoExpediteurs)
    if (info.NomEtAdresse.Adresse == CompteUtilise) {
      // Replaced in place, so the account keeps its position in the list.
      info = AInfoExpediteur;
      return;
    }
  InfoExpediteurs.push_back(AInfoExpediteur);
}

bool TypeComptesExpediteur::ParametresIncomplets() const {
  for (const TypeInfoExpediteurSmtp& info : InfoExpediteurs)
    if (info.NomEtAdresse.Adresse == CompteUtilise) return info.ParametresIncomplets();
  // An account in use that is not in the list is incomplete, although GetInfoExpediteur would
  // still supply a default for it.
  return true;
}

bool TypeParametresSmtp::ParametresIncomplets() const {
  // The flag read here is that of the account list, not the field of the same name in each
  // account.
  return ComptesExpediteur.ParametresIncomplets() ||
         (!ComptesExpediteur.EnvoyerSurLeServeur && ConfigSmtp.ParametresIncomplets());
}

bool TypeParametresSmtp::JetonsOAuthAMettreAJour() const {
  // When the server sends the mail, the local tokens are not used, so their expiry asks for
  // nothing.
  return !ComptesExpediteur.EnvoyerSurLeServeur && ConfigSmtp.JetonsOAuthAMettreAJour();
}

void TypeParametresSmtp::Verifier() const {
  if (ParametresIncomplets()) LeverParametresEnvoiIncomplets();
}
