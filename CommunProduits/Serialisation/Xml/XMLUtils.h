#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/Serialisation/Flux.h"

// The operations through which every XML file and message of the programs is built and read.
// Typed readers never raise for bad text: they return their default. Called on the thread that
// owns the document.
class TXMLUtils : public TClasseNonInstanciable {
 public:
  static IDocumentXml NouveauDocument();
  // Declares version "1.0" and encoding "UTF-8", with the root element ARacine.
  static IDocumentXml NouveauDocumentAvecRacine(StringView ARacine);

  // The document's text, pretty-printed by FormaterXML on request, declaring UTF-8.
  static String DocumentEnChaine(const IDocumentXml& ADocument, bool AFormater);
  // The same in UTF-8 after APrefixe, built in one allocation of its final size: memory stays
  // within the document's text and the result.
  static std::string DocumentEnUtf8(const IDocumentXml& ADocument, bool AFormater,
                                    std::string_view APrefixe = {});
  // The UTF-8 byte-order mark and the pretty-printed text, replacing the file atomically (the
  // file gets AMode). Failure raises EFCreateError.
  static void SauverDocument(const IDocumentXml& ADocument, StringView AFichier,
                             uint32_t AMode = 0644);
  // The text in UTF-8 without mark at the stream's position.
  static void SauverDocument(const IDocumentXml& ADocument, TFlux& AFlux, bool AFormater);

  // Pretty-prints XML text: one tab per level (at most kProfondeurArbresMax, the deepest a parsed
  // document nests, so that the text stays linear in its input), CR LF, the text of an element
  // without child elements kept on its line, texts between tags trimmed; comments, CDATA sections
  // and processing instructions are taken whole. Checks the tags: an Exception
  // "Balise non fermée" (a tag or CDATA section never closed), "Commentaire non fermé", "Trop de
  // balises fermantes"; opening tags left open at the end are no error.
  static String FormaterXML(StringView AContenu);
  // Makes the text's declaration say encoding="UTF-8": inserted when there is none, its encoding
  // replaced, or the attribute added after the version.
  static String AssurerDeclarationUtf8(StringView AContenu);

  static String ValeurAttribut(const TNoeudXml& ANoeud, StringView AAttributName);
  // The node at the XPath under ANoeud (ANoeud itself for an empty XPath): an element's first
  // text child (CDATA sections skipped), another node's value; ADefaut when nothing is found.
  static String ValeurTexte(const TNoeudXml& ANoeud, StringView AXPath, StringView ADefaut);
  // Empty: ADefaut; "true" in any case or "1": true; anything else false.
  static bool ValeurBool(const TNoeudXml& ANoeud, StringView AXPath, bool ADefaut);
  static bool ValeurAttributBool(const TNoeudXml& ANoeud, StringView AAttributName, bool ADefaut);
  static int32_t ValeurInt(const TNoeudXml& ANoeud, StringView AXPath, int32_t ADefaut);
  static int32_t ValeurTexteInt(const TNoeudXml& ANoeud, int32_t ADefaut);
  static int32_t ValeurAttributInt(const TNoeudXml& ANoeud, StringView AAttributName,
                                   int32_t ADefaut);
  // 0 to 2^32 - 1, else ADefaut.
  static uint32_t ValeurCardinal(const TNoeudXml& ANoeud, StringView AXPath, uint32_t ADefaut);
  static uint32_t ValeurTexteCardinal(const TNoeudXml& ANoeud, uint32_t ADefaut);
  static int64_t ValeurInt64(const TNoeudXml& ANoeud, StringView AXPath, int64_t ADefaut);
  // The value of the first node selected (empty for an element), or empty.
  static String ValeurXPath(const TNoeudXml& ANoeud, StringView AXPath);

  // An empty value removes the attribute.
  static void AffecterAttribut(TNoeudXml ANoeud, StringView AAttributName, StringView AValeur);
  // On an element the namespace is not used: the attribute is set under its name alone.
  static void AffecterAttributNS(TNoeudXml ANoeud, StringView ANamespace, StringView AAttributName,
                                 StringView AValeur);
  // Replaces the first text child (removes it for an empty value), or appends one.
  static void AffecterTexte(TNoeudXml ANoeud, StringView AValeur);
  static void AffecterDateTime(TNoeudXml ANoeud, TDateTime AValeur, bool AHeureLocale);
  static void AffecterBool(TNoeudXml ANoeud, bool AValeur);

  static TNoeudXml AjouterNoeudFils(TNoeudXml ANoeudPere, StringView ANomFils);
  static TNoeudXml AjouterNoeudFils(TNoeudXml ANoeudPere, const TNoeudXml& ANoeudFils);
  static TNoeudXml AjouterNoeudFilsNS(TNoeudXml ANoeudPere, StringView ANamespace,
                                      StringView ANomFils);
  // The text is set only when not empty.
  static TNoeudXml AjouterNoeudTexte(TNoeudXml ANoeudPere, StringView ANomFils, StringView AValeur);
  // The date-time is set only when not 0.
  static TNoeudXml AjouterNoeudDatetime(TNoeudXml ANoeudPere, StringView ANomFils, TDateTime ADate,
                                        bool AHeureLocale);
  static TNoeudXml AjouterNoeudCard(TNoeudXml ANoeudPere, StringView ANomFils, uint32_t AValeur);
  static TNoeudXml AjouterNoeudInt(TNoeudXml ANoeudPere, StringView ANomFils, int32_t AValeur);
  static TNoeudXml AjouterNoeudInt64(TNoeudXml ANoeudPere, StringView ANomFils, int64_t AValeur);
  static TNoeudXml AjouterNoeudBool(TNoeudXml ANoeudPere, StringView ANomFils, bool AValeur);
  // The node must have a parent (EDOMError otherwise).
  static void SupprimerNoeud(TNoeudXml ANoeud);
};

std::vector<TNoeudXml> SelectionnerNoeuds(const TNoeudXml& ANoeud, StringView AXPath);
TNoeudXml SelectionnerNoeud(const TNoeudXml& ANoeud, StringView AXPath);
bool NoeudExiste(const TNoeudXml& ANoeud, StringView AXPath);

// "false" and "0" false, "true" and "1" true (exactly); any other text raises EConvertError "%s
// n'est pas une valeur correcte pour un type xsd:boolean.".
bool XsdBooleanEnBool(StringView ATexte);

class TExtensionsMsxml : public TClasseNonInstanciable {
 public:
  // The prefix declarations ("xmlns:p='uri'") that XPath selections in the document may use.
  static void SetSelectionNamespaces(const IDocumentXml& ADocument, StringView AValeur);
};
