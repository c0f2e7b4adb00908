/*
 * Keeps the SMTP configuration and one sender account as named values of a single key in the
 * current user's hive. Both readers fill a record of defaults through TLecteurCle and return fresh
 * defaults when the key is missing or reading throws, so callers get no error. Both writers build
 * a list of typed values and pass it to Ecrire, which throws EOSError on a system error. Value
 * names are repeated in readers and writers and must stay identical.
 */
#include "CommunProduits/Internet/StrategiesRegistreSmtp.h"

#include <vector>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"

KZ_CHAINE_RESSOURCE(StrategiesRegistreSmtp, ErreurSysteme, u"%s : erreur système %d, %s");

namespace {

constexpr TypeRucheCles kRuche = TypeRucheCles::HKCU;
constexpr uint16_t kPortParDefaut = 587;
constexpr int64_t kTimeOutParDefaut = 10000;

// Removed by EcrireConfigSmtp when the configuration has no tokens. These must be the names it
// writes and LireOAuth reads.
const String kValeursJetons[] = {u"ExpirationJetonAcces", u"JetonAcces", u"JetonActualisation"};

// Ends the reading of a key that lacks a required value; LireConfigSmtp catches it and returns the
// defaults.
struct EIllisible {};

// The values of the key, read as they are needed.
class TLecteurCle {
 public:
  // False when the key is missing.
  bool Ouvrir() { return TMagasinCles::OuvrirCle(kRuche, kCleParametresSmtp) == 0; }

  // On false, AValeur may still hold a value of another type and must not be used.
  bool Lire(StringView ANom, TypeValeurCles AType, TValeurCles& AValeur) const {
    return TMagasinCles::LireValeur(kRuche, kCleParametresSmtp, ANom, AValeur) == 0 &&
           AValeur.Type == AType;
  }

  // Missing or of another type: empty.
  String Chaine(StringView ANom) const {
    TValeurCles valeur;
    return Lire(ANom, TypeValeurCles::REG_SZ, valeur) ? valeur.Texte : String();
  }

  // ANombre is left alone on false, so a default set by the caller survives.
  bool DwordPresent(StringView ANom, uint32_t& ANombre) const {
    TValeurCles valeur;
    if (!Lire(ANom, TypeValeurCles::REG_DWORD, valeur)) return false;
    ANombre = static_cast<uint32_t>(valeur.Nombre);
    return true;
  }

  // Read without a presence test: missing or of another type fails the whole key.
  uint32_t Dword(StringView ANom) const {
    uint32_t nombre = 0;
    if (!DwordPresent(ANom, nombre)) throw EIllisible();
    return nombre;
  }

  void BooleenSiPresent(StringView ANom, bool& AValeur) const {
    uint32_t nombre = 0;
    if (DwordPresent(ANom, nombre)) AValeur = nombre != 0;
  }

  // Bytes that are no obfuscated value count as missing: the clear text is never reachable.
  template <class TSecret>
  bool SecretPresent(StringView ANom, TSecret& ASecret) const {
    TValeurCles valeur;
    if (!Lire(ANom, TypeValeurCles::REG_BINARY, valeur)) return false;
    TBytes clair;
    const bool lisible = EssayerDesoffusquer(valeur.Octets, clair);
    // Wiped before the test, so both outcomes clear the decoded bytes. Decoding serves only as a
    // check; ASecret takes the bytes as stored.
    Effacer(clair);
    if (!lisible) return false;
    ASecret.ValeurOffusquee = std::move(valeur.Octets);
    ASecret.ModeComparaison = TSecret::kModeEnClair;
    return true;
  }

