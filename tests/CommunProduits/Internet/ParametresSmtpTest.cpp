/*
 * Checks when SMTP and OAuth settings are complete, equal or due for a token refresh. Two helpers
 * build settings that pass; the completeness tests alter a fresh copy per case and compare
 * ParametresIncomplets with the expected flag. The later tests work on TypeParametresSmtp, which
 * joins the SMTP settings to the sender accounts and stops depending on the former when mail goes
 * through the server. Expiry is judged against a manual clock, installed before any expiry is
 * tested.
 */
#include "CommunProduits/Internet/ParametresSmtp.h"

#include <gtest/gtest.h>

#include <functional>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"

namespace {

// Scenario and SecretClient keep their defaults. The tables below rely on it: the default scenario
// needs PointTermAutorisation, and a missing client secret is accepted.
TypeConfigOAuthSmtp OAuthComplet() {
  TypeConfigOAuthSmtp oauth;
  oauth.IdClient.AffecterEnClair(u"client");
  oauth.PointTermAutorisation = u"https://idp/autoriser";
  oauth.PointTermJeton = u"https://idp/jeton";
  oauth.Etendue = u"smtp";
  oauth.AvecJetons = true;
  oauth.JetonAcces.AffecterEnClair(u"acces");
  oauth.JetonActualisation.AffecterEnClair(u"actualisation");
  return oauth;
}

// GenreAuthentification stays at its default, which requires a login and a password. ConfigOAuth
// is filled all the same, so a case can move to OAuth by changing the kind alone.
TypeConfigSmtp ConfigComplete() {
  TypeConfigSmtp config;
  config.NomServeur = u"smtp.lycee.fr";
  config.PortTcpServeur = 587;
  config.AvecAuthentification = true;
  config.Identifiant.AffecterEnClair(u"Vie.Scolaire");
  config.MotDePasse.AffecterEnClair(u"secret");
  config.ConfigOAuth = OAuthComplet();
  config.TimeOut = 10000;
  config.Confirmes = true;
  return config;
}

}  // namespace

