/*
 * Asks a sign-on endpoint for access to the customer space or the forum and acts on its answer. A
 * Demander method builds the XML body with ConstruireRequete, picks the address and calls
 * EnvoyerRequete, which signs the body and posts it from a separate thread. The reply or the
 * failure reaches TraiterReponse, where InterpreterReponseAccesSiteClient turns the XML into a
 * page to open or a message to show. Refusals made before sending go to the same FExploitant,
 * under the title that the derived class gives through TitreErreur.
 */
#include "CommunProduits/Internet/ServiceAccesSiteClient.h"

#include <charconv>
#include <limits>
#include <string>
#include <utility>

#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Application/ProcessusExternes.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Http/UrlDecomposee.h"
#include "CommunProduits/Internet/ServicesEditeur.h"
#include "CommunProduits/Internet/UrlSecrets.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

KZ_CHAINE_RESSOURCE(ServiceAccesSiteClient, TitreEspaceClient,
                    u"Accès à l'espace client impossible");
KZ_CHAINE_RESSOURCE(ServiceAccesSiteClient, TitreForum, u"Accéder au forum de discussion");
KZ_CHAINE_RESSOURCE(ServiceAccesSiteClient, Indisponible,
                    u"Ce service est momentanément indisponible, veuillez réessayer "
                    u"ultérieurement.");
KZ_CHAINE_RESSOURCE(ServiceAccesSiteClient, ErreurCode,
                    u"Une erreur inattendue s'est produite sur le serveur (code = %s).");
KZ_CHAINE_RESSOURCE(ServiceAccesSiteClient, ErreurMessage,
                    u"Une erreur inattendue s'est produite sur le serveur.\r\n\r\nMessage "
                    u"renvoyé par le serveur : %s (code = %s).");
// Sent to the server as the langue element of the request, not shown to the user.
KZ_CHAINE_RESSOURCE(ServiceAccesSiteClient, Langue, u"fr-FR");

namespace {

// In milliseconds: 60 s to connect, then 30 s each for sending and receiving.
constexpr int32_t kDelaiConnexionMs = 60000;
constexpr int32_t kDelaiEnvoiMs = 30000;
constexpr int32_t kDelaiReceptionMs = 30000;
constexpr int32_t kModeAffichageParDefaut = 10;

String Indisponible() { return ChargerChaine(ServiceAccesSiteClient_RS_Indisponible); }

// Gives an empty string when the path selects nothing, so a missing element and an empty one look
// the same to the caller.
String TexteFils(const TNoeudXml& ANoeud, StringView AXPath) {
  const TNoeudXml texte = ANoeud.SelectionnerPremier(AXPath);
  return texte ? texte.Valeur() : String();
}

// An absolute http or https address, which the opener takes for a web page.
bool EstPageWeb(StringView AUrl) {
  TypeUrlDecomposee url;
  return url.TrySetUrlComplete(AUrl) && (url.Protocole == u"http" || url.Protocole == u"https");
}

// A whole decimal number, with an optional sign.
bool EntierDecimal(StringView ATexte, int64_t& AValeur) {
  const std::string texte = EnUtf8(ATexte);
  // std::from_chars accepts a minus sign but not a plus, so a leading plus is skipped here.
  const char* debut = texte.data() + (texte.starts_with('+') ? 1 : 0);
  const char* fin = texte.data() + texte.size();
  const auto [arret, erreur] = std::from_chars(debut, fin, AValeur);
  // On overflow from_chars leaves AValeur untouched, so it is clamped to the nearest limit:
  // 99999999999999999999 becomes the int64_t maximum and still counts as above 200.
  if (erreur == std::errc::result_out_of_range) {
    AValeur = texte.starts_with('-') ? std::numeric_limits<int64_t>::min()
                                     : std::numeric_limits<int64_t>::max();
    return arret == fin;
  }
  // Refuses an empty text, a lone sign and trailing characters, as in 12a.
  return debut != fin && erreur == std::errc() && arret == fin;
}

}  // namespace

// Root names are compared exactly: login gives a page, erreur a message, and another root, or a
// document without one, gives Aucune.
TypeActionAccesSiteClient InterpreterReponseAccesSiteClient(const TBytes& AReponse) {
  using G = TypeActionAccesSiteClient::TGenre;
  const IDocumentXml document = TDocumentXml::Charger(AReponse);
  if (!document) return {G::AfficherErreur, Indisponible()};
  const TNoeudXml racine = document->Racine();
  if (!racine) return {};
  if (racine.Nom() == u"login") {
    const String url = TexteFils(racine, u"./url/text()");
    // Only a web page: never a local file, a script or a program.
    if (EstPageWeb(url)) return {G::OuvrirPage, url};
    // A login answer whose url is missing or not a web page is reported as an unavailable service,
    // without showing the refused address.
    return {G::AfficherErreur, Indisponible()};
  }
  if (racine.Nom() != u"erreur") return {};
  const String code = TexteFils(racine, u"./code/text()");
  const String message = TexteFils(racine, u"./message/text()");
  int64_t numero = 0;
  // The code picks the wording: 150 shows the server's message alone, 404 the message and the
  // code, and the rest, such as 100, 200, abc or no code, only the code in a general text.
  if (EntierDecimal(code, numero) && numero > 100 && numero < 200)
    return {G::AfficherErreur, message};
  if (EntierDecimal(code, numero) && numero > 200)
    return {G::AfficherErreur,
            Format(ChargerChaine(ServiceAccesSiteClient_RS_ErreurMessage), {message, code})};
  return {G::AfficherErreur, Format(ChargerChaine(ServiceAccesSiteClient_RS_ErreurCode), {code})};
}