  template <class TSecret>
  void Secret(StringView ANom, TSecret& ASecret) const {
    // For required secrets: the exception discards the whole configuration, where SecretPresent
    // lets the caller go on.
    if (!SecretPresent(ANom, ASecret)) throw EIllisible();
  }
};

TypeConfigSmtp ConfigParDefaut() {
  TypeConfigSmtp config;
  config.PortTcpServeur = kPortParDefaut;
  config.TimeOut = kTimeOutParDefaut;
  return config;
}

// IdClient, SecretClient and Pkce are required and throw when missing, while missing texts come
// out empty.
void LireOAuth(const TLecteurCle& ACle, TypeConfigOAuthSmtp& AConfig) {
  TexteVersScenarioOAuth(ACle.Chaine(u"Scenario"), AConfig.Scenario);
  ACle.Secret(u"IdClient", AConfig.IdClient);
  ACle.Secret(u"SecretClient", AConfig.SecretClient);
  AConfig.PointTermAutorisation = ACle.Chaine(u"PointTermAutorisation");
  AConfig.PointTermJeton = ACle.Chaine(u"PointTermJeton");
  AConfig.PointTermPeripherique = ACle.Chaine(u"PointTermPeripherique");
  AConfig.Etendue = ACle.Chaine(u"Etendue");
  AConfig.Pkce = ACle.Dword(u"Pkce") != 0;
  TValeurCles expiration;
  // The expiry marks whether tokens were stored. Without it, reading ends normally with no tokens;
  // with it, both tokens are required, so a key with an expiry but no JetonAcces is rejected as a
  // whole.
  if (!ACle.Lire(u"ExpirationJetonAcces", TypeValeurCles::REG_SZ, expiration)) return;
  AConfig.AvecJetons = true;
  AConfig.ExpirationJetonAcces = Iso8601EnTick(expiration.Texte);
  ACle.Secret(u"JetonAcces", AConfig.JetonAcces);
  ACle.Secret(u"JetonActualisation", AConfig.JetonActualisation);
}

// The own key; false when it is missing or unreadable.
bool LireCleConfig(TypeConfigSmtp& AConfig) {
  TLecteurCle cle;
  if (!cle.Ouvrir()) return false;
  // Holds until a value proves unreadable: a bad identifier, password or authentication kind only
  // clears this flag, while a missing port or AvecAuthentification throws and gives up the key.
  AConfig.Confirmes = true;
  AConfig.NomServeur = cle.Chaine(u"NomServeur");
  AConfig.PortTcpServeur = static_cast<uint16_t>(cle.Dword(u"PortIpServeur"));
  AConfig.NomClient = cle.Chaine(u"NomClient");
  AConfig.AvecAuthentification = cle.Dword(u"AvecAuthentification") != 0;
  if (!cle.SecretPresent(u"IdentifiantChiffre", AConfig.Identifiant)) {
    AConfig.Confirmes = false;
    AConfig.Identifiant = {};
  }
  TValeurCles genre;
  // A missing kind keeps the default and leaves Confirmes as it is. The OAuth values are read for
  // any recognised kind, so the ones LireOAuth requires must be there for all of them.
  if (cle.Lire(u"GenreAuthentification", TypeValeurCles::REG_SZ, genre)) {
    if (TexteVersGenreAuthentificationSmtp(genre.Texte, AConfig.GenreAuthentification))
      LireOAuth(cle, AConfig.ConfigOAuth);
    else
      AConfig.Confirmes = false;
  }
  if (!cle.SecretPresent(u"MotDePasseChiffre", AConfig.MotDePasse)) {
    AConfig.Confirmes = false;
    AConfig.MotDePasse = {};
  }
  cle.BooleenSiPresent(u"TLSImplicite", AConfig.TLSImplicite);
  cle.BooleenSiPresent(u"IgnorerStartTls", AConfig.SansChiffrement);
  cle.BooleenSiPresent(u"AccepterAnciennesVersionsTLS", AConfig.AccepterAnciennesVersionsTLS);
  uint32_t timeOut = 0;
  if (cle.DwordPresent(u"TimeOut", timeOut)) AConfig.TimeOut = timeOut;
  return true;
}

bool LireCleCompte(TypeInfoExpediteurSmtp& AInfo) {
  TLecteurCle cle;
  if (!cle.Ouvrir()) return false;
  // No value is required from here on: missing texts come out empty and missing flags keep what
  // the caller put in AInfo.
  AInfo.Confirmes = true;
  AInfo.NomEtAdresse =
      TypeNomEtAdresseEMail(cle.Chaine(u"NomExpediteur"), cle.Chaine(u"AdresseExpediteur"));
  AInfo.AdresseReponse = cle.Chaine(u"AdresseReponse");
  cle.BooleenSiPresent(u"ConserverUneCopie", AInfo.ConserverUneCopie);
  AInfo.AdresseDesCopies = cle.Chaine(u"AdresseDesCopies");
  cle.BooleenSiPresent(u"TousEnCopieCachee", AInfo.TousEnCopieCachee);
  cle.BooleenSiPresent(u"UtiliserIdentiteConnectee", AInfo.UtiliserIdentiteConnecte);
  return true;
}

TValeurCles Dword(uint64_t ANombre) {
  TValeurCles valeur;
  valeur.Type = TypeValeurCles::REG_DWORD;
  // The upper half is dropped to fit the type: 10000 stays as it is, 4294967297 would become 1.
  valeur.Nombre = static_cast<uint32_t>(ANombre);
  return valeur;
}

template <class TSecret>
TValeurCles Binaire(const TSecret& ASecret) {
  TValeurCles valeur;
  valeur.Type = TypeValeurCles::REG_BINARY;
  valeur.Octets = ASecret.ValeurOffusquee;
  return valeur;
}

// Code 0 is success. For code 5 from a write, the text starts with "RegSetValueEx : erreur système
// 5," and ends with the message for that code.
void VerifierEcriture(uint32_t ACode, StringView AAppel) {
  if (ACode != 0)
    throw EOSError(Format(ChargerChaine(StrategiesRegistreSmtp_RS_ErreurSysteme),
                          {AAppel, ACode, MessageErreurSysteme(ACode)}));
}

void Ecrire(std::span<const TValeurNommeeCles> AValeurs) {
  VerifierEcriture(TMagasinCles::EcrireValeurs(kRuche, kCleParametresSmtp, AValeurs),
                   u"RegSetValueEx");
}

}  // namespace

