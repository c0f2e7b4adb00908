#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Internet/AdressesEMail.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"

// How mail leaves the system: the SMTP server and its authentication, the sender accounts, and
// their completeness rules. Every secret is held obfuscated.

enum class TypeGenreAuthentificationSmtp : uint8_t { gasIdentifiantMotDePasse, gasOAuth };
enum class TypeScenarioOAuth : uint8_t { soaCodeGrant, soaDeviceGrant };

// The names in files ("IdentifiantMotDePasse", "OAuth"; "CodeGrant", "DeviceGrant"), compared
// exactly; false for any other text.
bool TexteVersGenreAuthentificationSmtp(StringView ATexte, TypeGenreAuthentificationSmtp& AValeur);
bool TexteVersScenarioOAuth(StringView ATexte, TypeScenarioOAuth& AValeur);
StringView NomGenreAuthentificationSmtp(TypeGenreAuthentificationSmtp AValeur);
StringView NomScenarioOAuth(TypeScenarioOAuth AValeur);

// A login never set, or set to the empty text.
bool LoginVide(const TypeLoginOffusque& ALogin);

struct TypeConfigOAuthSmtp {
  TypeScenarioOAuth Scenario = TypeScenarioOAuth::soaCodeGrant;
  TypeLoginOffusque IdClient;
  TypeMotDePasseOffusque SecretClient;
  String PointTermAutorisation;
  String PointTermJeton;
  String PointTermPeripherique;
  String Etendue;
  bool Pkce = false;
  bool AvecJetons = false;
  TypeMotDePasseOffusque JetonAcces;
  TypeMotDePasseOffusque JetonActualisation;
  // On the tick clock; converted to UTC only when stored.
  int64_t ExpirationJetonAcces = 0;

  // Each secret never set becomes the obfuscated empty value with an empty comparison mode.
  void CompleterValeursParDefaut();
  // The token endpoint, the scope, the client identifier, the grant's own endpoint, and the tokens
  // when AJetonObligatoire. The client secret is never required.
  bool ParametresIncomplets(bool AJetonObligatoire) const;
  // The access token expired before the current tick.
  bool JetonsOAuthAMettreAJour() const;
  TypeConfigOAuthSmtp Dupliquer() const { return *this; }
  // Tokens compared only when held.
  bool MemeValeurQue(const TypeConfigOAuthSmtp& AConfig) const;
  bool EstVide() const;
};
// In remote calls (the mail-sending profiles), field by field in this order.
KZ_ENREGISTREMENT_INVOCABLE(TypeConfigOAuthSmtp, 120, (Scenario, 0), (IdClient, 8),
                            (SecretClient, 24), (PointTermAutorisation, 40), (PointTermJeton, 48),
                            (PointTermPeripherique, 56), (Etendue, 64), (Pkce, 72),
                            (AvecJetons, 73), (JetonAcces, 80), (JetonActualisation, 96),
                            (ExpirationJetonAcces, 112))

struct TypeConfigSmtp {
  String NomServeur;
  uint16_t PortTcpServeur = 0;
  String NomClient;
  bool AvecAuthentification = false;
  TypeLoginOffusque Identifiant;
  TypeGenreAuthentificationSmtp GenreAuthentification =
      TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse;
  TypeMotDePasseOffusque MotDePasse;
  TypeConfigOAuthSmtp ConfigOAuth;
  bool TLSImplicite = false;
  bool SansChiffrement = false;
  bool AccepterAnciennesVersionsTLS = false;
  int64_t TimeOut = 0;
  bool Confirmes = false;

  // An empty NomClient becomes the machine's full name in lower case; secrets never set become
  // the obfuscated empty value.
  void CompleterValeursParDefaut();
  bool ParametresIncomplets() const;
  // Raises "Les paramètres d'envoi des e-mails sont incomplets." when incomplete.
  void Verifier() const;
  bool JetonsOAuthAMettreAJour() const;
  TypeConfigSmtp Dupliquer() const { return *this; }
  // Every field but Confirmes.
  bool Equals(const TypeConfigSmtp& AConfig) const;
  // "server:port".
  String Adresse() const;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeConfigSmtp, 216, (NomServeur, 0), (PortTcpServeur, 8),
                            (NomClient, 16), (AvecAuthentification, 24), (Identifiant, 32),
                            (GenreAuthentification, 48), (MotDePasse, 56), (ConfigOAuth, 72),
                            (TLSImplicite, 192), (SansChiffrement, 193),
                            (AccepterAnciennesVersionsTLS, 194), (TimeOut, 200), (Confirmes, 208))

struct TypeInfoExpediteurSmtp {
  TypeNomEtAdresseEMail NomEtAdresse;
  String AdresseReponse;
  bool ConserverUneCopie = false;
  String AdresseDesCopies;
  bool TousEnCopieCachee = false;
  bool EnvoyerSurLeServeur = false;
  bool UtiliserIdentiteConnecte = false;
  bool EstPartage = false;
  TypeMotDePasseOffusque CleRecuperation;
  bool Confirmes = false;

  // Used when an account is asked for and not found.
  static TypeInfoExpediteurSmtp ParDefaut();
  bool ParametresIncomplets() const;
};

struct TypeComptesExpediteur {
  std::vector<TypeInfoExpediteurSmtp> InfoExpediteurs;
  String CompteUtilise;
  bool EnvoyerSurLeServeur = false;

  // The first account whose address is CompteUtilise, else the default account with that address.
  TypeInfoExpediteurSmtp GetInfoExpediteur() const;
  // Replaces the account with the same address, or appends it; it becomes the account in use.
  void AjouterInfoExpediteur(const TypeInfoExpediteurSmtp& AInfoExpediteur);
  // Those of the account in use; true when no account has its address.
  bool ParametresIncomplets() const;
};

struct TypeParametresSmtp {
  TypeComptesExpediteur ComptesExpediteur;
  TypeConfigSmtp ConfigSmtp;

  void CompleterValeursParDefaut() { ConfigSmtp.CompleterValeursParDefaut(); }
  // The SMTP configuration counts only when mail does not go through the server.
  bool ParametresIncomplets() const;
  bool JetonsOAuthAMettreAJour() const;
  void Verifier() const;
  TypeInfoExpediteurSmtp GetInfoExpediteur() const { return ComptesExpediteur.GetInfoExpediteur(); }
};

// A named messaging profile edited in the console.
struct TypeProfilMessagerie {
  String Identifiant;
  String Nom;
  TypeConfigSmtp ConfigSmtp;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeProfilMessagerie, 232, (Identifiant, 0), (Nom, 8),
                            (ConfigSmtp, 16))
using TArrayProfilMessagerie = std::vector<TypeProfilMessagerie>;

// How a server may send mail, as its mail service answers.
struct TypeInfosEnvoiMailServeur {
  bool EnvoiMailParApiPossible = false;
  bool EnvoiMailParApi = false;
  String NomExpediteurServeur;
  String AdresseExpediteurServeurApi;
  String AdresseExpediteurServeurSmtp;
  String DomaineServeurSmtp;
  String ListeDomainesAutorises;
  bool DesactivationProtectionDomaineNonAutorise = false;
};

// The obfuscated empty text with an empty comparison mode: what a secret never set becomes.
template <class TSecret>
void AffecterSecretVide(TSecret& ASecret) {
  ASecret.AffecterEnClair(u"");
  ASecret.ModeComparaison = {};
}

// "Les paramètres d'envoi des e-mails sont incomplets." and the exception that carries it.
String MessageParametresEnvoiIncomplets();
[[noreturn]] void LeverParametresEnvoiIncomplets();
