/*
 * Writes SMTP settings and sender details to an XML document, reads them back and checks what
 * survives, what is altered and what is refused. The fixture gives each test an empty document and
 * a manual clock, because token expiries are ticks in memory but UTC dates in the XML. Reading
 * fills an existing structure, so several tests preset fields to see which ones the reader leaves
 * alone.
 */
#include "CommunProduits/Internet/ParametresSmtpXml.h"

#include <gtest/gtest.h>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "tests/CommunProduits/Internet/ParametresSmtpEssai.h"

namespace {

// A manual clock: tick and UTC conversions are exact.
class ParametresSmtpXml : public testing::Test {
 protected:
  static constexpr int64_t kTick = 7'200'000;
  static constexpr int64_t kUTCMs = 13'420'000'000'000;

  THorlogeManuelle FHorloge{kTick, kUTCMs};
  // Must follow FHorloge: members are built in order and destroyed in reverse, so the clock
  // outlives its substitution.
  TSubstitutionHorloge FSubstitution{FHorloge};
  IDocumentXml FDocument = TXMLUtils::NouveauDocumentAvecRacine(u"Parametres");

  TNoeudXml Racine() { return FDocument->Racine(); }

  std::vector<String> NomsDesElements() {
    std::vector<String> noms;
    // Other node types, such as text, are skipped, so the list shows the elements alone in
    // document order.
    for (const TNoeudXml& fils : Racine().Fils())
      if (fils.Type() == TypeNoeudXml::Element) noms.push_back(fils.Nom());
    return noms;
  }
};

}  // namespace