TypeConfigSmtp TStrategieConfigSmtpRegistre::LireConfigSmtp() {
  TypeConfigSmtp config = ConfigParDefaut();
  try {
    if (LireCleConfig(config)) {
      config.CompleterValeursParDefaut();
      return config;
    }
  } catch (...) {
    // An unreadable key is no source: the defaults follow.
  }
  // Starts afresh, since a failed read can leave config half filled: with a server name but no
  // port in the key, NomServeur is already set when Dword throws.
  config = ConfigParDefaut();
  config.CompleterValeursParDefaut();
  return config;
}

void TStrategieConfigSmtpRegistre::EcrireConfigSmtp(const TypeConfigSmtp& AConfig) {
  const TypeConfigOAuthSmtp& oauth = AConfig.ConfigOAuth;
  // IdClient, SecretClient and Pkce are written for every authentication kind, because LireOAuth
  // requires them. TLSImplicite is stored as 0 whenever SansChiffrement is set, so the two flags
  // are not both written as 1.
  std::vector<TValeurNommeeCles> valeurs = {
      {u"NomServeur", TValeurCles::Chaine(AConfig.NomServeur)},
      {u"PortIpServeur", Dword(AConfig.PortTcpServeur)},
      {u"NomClient", TValeurCles::Chaine(AConfig.NomClient)},
      {u"AvecAuthentification", Dword(AConfig.AvecAuthentification)},
      {u"IdentifiantChiffre", Binaire(AConfig.Identifiant)},
      {u"GenreAuthentification",
       TValeurCles::Chaine(NomGenreAuthentificationSmtp(AConfig.GenreAuthentification))},
      {u"MotDePasseChiffre", Binaire(AConfig.MotDePasse)},
      {u"Scenario", TValeurCles::Chaine(NomScenarioOAuth(oauth.Scenario))},
      {u"IdClient", Binaire(oauth.IdClient)},
      {u"SecretClient", Binaire(oauth.SecretClient)},
      {u"PointTermAutorisation", TValeurCles::Chaine(oauth.PointTermAutorisation)},
      {u"PointTermJeton", TValeurCles::Chaine(oauth.PointTermJeton)},
      {u"PointTermPeripherique", TValeurCles::Chaine(oauth.PointTermPeripherique)},
      {u"Etendue", TValeurCles::Chaine(oauth.Etendue)},
      {u"Pkce", Dword(oauth.Pkce)},
      {u"TLSImplicite", Dword(AConfig.TLSImplicite && !AConfig.SansChiffrement)},
      {u"IgnorerStartTls", Dword(AConfig.SansChiffrement)},
      {u"AccepterAnciennesVersionsTLS", Dword(AConfig.AccepterAnciennesVersionsTLS)},
      {u"TimeOut", Dword(static_cast<uint64_t>(AConfig.TimeOut))},
  };
  if (oauth.AvecJetons) {
    valeurs.emplace_back(u"ExpirationJetonAcces",
                         TValeurCles::Chaine(TickEnIso8601(oauth.ExpirationJetonAcces)));
    valeurs.emplace_back(u"JetonAcces", Binaire(oauth.JetonAcces));
    valeurs.emplace_back(u"JetonActualisation", Binaire(oauth.JetonActualisation));
  }
  Ecrire(valeurs);
  // Tokens from an earlier write would otherwise remain, and LireOAuth would take the old expiry
  // as a sign that this configuration has tokens.
  if (!oauth.AvecJetons)
    VerifierEcriture(
        TMagasinCles::SupprimerValeurs(kRuche, kCleParametresSmtp, kValeursJetons, false),
        u"RegDeleteValue");
}