void TExploitationReponseAccesSiteClientGraphique::OuvrirPage(StringView AUrl) {
  LancerProcessusExterne(AUrl, {}, u"", u"open", false, kModeAffichageParDefaut, true, nullptr,
                         nullptr);
}

void TExploitationReponseAccesSiteClientGraphique::AfficherErreur(StringView ATitre,
                                                                  StringView AMessage) {
  // ErreurSimpleAvecTitre takes the message first, the reverse of this method's order.
  ErreurSimpleAvecTitre(AMessage, ATitre);
}

// Builds the whole document at construction. Optional elements are left out rather than written
// empty, so an absent estadmin differs from a false one, and nom, prenom and email enter the
// request only when AAvecInfosNominatives is set.
TSerialisateurXML::TSerialisateurXML(StringView ANumeroClientVesk, StringView APaysDistrb,
                                     StringView AIDNomProduit, const TypeVersion& ANumeroVersion,
                                     bool AInclureInfoEstAdmin, bool AEstAdmin,
                                     StringView APageCible, bool AAvecInfosNominatives,
                                     StringView ANom, StringView APrenom, StringView AEmail)
    : FDocument(TDocumentXml::NouveauAvecRacine(u"connection")) {
  TNoeudXml racine = FDocument->Racine();
  TXMLUtils::AffecterAttribut(racine, u"version", u"1.0");
  TXMLUtils::AjouterNoeudDatetime(racine, u"date", UTCMsEnDateTime(MaintenantUTCMs(), true),
                                  false);
  TXMLUtils::AjouterNoeudTexte(racine, u"idclient", ANumeroClientVesk);
  TXMLUtils::AjouterNoeudTexte(racine, u"distribution", APaysDistrb);
  TXMLUtils::AjouterNoeudTexte(racine, u"langue", ChargerChaine(ServiceAccesSiteClient_RS_Langue));
  TXMLUtils::AjouterNoeudTexte(racine, u"produit", AIDNomProduit);
  ANumeroVersion.SerialiserDansXml(racine.AjouterElement(u"release"));
  if (AInclureInfoEstAdmin) TXMLUtils::AjouterNoeudBool(racine, u"estadmin", AEstAdmin);
  if (!APageCible.empty()) TXMLUtils::AjouterNoeudTexte(racine, u"pagecible", APageCible);
  if (AAvecInfosNominatives) {
    TXMLUtils::AjouterNoeudTexte(racine, u"nom", ANom);
    TXMLUtils::AjouterNoeudTexte(racine, u"prenom", APrenom);
    TXMLUtils::AjouterNoeudTexte(racine, u"email", AEmail);
  }
}

// These exact bytes are later both hashed and posted, so nothing may reformat them in between.
TBytes TSerialisateurXML::Contenu() const {
  TFluxMemoire flux;
  TXMLUtils::SauverDocument(FDocument, flux, false);
  return flux.Detacher();
}

TBytes TServiceAccesSiteClient_Base::ConstruireRequete(
    StringView ANumeroClientVesk, StringView APaysDistrb, StringView AIDNomProduit,
    const TypeVersion& ANumeroVersion, bool AInclureInfoEstAdmin, bool AEstAdmin,
    StringView APageCible, bool AAvecInfosNominatives, StringView ANom, StringView APrenom,
    StringView AEmail) {
  return TSerialisateurXML(ANumeroClientVesk, APaysDistrb, AIDNomProduit, ANumeroVersion,
                           AInclureInfoEstAdmin, AEstAdmin, APageCible, AAvecInfosNominatives,
                           ANom, APrenom, AEmail)
      .Contenu();
}

