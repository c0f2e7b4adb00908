/*
 * Turns one error report into an XML document and posts it from a worker thread. Envoyer runs on
 * the caller's thread up to the start of the request: it has ConstruireXmlRapportErreur lay out
 * the identity kept since construction and the context of this one error, picks the address with
 * UrlRapportErreur, then starts and registers the thread. Nothing here overrides TraiterReponse,
 * so the answer ends in the inherited empty one.
 */
#include "CommunProduits/Internet/RapportErreur/ServiceRapportErreur.h"

#include <algorithm>

#include "CommunProduits/Application/Diagnostics/HorodatageDiagnostics.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Balisage/FragmentSgml.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

namespace {

// The comment is stored with "<", ">" and apostrophes as blanks, as the service has always
// received it.
String CommentaireSansBalises(String ACommentaire) {
  // Replaces one character by one blank, so the length stays the same: "<b>l'eau" becomes " b l
  // eau". Ampersands and double quotes are kept.
  std::replace_if(
      ACommentaire.begin(), ACommentaire.end(),
      [](char16_t C) { return C == u'<' || C == u'>' || C == u'\''; }, u' ');
  return ACommentaire;
}

// The local time with its offset from UTC, nothing at UTC itself.
String DateMachine(int64_t AUTCMs) {
  String date = DateHeureLocaleIso8601(AUTCMs);
  // Only a final "Z" is cut; a text that ends in an offset such as "+02:00" stays whole. The test
  // also keeps pop_back away from an empty string.
  if (date.ends_with(u'Z')) date.pop_back();
  return date;
}

// Both words are literals that live as long as the program, so a view of them may be returned.
StringView Booleen(bool AValeur) { return AValeur ? u"True" : u"False"; }

}  // namespace

String UrlRapportErreur() {
  // The options are read at each call, so switching the test address on or off takes effect with
  // the next report.
  const TypeOptionsUrlActive& test = OptionsCommunProduits().RapportErreurTest;
  return test.urlactive ? test.url : String(kUrlRapportErreur);
}

std::string ConstruireXmlRapportErreur(const TypeIdentificationRapportErreur& AIdentification,
                                       const TypeContexteRapportErreur& AContexte) {
  const IDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"RapportErreur");
  TNoeudXml racine = document->Racine();
  TXMLUtils::AffecterAttribut(racine, u"version", u"1.0");

  // Produit sits one level down, inside IdentificationErreur, whereas the texts of the context
  // further on hang directly from the root.
  TNoeudXml produit = TXMLUtils::AjouterNoeudFils(
      TXMLUtils::AjouterNoeudFils(racine, u"IdentificationErreur"), u"Produit");
  TXMLUtils::AffecterAttribut(produit, u"NomProduit", AIdentification.NomProduit);
  TXMLUtils::AffecterAttribut(produit, u"NomComposant", AIdentification.NomComposant);
  TXMLUtils::AffecterAttribut(produit, u"PaysDistrib", AIdentification.CodePays);
  TXMLUtils::AffecterAttribut(produit, u"Plateforme", AIdentification.Plateforme);
  TNoeudXml version = TXMLUtils::AjouterNoeudFils(produit, u"TypeVersion");
  // One Numero node per entry in the array's order. No attribute tells them apart, so their
  // position carries the meaning.
  for (const uint32_t numero : AIdentification.Version.Numeros)
    TXMLUtils::AjouterNoeudCard(version, u"Numero", numero);
  TXMLUtils::AjouterNoeudTexte(produit, u"AdresseErreur", AIdentification.AdresseErreur);

  TNoeudXml client = TXMLUtils::AjouterNoeudFils(racine, u"IdentificationClient");
  TXMLUtils::AjouterNoeudTexte(client, u"IdClient", AContexte.IdClient);
  TXMLUtils::AjouterNoeudTexte(client, u"IdMachine", AContexte.IdMachine);
  TXMLUtils::AjouterNoeudTexte(client, u"Os", AContexte.Os);

  TXMLUtils::AjouterNoeudTexte(racine, u"ClassName", AContexte.NomClasse);
  TXMLUtils::AjouterNoeudTexte(racine, u"CauseTechnique", AContexte.CauseTechnique);
  TXMLUtils::AjouterNoeudTexte(racine, u"Commentaire",
                               CommentaireSansBalises(AContexte.Commentaire));
  // A view of length one over the character itself: no terminator is needed, and AContexte
  // outlives the call.
  TXMLUtils::AjouterNoeudTexte(racine, u"FormatDecimal", StringView(&AContexte.FormatDecimal, 1));
  TXMLUtils::AjouterNoeudTexte(racine, u"DateMachine", DateMachine(AContexte.DateMachineUTCMs));
  TXMLUtils::AjouterNoeudTexte(racine, u"AffichageCourant", AContexte.AffichageCourant);
  // The service reads the open forms, the monitors and the connection mode escaped once more than
  // the document itself escapes them.
  TXMLUtils::AjouterNoeudTexte(racine, u"FichesOuvertes",
                               EchapperTexteXml(AContexte.FichesOuvertes, false));
  // A "&" in the text becomes "&amp;" here and "&amp;amp;" once the document is written. TQui
  // below is escaped only by the document.
  TXMLUtils::AjouterNoeudTexte(racine, u"Moniteurs", EchapperTexteXml(AContexte.Moniteurs, false));
  TXMLUtils::AjouterNoeudTexte(racine, u"TQui", AContexte.TQui);
  TXMLUtils::AjouterNoeudTexte(racine, u"ModeConnexion",
                               EchapperTexteXml(AContexte.ModeConnexion, false));
  TXMLUtils::AjouterNoeudTexte(racine, u"Debug", Booleen(AContexte.Debug));
  TXMLUtils::AjouterNoeudTexte(racine, u"DisqueDistant", Booleen(AContexte.DisqueDistant));
  TXMLUtils::AjouterNoeudTexte(racine, u"Admin", Booleen(AContexte.Admin));
  return TXMLUtils::DocumentEnUtf8(document, false);
}

// The reference is kept as a counted pointer, so the sessions object stays alive as long as this
// service.
TServiceRapportErreur::TServiceRapportErreur(ISessionsClientsHttp& ASessionsHttp,
                                             TypeIdentificationRapportErreur AIdentification)
    : FSessionsHttp(&ASessionsHttp), FIdentification(std::move(AIdentification)) {}

void TServiceRapportErreur::Envoyer(const TypeContexteRapportErreur& AContexte) {
  const std::string xml = ConstruireXmlRapportErreur(FIdentification, AContexte);
  // The thread receives its own copy of the bytes, since xml dies when this method returns. The
  // empty list means that no response header is kept. The time-outs are, in order, resolve 0,
  // connect 60 s, send 30 s and receive 30 s.
  auto* thread = new TThreadRequeteHttp(*FSessionsHttp, UrlRapportErreur(), u"POST",
                                        u"Content-Type: application/xml; charset=\"utf-8\"",
                                        TBytes(xml.begin(), xml.end()), {}, 0, 60000, 30000, 30000);
  // Until it is registered the thread belongs to this method alone, so a failed start must destroy
  // it here before the error goes on to the caller.
  try {
    thread->Demarrer();
  } catch (...) {
    Detruire(thread);
    throw;
  }
  // Comes after the start, so a thread that could not start is never registered.
  Enregistrer(thread);
}