TypeComptesExpediteur TStrategieComptesExpediteurRegistre::LireComptesExpediteur() {
  TypeInfoExpediteurSmtp compte = TypeInfoExpediteurSmtp::ParDefaut();
  try {
    if (!LireCleCompte(compte)) compte = TypeInfoExpediteurSmtp::ParDefaut();
  } catch (...) {
    // The read may have filled part of compte before it threw.
    compte = TypeInfoExpediteurSmtp::ParDefaut();
  }
  // The key holds one account, so the list has one entry and its address also names the account in
  // use. EnvoyerSurLeServeur has no value in the key and comes from ParDefaut.
  TypeComptesExpediteur comptes;
  comptes.InfoExpediteurs = {compte};
  comptes.CompteUtilise = compte.NomEtAdresse.Adresse;
  comptes.EnvoyerSurLeServeur = compte.EnvoyerSurLeServeur;
  return comptes;
}

void TStrategieComptesExpediteurRegistre::EcrireComptesExpediteur(
    const TypeComptesExpediteur& AComptes) {
  // Only the first account is stored: of three, the second and third are not written. An empty
  // list writes the default account over the one stored before.
  const TypeInfoExpediteurSmtp compte = AComptes.InfoExpediteurs.empty()
                                            ? TypeInfoExpediteurSmtp::ParDefaut()
                                            : AComptes.InfoExpediteurs.front();
  const TValeurNommeeCles valeurs[] = {
      {u"NomExpediteur", TValeurCles::Chaine(compte.NomEtAdresse.Nom)},
      {u"AdresseExpediteur", TValeurCles::Chaine(compte.NomEtAdresse.Adresse)},
      {u"AdresseReponse", TValeurCles::Chaine(compte.AdresseReponse)},
      {u"ConserverUneCopie", Dword(compte.ConserverUneCopie)},
      {u"AdresseDesCopies", TValeurCles::Chaine(compte.AdresseDesCopies)},
      {u"TousEnCopieCachee", Dword(compte.TousEnCopieCachee)},
      {u"UtiliserIdentiteConnectee", Dword(compte.UtiliserIdentiteConnecte)},
  };
  Ecrire(valeurs);
}