TEST_F(ParametresSmtpXml, ConfigAllerRetourSansSecretEnClair) {
  TypeConfigSmtp ecrite = ConfigSmtpOAuthEssai(kTick + 3'600'000);
  // Larger than 32 bits can hold (about 4.29 billion), so a narrowing anywhere in the round trip
  // would show in Equals.
  ecrite.TimeOut = 123'456'789'012;
  EcrireConfigSmtp(Racine(), ecrite);
  // Comparing whole vectors fixes the order of the elements as well as their presence; a new or
  // moved element has to be reflected here.
  EXPECT_EQ(NomsDesElements(), (std::vector<String>{u"NomServeur",
                                                    u"PortIpServeur",
                                                    u"NomClient",
                                                    u"AvecAuthentification",
                                                    u"IdentifiantChiffre",
                                                    u"GenreAuthentification",
                                                    u"MotDePasseChiffre",
                                                    u"Scenario",
                                                    u"IdClient",
                                                    u"SecretClient",
                                                    u"PointTermAutorisation",
                                                    u"PointTermJeton",
                                                    u"PointTermPeripherique",
                                                    u"Etendue",
                                                    u"Pkce",
                                                    u"JetonAcces",
                                                    u"JetonActualisation",
                                                    u"TLSImplicite",
                                                    u"IgnorerStartTls",
                                                    u"AccepterAnciennesVersionsTLS",
                                                    u"TimeOut"}));
  // The expiry is one hour after the current tick, so it is written as the date one hour after the
  // current UTC time.
  EXPECT_EQ(TXMLUtils::ValeurTexte(Racine(), u"JetonAcces/@Expiration", {}),
            UTCMsEnIso8601(kUTCMs + 3'600'000));
  // Searches the serialized bytes rather than chosen nodes, so a clear secret would be found
  // wherever it was written.
  const std::string octets = FDocument->EnTexteUtf8();
  for (const char* clair : kSecretsEnClairEssai)
    EXPECT_EQ(octets.find(clair), std::string::npos) << clair;

  // Read later: the expiry stays one hour after the instant written.
  FHorloge.Avancer(600'000);
  TypeConfigSmtp lue;
  LireConfigSmtp(Racine(), lue);
  EXPECT_TRUE(lue.Equals(ecrite));
  EXPECT_FALSE(lue.Confirmes);
  EXPECT_TRUE(lue.ConfigOAuth.AvecJetons);
  // Ten minutes on, the tick is 7,800,000 and the written date lies 3,000,000 ms ahead. Their sum
  // is 10,800,000, the original expiry; a remaining time stored as such would have drifted by
  // 600,000.
  EXPECT_EQ(lue.ConfigOAuth.ExpirationJetonAcces, kTick + 3'600'000);
  EXPECT_EQ(lue.ConfigOAuth.JetonActualisation.GetMotDePasseEnClair(), u"JetonActualisationClair");
}

TEST_F(ParametresSmtpXml, SansJetonsNiChiffrementNiGenre) {
  TypeConfigSmtp ecrite = ConfigSmtpOAuthEssai(kTick + 3'600'000);
  // With this flag false the two token elements are left out altogether, and their absence is what
  // makes the reader set AvecJetons to false.
  ecrite.ConfigOAuth.AvecJetons = false;
  ecrite.ConfigOAuth.ExpirationJetonAcces = 0;
  ecrite.SansChiffrement = true;
  EcrireConfigSmtp(Racine(), ecrite);
  for (const char16_t* absent : {u"JetonAcces", u"JetonActualisation"})
    EXPECT_FALSE(NoeudExiste(Racine(), absent)) << EnUtf8(absent);
  EXPECT_EQ(TXMLUtils::ValeurTexte(Racine(), u"TLSImplicite", {}), u"false");

  TypeConfigSmtp lue;
  LireConfigSmtp(Racine(), lue);
  EXPECT_FALSE(lue.TLSImplicite);
  EXPECT_TRUE(lue.SansChiffrement);
  EXPECT_FALSE(lue.ConfigOAuth.AvecJetons);
  EXPECT_TRUE(lue.ConfigOAuth.MemeValeurQue(ecrite.ConfigOAuth));

  // Without a known kind, the OAuth settings are left as they were.
  for (const char16_t* genre : {u"", u"oauth"}) {
    // The OAuth elements written above are still in the document, so "intacte" would be replaced
    // if they were read. "oauth" counts as unknown because the case differs; the kind then ends as
    // login and password, while ordinary fields such as NomServeur are still read.
    TXMLUtils::AffecterTexte(SelectionnerNoeud(Racine(), u"GenreAuthentification"), genre);
    TypeConfigSmtp intacte;
    intacte.ConfigOAuth.Etendue = u"intacte";
    LireConfigSmtp(Racine(), intacte);
    EXPECT_EQ(intacte.ConfigOAuth.Etendue, u"intacte");
    EXPECT_EQ(intacte.GenreAuthentification,
              TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse);
    EXPECT_EQ(intacte.NomServeur, u"smtp.lycee.fr");
  }
}

TEST_F(ParametresSmtpXml, SecretsIllisiblesEtVides) {
  TXMLUtils::AjouterNoeudTexte(Racine(), u"PortIpServeur", u"70000");
  TXMLUtils::AjouterNoeudTexte(Racine(), u"IdentifiantChiffre", u"");
  TXMLUtils::AjouterNoeudTexte(Racine(), u"GenreAuthentification", u"OAuth");
  TXMLUtils::AjouterNoeudTexte(Racine(), u"Scenario", u"Autre");
  TNoeudXml idClient = TXMLUtils::AjouterNoeudTexte(Racine(), u"IdClient", u"");
  TypeConfigSmtp config;
  config.ConfigOAuth.Scenario = TypeScenarioOAuth::soaDeviceGrant;
  // The failure comes partway through the reading, so config keeps what was already assigned; the
  // next expectations examine that partial result.
  EXPECT_THROW(LireConfigSmtp(Racine(), config), EConvertError) << "an empty client identifier";
  // The port is reduced to 16 bits instead of being refused: 70000 - 65536 = 4464.
  EXPECT_EQ(config.PortTcpServeur, 70000 % 65536);
  EXPECT_EQ(config.Identifiant.GetLoginEnClair(), u"");
  // "Autre" names no scenario, so the value set before the reading stays.
  EXPECT_EQ(config.ConfigOAuth.Scenario, TypeScenarioOAuth::soaDeviceGrant);

  // Three malformed values: seven digits, letters that are not hexadecimal, and an odd count of
  // nine digits. LireConfigOAuth is called directly, so nothing but the OAuth part can raise the
  // error.
  for (const char16_t* mauvais : {u"0000000", u"ZZ00000000", u"A00000000"}) {
    TXMLUtils::AffecterTexte(idClient, mauvais);
    EXPECT_THROW(LireConfigOAuth(Racine(), config.ConfigOAuth), EConvertError) << EnUtf8(mauvais);
  }
}

TEST_F(ParametresSmtpXml, ExpediteurAllerRetour) {
  TypeInfoExpediteurSmtp ecrit;
  ecrit.NomEtAdresse.Nom = u"Vie \"scolaire\" <lycée>";
  ecrit.NomEtAdresse.Adresse = u"vie@lycee.fr";
  ecrit.AdresseReponse = u"ne-pas-repondre@lycee.fr";
  ecrit.ConserverUneCopie = true;
  ecrit.UtiliserIdentiteConnecte = true;
  EcrireInfoExpediteur(Racine(), ecrit);
  EXPECT_EQ(NomsDesElements(),
            (std::vector<String>{u"NomExpediteur", u"AdresseExpediteur", u"AdresseReponse",
                                 u"ConserverUneCopie", u"AdresseDesCopies", u"TousEnCopieCachee",
                                 u"UtiliserIdentiteConnectee"}));
  // Starts from the defaults, where TousEnCopieCachee and EnvoyerSurLeServeur are true. The first
  // has an element and is overwritten with false; the second has none and must stay true.
  TypeInfoExpediteurSmtp lu = TypeInfoExpediteurSmtp::ParDefaut();
  lu.Confirmes = true;
  LireInfoExpediteur(Racine(), lu);
  // Double quotes and angle brackets come back as underscores, while accented letters and spaces
  // are kept.
  EXPECT_EQ(lu.NomEtAdresse, (TypeNomEtAdresseEMail{u"Vie _scolaire_ _lycée_", u"vie@lycee.fr"}));
  EXPECT_EQ(lu.AdresseReponse, ecrit.AdresseReponse);
  EXPECT_TRUE(lu.ConserverUneCopie);
  EXPECT_EQ(lu.AdresseDesCopies, u"");
  EXPECT_FALSE(lu.TousEnCopieCachee);
  EXPECT_TRUE(lu.UtiliserIdentiteConnecte);
  EXPECT_TRUE(lu.EnvoyerSurLeServeur && lu.Confirmes) << "fields outside the form are kept";
}