// Login and password count while authentication is on, and a login made of blanks is treated as
// missing. Under OAuth the password may be absent, but the tokens and the client identifier may
// not.
TEST(ParametresSmtp, ConfigSmtpCompletude) {
  const struct {
    const char* Cas;
    std::function<void(TypeConfigSmtp&)> Modifier;
    bool Incomplete;
  } cas[] = {
      {"complete", [](auto&) {}, false},
      {"non confirmée", [](auto& C) { C.Confirmes = false; }, true},
      {"sans serveur", [](auto& C) { C.NomServeur.clear(); }, true},
      {"port 0", [](auto& C) { C.PortTcpServeur = 0; }, true},
      {"sans authentification ni identifiant",
       [](auto& C) {
         C.AvecAuthentification = false;
         C.Identifiant = {};
         C.MotDePasse = {};
       },
       false},
      {"identifiant jamais affecté", [](auto& C) { C.Identifiant = {}; }, true},
      {"identifiant de blancs", [](auto& C) { C.Identifiant.AffecterEnClair(u"  "); }, true},
      {"mot de passe vide", [](auto& C) { C.MotDePasse.AffecterEnClair(u""); }, true},
      {"OAuth complet sans mot de passe",
       [](auto& C) {
         C.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
         C.MotDePasse = {};
       },
       false},
      {"OAuth sans jetons",
       [](auto& C) {
         C.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
         C.ConfigOAuth.AvecJetons = false;
       },
       true},
      {"OAuth sans identifiant de client",
       [](auto& C) {
         C.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
         C.ConfigOAuth.IdClient.AffecterEnClair(u"");
       },
       true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // Rebuilt for each case: Modifier works on a reference, so a shared config would carry one
    // change into the next case.
    TypeConfigSmtp config = ConfigComplete();
    c.Modifier(config);
    EXPECT_EQ(config.ParametresIncomplets(), c.Incomplete);
    if (c.Incomplete) {
      // EXPECT_THROW would not give access to the message, which is checked too; ADD_FAILURE
      // covers a Verifier that returns normally.
      try {
        config.Verifier();
        ADD_FAILURE() << "no exception";
      } catch (const Exception& AErreur) {
        EXPECT_EQ(AErreur.Message(), u"Les paramètres d'envoi des e-mails sont incomplets.");
      }
    } else {
      EXPECT_NO_THROW(config.Verifier());
    }
  }
}

// The argument of ParametresIncomplets says whether tokens are required: with AvecJetons false,
// the call with false passes and the call with true reports a gap. Scenario picks the endpoint:
// the default one needs PointTermAutorisation, while the device grant needs PointTermPeripherique
// and does without the other.
TEST(ParametresSmtp, OAuthCompletude) {
  const struct {
    const char* Cas;
    std::function<void(TypeConfigOAuthSmtp&)> Modifier;
    bool SansJeton;
    bool AvecJeton;
  } cas[] = {
      {"complet", [](auto&) {}, false, false},
      {"sans jetons", [](auto& O) { O.AvecJetons = false; }, false, true},
      {"sans secret de client", [](auto& O) { O.SecretClient = {}; }, false, false},
      {"sans point de jeton", [](auto& O) { O.PointTermJeton.clear(); }, true, true},
      {"sans étendue", [](auto& O) { O.Etendue.clear(); }, true, true},
      {"code sans autorisation", [](auto& O) { O.PointTermAutorisation.clear(); }, true, true},
      {"périphérique sans son point",
       [](auto& O) { O.Scenario = TypeScenarioOAuth::soaDeviceGrant; }, true, true},
      {"périphérique sans autorisation",
       [](auto& O) {
         O.Scenario = TypeScenarioOAuth::soaDeviceGrant;
         O.PointTermPeripherique = u"https://idp/peripherique";
         O.PointTermAutorisation.clear();
       },
       false, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    TypeConfigOAuthSmtp oauth = OAuthComplet();
    c.Modifier(oauth);
    EXPECT_EQ(oauth.ParametresIncomplets(false), c.SansJeton);
    EXPECT_EQ(oauth.ParametresIncomplets(true), c.AvecJeton);
  }
  EXPECT_FALSE(OAuthComplet().EstVide());
  EXPECT_TRUE(TypeConfigOAuthSmtp().EstVide());
}

TEST(ParametresSmtp, ComparaisonsDesConfigurations) {
  const TypeConfigSmtp reference = ConfigComplete();
  TypeConfigSmtp autre = reference.Dupliquer();
  autre.Confirmes = false;
  autre.Identifiant.AffecterEnClair(u"VIE.SCOLAIRE");
  EXPECT_TRUE(reference.Equals(autre)) << "Confirmes is not compared; logins ignore case";
  // One capital is enough to differ: unlike the login, the password is compared with its case.
  autre.MotDePasse.AffecterEnClair(u"Secret");
  EXPECT_FALSE(reference.Equals(autre));
  autre = reference;
  autre.NomClient = u"poste";
  EXPECT_FALSE(reference.Equals(autre));
  EXPECT_TRUE(TypeConfigSmtp().Equals(TypeConfigSmtp()));
  TypeConfigSmtp completee;
  completee.CompleterValeursParDefaut();
  // The defaults put the machine name in NomClient, which alone would make the two differ. Once it
  // is cleared, the secrets that were filled in must equal those left unset.
  completee.NomClient.clear();
  EXPECT_TRUE(TypeConfigSmtp().Equals(completee)) << "a secret never set is the empty one";

  TypeConfigOAuthSmtp sansJetons = OAuthComplet();
  sansJetons.AvecJetons = false;
  TypeConfigOAuthSmtp jetonsDifferents = sansJetons;
  jetonsDifferents.JetonAcces.AffecterEnClair(u"autre");
  EXPECT_TRUE(sansJetons.MemeValeurQue(jetonsDifferents));
  // The token texts have not changed since the comparison above, which ignored them because
  // neither side had AvecJetons. Turning the flag on for both makes "acces" against "autre" count.
  sansJetons.AvecJetons = jetonsDifferents.AvecJetons = true;
  EXPECT_FALSE(sansJetons.MemeValeurQue(jetonsDifferents));
  jetonsDifferents = sansJetons;
  jetonsDifferents.SecretClient.AffecterEnClair(u"x");
  EXPECT_FALSE(sansJetons.MemeValeurQue(jetonsDifferents));

  EXPECT_EQ(reference.Adresse(), u"smtp.lycee.fr:587");
}

// A refresh is due once the expiry lies strictly before the tick: at 50,000, an expiry of 50,000
// still holds and 49,999 does not. The full settings add two conditions: the kind must be OAuth
// and mail must not go through the server.
TEST(ParametresSmtp, JetonsAMettreAJour) {
  THorlogeManuelle horloge(50'000, 13'000'000'000'000);
  // Declared after horloge so that it is destroyed first, while the clock it was given still
  // exists.
  TSubstitutionHorloge substitution(horloge);
  TypeParametresSmtp parametres;
  parametres.ConfigSmtp = ConfigComplete();
  parametres.ConfigSmtp.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
  const struct {
    int64_t Expiration;
    bool AMettreAJour;
  } cas[] = {{50'001, false}, {50'000, false}, {49'999, true}, {-3'600'000, true}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Expiration);
    parametres.ConfigSmtp.ConfigOAuth.ExpirationJetonAcces = c.Expiration;
    EXPECT_EQ(parametres.ConfigSmtp.ConfigOAuth.JetonsOAuthAMettreAJour(), c.AMettreAJour);
    EXPECT_EQ(parametres.JetonsOAuthAMettreAJour(), c.AMettreAJour);
  }
  // The last expiry of the loop, -3,600,000, is still set, so ConfigOAuth taken alone would ask
  // for a refresh; sending on the server is what turns the answer to false.
  parametres.ComptesExpediteur.EnvoyerSurLeServeur = true;
  EXPECT_FALSE(parametres.JetonsOAuthAMettreAJour());
  parametres.ComptesExpediteur.EnvoyerSurLeServeur = false;
  parametres.ConfigSmtp.GenreAuthentification =
      TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse;
  EXPECT_FALSE(parametres.JetonsOAuthAMettreAJour());
}

TEST(ParametresSmtp, ComptesEtParametres) {
  TypeInfoExpediteurSmtp compte;
  compte.NomEtAdresse = {u"Vie scolaire", u"vie@lycee.fr"};
  compte.Confirmes = true;
  TypeParametresSmtp parametres;
  parametres.ComptesExpediteur.CompteUtilise = u"autre@lycee.fr";
  EXPECT_TRUE(parametres.ParametresIncomplets()) << "no account has that address";
  // Without a matching account, the result is a default sender that carries the requested address,
  // unconfirmed and itself incomplete.
  const TypeInfoExpediteurSmtp parDefaut = parametres.GetInfoExpediteur();
  EXPECT_EQ(parDefaut.NomEtAdresse.Adresse, u"autre@lycee.fr");
  EXPECT_TRUE(parDefaut.TousEnCopieCachee && parDefaut.EnvoyerSurLeServeur &&
              parDefaut.UtiliserIdentiteConnecte);
  EXPECT_FALSE(parDefaut.Confirmes || parDefaut.ConserverUneCopie || parDefaut.EstPartage);
  EXPECT_TRUE(parDefaut.ParametresIncomplets());

  parametres.ComptesExpediteur.AjouterInfoExpediteur(compte);
  compte.NomEtAdresse.Nom = u"Secrétariat";
  parametres.ComptesExpediteur.AjouterInfoExpediteur(compte);
  EXPECT_EQ(parametres.ComptesExpediteur.InfoExpediteurs.size(), 1u);
  EXPECT_EQ(parametres.GetInfoExpediteur().NomEtAdresse.Nom, u"Secrétariat");
  EXPECT_EQ(parametres.ComptesExpediteur.CompteUtilise, u"vie@lycee.fr");

  EXPECT_TRUE(parametres.ParametresIncomplets()) << "the SMTP settings are not confirmed";
  // From here the unconfirmed SMTP settings no longer matter, and the account alone has to be
  // complete.
  parametres.ComptesExpediteur.EnvoyerSurLeServeur = true;
  EXPECT_FALSE(parametres.ParametresIncomplets());
  EXPECT_NO_THROW(parametres.Verifier());

  // AdresseDesCopies was left empty, so asking for a copy breaks an account that passed just
  // before.
  compte.ConserverUneCopie = true;
  parametres.ComptesExpediteur.AjouterInfoExpediteur(compte);
  EXPECT_TRUE(parametres.ParametresIncomplets()) << "a copy needs its address";
  EXPECT_THROW(parametres.Verifier(), Exception);
}

TEST(ParametresSmtp, ValeursParDefautEtNoms) {
  TypeParametresSmtp parametres;
  // Set before the defaults are applied, to show that they fill gaps without overwriting an
  // existing secret.
  parametres.ConfigSmtp.ConfigOAuth.SecretClient.AffecterEnClair(u"garde");
  parametres.CompleterValeursParDefaut();
  const TypeConfigSmtp& config = parametres.ConfigSmtp;
  EXPECT_EQ(config.NomClient, MinusculesInvariantes(NomCompletMachine()));
  for (const auto* secret : {&config.MotDePasse, &config.ConfigOAuth.JetonAcces,
                             &config.ConfigOAuth.JetonActualisation}) {
    EXPECT_EQ(secret->GetMotDePasseEnClair(), u"");
    EXPECT_EQ(secret->GetValeurHexa().substr(secret->GetValeurHexa().size() - 8), u"00000000");
  }
  EXPECT_TRUE(config.Identifiant.GetValeurHexa().ends_with(u"00000000"))
      << "the empty login has an empty comparison mode";
  EXPECT_EQ(config.ConfigOAuth.SecretClient.GetMotDePasseEnClair(), u"garde");

  TypeGenreAuthentificationSmtp genre{};
  EXPECT_TRUE(TexteVersGenreAuthentificationSmtp(u"OAuth", genre));
  EXPECT_EQ(genre, TypeGenreAuthentificationSmtp::gasOAuth);
  // Names are matched with their case, so "oauth" is unknown although "OAuth" was found just
  // above.
  EXPECT_FALSE(TexteVersGenreAuthentificationSmtp(u"oauth", genre));
  TypeScenarioOAuth scenario{};
  EXPECT_TRUE(TexteVersScenarioOAuth(u"DeviceGrant", scenario));
  EXPECT_EQ(scenario, TypeScenarioOAuth::soaDeviceGrant);
  EXPECT_FALSE(TexteVersScenarioOAuth(u"", scenario));
  EXPECT_EQ(NomScenarioOAuth(TypeScenarioOAuth::soaCodeGrant), u"CodeGrant");
  EXPECT_EQ(NomGenreAuthentificationSmtp(TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse),
            u"IdentifiantMotDePasse");
}
