/*
 * Converts the SMTP sender, OAuth and connection settings to and from child elements of one XML
 * node. Each writer has a reader that looks up the same element names, so a name or a text form
 * has to change on both sides at once. The OAuth elements are not nested: the connection writer
 * and reader pass their own node on, and all of them share one level. The readers go through the
 * small helpers at the top, which supply the fallback for a missing element, and they fill a
 * record the caller owns.
 */
#include "CommunProduits/Internet/ParametresSmtpXml.h"

#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

namespace {

// The fallback is the empty text, and LireConfigOAuth relies on it to tell a missing token expiry
// from a present one.
String Texte(const TNoeudXml& ANoeud, StringView AElement) {
  return TXMLUtils::ValeurTexte(ANoeud, AElement, {});
}

bool Booleen(const TNoeudXml& ANoeud, StringView AElement) {
  return TXMLUtils::ValeurBool(ANoeud, AElement, false);
}

// An empty text is the empty secret, only for the login and the password.
template <class TSecret>
void LireSecretOuVide(const TNoeudXml& ANoeud, StringView AElement, TSecret& ASecret) {
  // The empty text is handled before AffecterHexa, which thus receives non-empty text here;
  // anything else that is not a hexadecimal form raises from there.
  const String hexa = Texte(ANoeud, AElement);
  if (hexa.empty())
    AffecterSecretVide(ASecret);
  else
    ASecret.AffecterHexa(hexa);
}

}  // namespace

void EcrireInfoExpediteur(TNoeudXml ANoeudPere, const TypeInfoExpediteurSmtp& AInfo) {
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"NomExpediteur", AInfo.NomEtAdresse.Nom);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"AdresseExpediteur", AInfo.NomEtAdresse.Adresse);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"AdresseReponse", AInfo.AdresseReponse);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"ConserverUneCopie", AInfo.ConserverUneCopie);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"AdresseDesCopies", AInfo.AdresseDesCopies);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"TousEnCopieCachee", AInfo.TousEnCopieCachee);
  // The element name ends in "Connectee" and the field in "Connecte". LireInfoExpediteur looks for
  // the element's spelling, so aligning the two on one side alone would lose the setting.
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"UtiliserIdentiteConnectee",
                              AInfo.UtiliserIdentiteConnecte);
}

void LireInfoExpediteur(const TNoeudXml& ANoeud, TypeInfoExpediteurSmtp& AInfo) {
  // Two elements make one value: the name and the address are written apart and joined again here.
  AInfo.NomEtAdresse =
      TypeNomEtAdresseEMail(Texte(ANoeud, u"NomExpediteur"), Texte(ANoeud, u"AdresseExpediteur"));
  AInfo.AdresseReponse = Texte(ANoeud, u"AdresseReponse");
  AInfo.ConserverUneCopie = Booleen(ANoeud, u"ConserverUneCopie");
  AInfo.AdresseDesCopies = Texte(ANoeud, u"AdresseDesCopies");
  AInfo.TousEnCopieCachee = Booleen(ANoeud, u"TousEnCopieCachee");
  AInfo.UtiliserIdentiteConnecte = Booleen(ANoeud, u"UtiliserIdentiteConnectee");
}

void EcrireConfigOAuth(TNoeudXml ANoeudPere, const TypeConfigOAuthSmtp& AConfig) {
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"Scenario", NomScenarioOAuth(AConfig.Scenario));
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"IdClient", AConfig.IdClient.GetValeurHexa());
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"SecretClient", AConfig.SecretClient.GetValeurHexa());
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"PointTermAutorisation", AConfig.PointTermAutorisation);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"PointTermJeton", AConfig.PointTermJeton);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"PointTermPeripherique", AConfig.PointTermPeripherique);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"Etendue", AConfig.Etendue);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"Pkce", AConfig.Pkce);
  // Without tokens both token elements are left out, and the missing expiry is what the reader
  // takes as "no tokens".
  if (!AConfig.AvecJetons) return;
  // The new node is kept because the expiry is an attribute of this element, not an element of its
  // own.
  TNoeudXml jeton =
      TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"JetonAcces", AConfig.JetonAcces.GetValeurHexa());
  TXMLUtils::AffecterAttribut(jeton, u"Expiration", TickEnIso8601(AConfig.ExpirationJetonAcces));
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"JetonActualisation",
                               AConfig.JetonActualisation.GetValeurHexa());
}