// ARequete must be the final body, because the token covers its exact bytes. A missing secret or a
// refused address is shown to the user, whereas a failure to start the thread is raised to the
// caller.
void TServiceAccesSiteClient_Base::EnvoyerRequete(const TBytes& ARequete, StringView AUrl) {
  TBytes secretOffusque = LireConfigServicesEditeur().SecretJetonAccesOffusque;
  if (secretOffusque.empty()) {
    FExploitant->AfficherErreur(TitreErreur(),
                                Indisponible() + u"\r\n\r\n" + MessageServiceNonConfigure());
    return;
  }
  try {
    // Runs before the secret is put in clear, so no token is computed for a refused address. The
    // exception goes to TraiterReponse as if the request itself had failed, which gives the same
    // display.
    VerifierUrlSecrets(AUrl);
  } catch (const Exception&) {
    TraiterReponse({}, u"", {}, std::current_exception());
    return;
  }
  // A copy, since the secret is appended for hashing only and the posted body stays ARequete. With
  // a body of 500 bytes and a secret of 32, the hash covers 532 bytes, body first.
  TBytes signe = ARequete;
  {
    TBytes secret = Desoffusquer(secretOffusque);
    signe.insert(signe.end(), secret.begin(), secret.end());
    Effacer(secret);
  }
  const String jeton = OctetsEnHexa(Sha256Octets(signe), false);
  // Wiped like the secret itself, because it ends with the same bytes.
  Effacer(signe);
  const String entetes = u"Content-Type: application/xml; charset=\"utf-8\"\r\n" +
                         Format(u"%s: %s", {u"X-Token", jeton});
  auto* thread = new TThreadRequeteHttp(*FSessionsClientsHttp, AUrl, u"POST", entetes, ARequete,
                                        {}, 0, kDelaiConnexionMs, kDelaiEnvoiMs,
                                        kDelaiReceptionMs);
  // Until Enregistrer receives the thread, this method has to dispose of it, so a failed start
  // destroys it before the exception goes on.
  try {
    thread->Demarrer();
  } catch (...) {
    Detruire(thread);
    throw;
  }
  Enregistrer(thread);
}

// When AException is set the reply bytes are not looked at. The media type and the headers are
// ignored, so the XML alone decides what happens.
void TServiceAccesSiteClient_Base::TraiterReponse(const TBytes& AReponse, StringView,
                                                  const TypeTabEntetesReponse&,
                                                  std::exception_ptr AException) {
  if (AException) {
    String message;
    // An exception_ptr gives access to its object only by rethrowing it. The text from what() is
    // converted from UTF-8, while Exception supplies its own directly.
    try {
      std::rethrow_exception(AException);
    } catch (const Exception& e) {
      message = e.Message();
    } catch (const std::exception& e) {
      message = DepuisUtf8(e.what());
    }
    FExploitant->AfficherErreur(TitreErreur(), Indisponible() + u"\r\n\r\n" + message);
    return;
  }
  const TypeActionAccesSiteClient action = InterpreterReponseAccesSiteClient(AReponse);
  // Aucune matches neither branch, so an ignored answer has no visible effect.
  if (action.Genre == TypeActionAccesSiteClient::TGenre::OuvrirPage)
    FExploitant->OuvrirPage(action.Texte);
  else if (action.Genre == TypeActionAccesSiteClient::TGenre::AfficherErreur)
    FExploitant->AfficherErreur(TitreErreur(), action.Texte);
}

void TServiceAccesSiteClient::DemanderAccesEspaceClient(
    StringView ANumeroClientVesk, StringView APaysDistrb, StringView AIDNomProduit,
    const TypeVersion& ANumeroVersion, StringView APageCible, bool AAvecInfosNominatives,
    StringView ANom, StringView APrenom, StringView AEmail) {
  const auto& options = OptionsCommunProduits().EspaceClientTest;
  // The two false arguments leave estadmin out of the request; only the forum request carries it.
  EnvoyerRequete(ConstruireRequete(ANumeroClientVesk, APaysDistrb, AIDNomProduit, ANumeroVersion,
                                   false, false, APageCible, AAvecInfosNominatives, ANom, APrenom,
                                   AEmail),
                 options.urlactive ? StringView(options.url) : kUrlEspaceClient);
}

String TServiceAccesSiteClient::TitreErreur() {
  return ChargerChaine(ServiceAccesSiteClient_RS_TitreEspaceClient);
}

void TServiceDemandeAccesForum::DemanderAccesForum(StringView ANumeroClientVesk,
                                                   StringView APaysDistrb,
                                                   StringView AIDNomProduit,
                                                   const TypeVersion& ANumeroVersion,
                                                   bool AEstAdmin) {
  const auto& options = OptionsCommunProduits().DemandeAccesForum;
  StringView url = APaysDistrb == u"IT" ? kUrlForumItalien : kUrlForum;
  // Applied last, so a configured address also replaces the Italian forum.
  if (options.urlactive) url = options.url;
  EnvoyerRequete(ConstruireRequete(ANumeroClientVesk, APaysDistrb, AIDNomProduit, ANumeroVersion,
                                   true, AEstAdmin, u"", false, u"", u"", u""),
                 url);
}

String TServiceDemandeAccesForum::TitreErreur() {
  return ChargerChaine(ServiceAccesSiteClient_RS_TitreForum);
}
