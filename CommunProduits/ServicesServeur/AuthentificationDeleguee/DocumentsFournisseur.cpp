/*
 * Reads provider files and transported record texts, turning them into text, XML documents or
 * certificates. Both XML readers parse first, then refuse a document that declares a DTD. The file
 * readers share the same bounded whole-file read, but one reports failure by its result and the
 * other by an exception.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/DocumentsFournisseur.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Fichiers/FluxTexte.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Serialisation/Textes/Base64.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

KZ_CHAINE_RESSOURCE(DocumentsFournisseur, ErreurLecture, u"Erreur Lecture Fichier XML");
KZ_CHAINE_RESSOURCE(DocumentsFournisseur, DtdRefusee,
                    u"Un document XML reçu ne peut pas déclarer de DTD");

namespace {

// The parser replaces the internal entities a DTD declares in attribute values; these documents
// never need one, so a document that declares one is refused whole.
bool DeclareUneDtd(const IDocumentXml& ADocument) {
  // A DOCTYPE is a direct child of the document node, beside the root element, so looking at the
  // top level is enough.
  for (const TNoeudXml& fils : ADocument->Noeud().Fils())
    if (fils.Type() == TypeNoeudXml::TypeDocument) return true;
  return false;
}

}  // namespace

bool LireDocumentFournisseur(StringView ANomFichier, String& ATexte) {
  std::vector<uint8_t> octets;
  // Zero means success; on a failed read ATexte is left untouched.
  if (LireFichierEntier(ANomFichier, octets, kTailleTexteMax) != 0) return false;
  try {
    LireContenuTexte(octets, ATexte, TEncodageTexte::UTF8());
  } catch (const Exception&) {
    return false;
  }
  return true;
}

IDocumentXml ChargerDocumentFournisseur(
    StringView ANomFichier, std::initializer_list<std::pair<StringView, StringView>> AEspacesNoms) {
  std::vector<uint8_t> octets;
  IDocumentXml document;
  if (LireFichierEntier(ANomFichier, octets, kTailleDocumentXmlMax) == 0)
    document = TDocumentXml::Charger(octets);
  // The null test must come first, because DeclareUneDtd dereferences the document. A failed read,
  // a failed parse and a DTD all end in the same message.
  if (!document || DeclareUneDtd(document))
    throw Exception(ChargerChaine(DocumentsFournisseur_RS_ErreurLecture));
  String declarations;
  for (const auto& [prefixe, espace] : AEspacesNoms) {
    if (!declarations.empty()) declarations += u' ';
    // The pair (md, urn:x) gives xmlns:md="urn:x"; a space separates successive declarations.
    declarations += Format(u"xmlns:%0:s=\"%1:s\"", {prefixe, espace});
  }
  TExtensionsMsxml::SetSelectionNamespaces(document, declarations);
  return document;
}

void AjouterCertificats(const std::vector<TNoeudXml>& ANoeuds,
                        std::vector<IPtr<ICertificat>>& ACertificats) {
  // Appends to the list without clearing it, so successive calls can accumulate certificates.
  for (const TNoeudXml& noeud : ANoeuds)
    ACertificats.push_back(ChargerCertificat(DecoderBase64(noeud.Valeur())));
}

TNoeudXml RacineDocumentTransporte(StringView ATexte) {
  // Kept in a named variable because the span passed to the parser only points into its bytes.
  const std::string texte = EnUtf8(ATexte);
  String erreur;
  const IDocumentXml document = TDocumentXml::Charger(
      std::span(reinterpret_cast<const uint8_t*>(texte.data()), texte.size()), &erreur);
  if (!document || !document->Racine()) throw EDOMError(erreur);
  if (DeclareUneDtd(document)) throw EDOMError(ChargerChaine(DocumentsFournisseur_RS_DtdRefusee));
  return document->Racine();
}