void LireConfigOAuth(const TNoeudXml& ANoeud, TypeConfigOAuthSmtp& AConfig) {
  TexteVersScenarioOAuth(Texte(ANoeud, u"Scenario"), AConfig.Scenario);
  // The OAuth secrets go straight to AffecterHexa, without the empty-text case that
  // LireSecretOuVide gives the login and the password.
  AConfig.IdClient.AffecterHexa(Texte(ANoeud, u"IdClient"));
  AConfig.SecretClient.AffecterHexa(Texte(ANoeud, u"SecretClient"));
  AConfig.PointTermAutorisation = Texte(ANoeud, u"PointTermAutorisation");
  AConfig.PointTermJeton = Texte(ANoeud, u"PointTermJeton");
  AConfig.PointTermPeripherique = Texte(ANoeud, u"PointTermPeripherique");
  AConfig.Etendue = Texte(ANoeud, u"Etendue");
  AConfig.Pkce = Booleen(ANoeud, u"Pkce");
  // The "@" path reads the attribute that EcrireConfigOAuth sets on the access token's element.
  const String expiration = Texte(ANoeud, u"JetonAcces/@Expiration");
  // The expiry alone decides: a "JetonAcces" element without its attribute counts as no tokens.
  AConfig.AvecJetons = !expiration.empty();
  // On this return the token and expiry fields keep whatever the record held before, so AvecJetons
  // must be checked before they are used.
  if (!AConfig.AvecJetons) return;
  AConfig.ExpirationJetonAcces = Iso8601EnTick(expiration);
  AConfig.JetonAcces.AffecterHexa(Texte(ANoeud, u"JetonAcces"));
  AConfig.JetonActualisation.AffecterHexa(Texte(ANoeud, u"JetonActualisation"));
}

void EcrireConfigSmtp(TNoeudXml ANoeudPere, const TypeConfigSmtp& AConfig) {
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"NomServeur", AConfig.NomServeur);
  // The element says "PortIpServeur" while the field is PortTcpServeur; LireConfigSmtp reads it
  // back under the element's name.
  TXMLUtils::AjouterNoeudInt(ANoeudPere, u"PortIpServeur", AConfig.PortTcpServeur);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"NomClient", AConfig.NomClient);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"AvecAuthentification", AConfig.AvecAuthentification);
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"IdentifiantChiffre",
                               AConfig.Identifiant.GetValeurHexa());
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"GenreAuthentification",
                               NomGenreAuthentificationSmtp(AConfig.GenreAuthentification));
  TXMLUtils::AjouterNoeudTexte(ANoeudPere, u"MotDePasseChiffre",
                               AConfig.MotDePasse.GetValeurHexa());
  // Written whatever the kind of authentication, so OAuth settings that are not in use are still
  // kept in the document.
  EcrireConfigOAuth(ANoeudPere, AConfig.ConfigOAuth);
  // No encryption wins over implicit TLS. With both flags set, "TLSImplicite" is written false and
  // "IgnorerStartTls" true, so a record read back from this output never has both.
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"TLSImplicite",
                              AConfig.TLSImplicite && !AConfig.SansChiffrement);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"IgnorerStartTls", AConfig.SansChiffrement);
  TXMLUtils::AjouterNoeudBool(ANoeudPere, u"AccepterAnciennesVersionsTLS",
                              AConfig.AccepterAnciennesVersionsTLS);
  TXMLUtils::AjouterNoeudInt64(ANoeudPere, u"TimeOut", AConfig.TimeOut);
}

void LireConfigSmtp(const TNoeudXml& ANoeud, TypeConfigSmtp& AConfig) {
  AConfig.NomServeur = Texte(ANoeud, u"NomServeur");
  AConfig.PortTcpServeur = static_cast<uint16_t>(TXMLUtils::ValeurInt(ANoeud, u"PortIpServeur", 0));
  AConfig.NomClient = Texte(ANoeud, u"NomClient");
  AConfig.AvecAuthentification = Booleen(ANoeud, u"AvecAuthentification");
  LireSecretOuVide(ANoeud, u"IdentifiantChiffre", AConfig.Identifiant);
  // An unknown kind leaves ConfigOAuth as the caller passed it. With a known kind, a secret that
  // raises in LireConfigOAuth ends the reading here, before the password, the TLS flags and the
  // timeout are set.
  if (TexteVersGenreAuthentificationSmtp(Texte(ANoeud, u"GenreAuthentification"),
                                         AConfig.GenreAuthentification))
    LireConfigOAuth(ANoeud, AConfig.ConfigOAuth);
  LireSecretOuVide(ANoeud, u"MotDePasseChiffre", AConfig.MotDePasse);
  AConfig.TLSImplicite = Booleen(ANoeud, u"TLSImplicite");
  AConfig.SansChiffrement = Booleen(ANoeud, u"IgnorerStartTls");
  AConfig.AccepterAnciennesVersionsTLS = Booleen(ANoeud, u"AccepterAnciennesVersionsTLS");
  AConfig.TimeOut = TXMLUtils::ValeurInt64(ANoeud, u"TimeOut", 0);
}
