#include "CommunProduits/Plateforme/DocumentXml.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <mutex>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/ProfondeurArbres.h"

namespace {

const xmlChar* X(const std::string& ATexte) {
  return reinterpret_cast<const xmlChar*>(ATexte.c_str());
}

String DepuisXml(const xmlChar* ATexte) {
  return ATexte ? DepuisUtf8(reinterpret_cast<const char*>(ATexte)) : String();
}

// A text made by libxml2, freed with the object.
class TTexteXml {
 public:
  explicit TTexteXml(xmlChar* ATexte) : FTexte(ATexte) {}
  ~TTexteXml() { xmlFree(FTexte); }
  TTexteXml(const TTexteXml&) = delete;
  TTexteXml& operator=(const TTexteXml&) = delete;
  String Texte() const { return DepuisXml(FTexte); }

 private:
  xmlChar* FTexte;
};

void Silence(void*, const char*, ...) {}
void SilenceStructure(void*, xmlErrorPtr) {}

// External entities and DTDs are never fetched, whatever a document asks.
xmlParserInputPtr RefuserEntiteExterne(const char*, const char*, xmlParserCtxtPtr) {
  return nullptr;
}

// Even without XML_PARSE_NOENT, libxml2 replaces a declared entity inside attribute values: a
// document that declares one is refused, so that no text of ours ever comes from an expansion.
void RefuserDeclarationEntite(void* AContexte, const xmlChar*, int, const xmlChar*, const xmlChar*,
                              xmlChar*) {
  auto* contexte = static_cast<xmlParserCtxtPtr>(AContexte);
  *static_cast<bool*>(contexte->_private) = true;
  contexte->wellFormed = 0;
  xmlStopParser(contexte);
}

// libxml2 keeps its error handlers per thread and writes to stderr by default.
void PreparerLibxml() {
  static std::once_flag une;
  std::call_once(une, [] {
    xmlInitParser();
    // libxml2 refuses an element once more than this many are open: the deepest document it
    // takes is one level more, the library's limit.
    xmlParserMaxDepth = kProfondeurArbresMax - 1;
    xmlSetExternalEntityLoader(&RefuserEntiteExterne);
    xmlThrDefSetGenericErrorFunc(nullptr, &Silence);
    xmlThrDefSetStructuredErrorFunc(nullptr, &SilenceStructure);
  });
  static thread_local bool prepare = false;
  if (!prepare) {
    xmlSetGenericErrorFunc(nullptr, &Silence);
    xmlSetStructuredErrorFunc(nullptr, &SilenceStructure);
    prepare = true;
  }
}

bool EstBlanc(const xmlChar* ATexte) {
  if (!ATexte) return true;
  for (; *ATexte; ++ATexte)
    if (*ATexte != ' ' && *ATexte != '\t' && *ATexte != '\r' && *ATexte != '\n') return false;
  return true;
}

// Removes the blank text nodes under ANoeud, without recursion (depth comes from outside).
void SupprimerTextesBlancs(xmlNodePtr ARacine) {
  xmlNodePtr noeud = ARacine;
  while (noeud) {
    xmlNodePtr suivant;
    if (noeud->children && noeud->type != XML_ENTITY_REF_NODE) {
      suivant = noeud->children;
    } else {
      suivant = noeud;
      while (suivant && suivant != ARacine && !suivant->next) suivant = suivant->parent;
      suivant = (suivant && suivant != ARacine) ? suivant->next : nullptr;
    }
    if (noeud->type == XML_TEXT_NODE && EstBlanc(noeud->content)) {
      xmlUnlinkNode(noeud);
      xmlFreeNode(noeud);
    }
    noeud = suivant;
  }
}

std::pair<std::string, std::string> Decouper(const std::string& ANom) {
  const size_t deuxPoints = ANom.find(':');
  if (deuxPoints == std::string::npos) return {std::string(), ANom};
  return {ANom.substr(0, deuxPoints), ANom.substr(deuxPoints + 1)};
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Documents

IDocumentXml TDocumentXml::Nouveau() {
  PreparerLibxml();
  xmlDocPtr document = xmlNewDoc(BAD_CAST "1.0");
  if (!document) throw EDOMError(u"Mémoire insuffisante");
  return IDocumentXml(new TDocumentXml(document));
}

IDocumentXml TDocumentXml::NouveauAvecRacine(StringView ARacine) {
  IDocumentXml document = Nouveau();
  document->FDocument->encoding = xmlStrdup(BAD_CAST "UTF-8");
  const std::string nom = EnUtf8(ARacine);
  if (xmlValidateName(X(nom), 0) != 0)
    throw EDOMError(Format(u"Nom d'élément incorrect : %s", {ARacine}));
  xmlNodePtr racine = xmlNewDocNode(document->FDocument, nullptr, X(nom), nullptr);
  xmlDocSetRootElement(document->FDocument, racine);
  return document;
}

IDocumentXml TDocumentXml::Charger(std::span<const uint8_t> AOctets, String* AErreur) {
  PreparerLibxml();
  if (AErreur) AErreur->clear();
  if (AOctets.size() > kTailleDocumentXmlMax) {
    if (AErreur) *AErreur = u"Document trop volumineux";
    return nullptr;
  }
  xmlParserCtxtPtr contexte = xmlNewParserCtxt();
  if (!contexte) return nullptr;
  bool entiteDeclaree = false;
  contexte->_private = &entiteDeclaree;
  contexte->sax->entityDecl = &RefuserDeclarationEntite;
  // Never XML_PARSE_NOENT, DTDLOAD, DTDATTR or HUGE.
  xmlDocPtr document = xmlCtxtReadMemory(contexte, reinterpret_cast<const char*>(AOctets.data()),
                                         static_cast<int>(AOctets.size()), nullptr, nullptr,
                                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!document || !contexte->wellFormed) {
    if (AErreur) {
      const xmlError* erreur = xmlCtxtGetLastError(contexte);
      *AErreur = entiteDeclaree              ? String(u"Déclaration d'entité refusée")
                 : erreur && erreur->message ? DepuisUtf8(erreur->message)
                                             : String(u"XML mal formé");
      while (!AErreur->empty() && (AErreur->back() == u'\n' || AErreur->back() == u' '))
        AErreur->pop_back();
    }
    if (document) xmlFreeDoc(document);
    xmlFreeParserCtxt(contexte);
    return nullptr;
  }
  xmlFreeParserCtxt(contexte);
  for (xmlNodePtr noeud = document->children; noeud;) {
    xmlNodePtr suivant = noeud->next;
    SupprimerTextesBlancs(noeud);
    noeud = suivant;
  }
  return IDocumentXml(new TDocumentXml(document));
}

TDocumentXml::~TDocumentXml() {
  for (xmlNodePtr noeud : FDetaches) {
    if (noeud->type == XML_ATTRIBUTE_NODE)
      xmlFreeProp(reinterpret_cast<xmlAttrPtr>(noeud));
    else
      xmlFreeNode(noeud);
  }
  xmlFreeDoc(FDocument);
}

void TDocumentXml::Detacher(xmlNodePtr ANoeud) {
  xmlUnlinkNode(ANoeud);
  FDetaches.push_back(ANoeud);
}

void TDocumentXml::Rattacher(xmlNodePtr ANoeud) { std::erase(FDetaches, ANoeud); }

TNoeudXml TDocumentXml::Noeud() {
  return TNoeudXml(shared_from_this(), reinterpret_cast<xmlNodePtr>(FDocument));
}

TNoeudXml TDocumentXml::Racine() {
  xmlNodePtr racine = xmlDocGetRootElement(FDocument);
  return racine ? TNoeudXml(shared_from_this(), racine) : TNoeudXml();
}

std::string TDocumentXml::EnTexteUtf8() const {
  PreparerLibxml();
  xmlChar* tampon = nullptr;
  int taille = 0;
  xmlDocDumpMemoryEnc(FDocument, &tampon, &taille, "UTF-8");
  if (!tampon) throw EDOMError(u"Mémoire insuffisante");
  std::string texte(reinterpret_cast<const char*>(tampon), static_cast<size_t>(taille));
  xmlFree(tampon);
  return texte;
}

void TDocumentXml::SetEspacesNomsSelection(StringView AValeur) {
  const std::string texte = EnUtf8(AValeur);
  std::vector<std::pair<std::string, std::string>> espaces;
  size_t i = 0;
  const auto blancs = [&] {
    while (i < texte.size() &&
           (texte[i] == ' ' || texte[i] == '\t' || texte[i] == '\r' || texte[i] == '\n'))
      ++i;
  };
  const auto erreur = [&] {
    return EDOMError(Format(u"Déclaration d'espaces de noms incorrecte : %s", {AValeur}));
  };
  for (blancs(); i < texte.size(); blancs()) {
    if (texte.compare(i, 6, "xmlns:") != 0) throw erreur();
    i += 6;
    const size_t egal = texte.find('=', i);
    if (egal == std::string::npos) throw erreur();
    std::string prefixe = texte.substr(i, egal - i);
    while (!prefixe.empty() && (prefixe.back() == ' ' || prefixe.back() == '\t'))
      prefixe.pop_back();
    if (prefixe.empty() || xmlValidateNCName(X(prefixe), 0) != 0) throw erreur();
    i = egal + 1;
    blancs();
    if (i >= texte.size() || (texte[i] != '\'' && texte[i] != '"')) throw erreur();
    const char guillemet = texte[i++];
    const size_t fin = texte.find(guillemet, i);
    if (fin == std::string::npos) throw erreur();
    espaces.emplace_back(std::move(prefixe), texte.substr(i, fin - i));
    i = fin + 1;
  }
  FEspacesNoms = std::move(espaces);
}

// ------------------------------------------------------------------------------------------------
// Nodes

TypeNoeudXml TNoeudXml::Type() const {
  if (!FNoeud) throw EDOMError(u"Noeud inexistant");
  switch (FNoeud->type) {
    case XML_HTML_DOCUMENT_NODE:
    case XML_DOCUMENT_NODE:
      return TypeNoeudXml::Document;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE:
      return TypeNoeudXml::TypeDocument;
    default:
      return static_cast<TypeNoeudXml>(FNoeud->type);
  }
}

String TNoeudXml::Nom() const {
  if (!FNoeud || (FNoeud->type != XML_ELEMENT_NODE && FNoeud->type != XML_ATTRIBUTE_NODE))
    return {};
  String nom = DepuisXml(FNoeud->name);
  if (FNoeud->ns && FNoeud->ns->prefix) nom = DepuisXml(FNoeud->ns->prefix) + u":" + nom;
  return nom;
}

String TNoeudXml::NomLocal() const {
  if (!FNoeud || (FNoeud->type != XML_ELEMENT_NODE && FNoeud->type != XML_ATTRIBUTE_NODE))
    return {};
  return DepuisXml(FNoeud->name);
}

String TNoeudXml::Valeur() const {
  if (!FNoeud) return {};
  switch (FNoeud->type) {
    case XML_ATTRIBUTE_NODE:
      return TTexteXml(xmlNodeGetContent(FNoeud)).Texte();
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      return DepuisXml(FNoeud->content);
    default:
      return {};
  }
}

void TNoeudXml::SetValeur(StringView AValeur) {
  if (!FNoeud) throw EDOMError(u"Noeud inexistant");
  const std::string valeur = EnUtf8(AValeur);
  switch (FNoeud->type) {
    case XML_ATTRIBUTE_NODE:
      if (!FNoeud->parent) throw EDOMError(u"Attribut détaché");
      xmlSetNsProp(FNoeud->parent, FNoeud->ns, FNoeud->name, X(valeur));
      return;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      // Plain content: the text is taken as it stands, never as markup.
      xmlNodeSetContentLen(FNoeud, nullptr, 0);
      xmlNodeAddContentLen(FNoeud, X(valeur), static_cast<int>(valeur.size()));
      return;
    default:
      throw EDOMError(u"Ce noeud n'a pas de valeur");
  }
}

TNoeudXml TNoeudXml::Parent() const {
  if (!FNoeud || !FNoeud->parent) return {};
  return TNoeudXml(FDocument, FNoeud->parent);
}

std::vector<TNoeudXml> TNoeudXml::Fils() const {
  std::vector<TNoeudXml> fils;
  if (!FNoeud || FNoeud->type == XML_ENTITY_REF_NODE) return fils;
  for (xmlNodePtr noeud = FNoeud->children; noeud; noeud = noeud->next)
    fils.emplace_back(FDocument, noeud);
  return fils;
}

TNoeudXml TNoeudXml::PremierFils() const {
  if (!FNoeud || FNoeud->type == XML_ENTITY_REF_NODE || !FNoeud->children) return {};
  return TNoeudXml(FDocument, FNoeud->children);
}

TNoeudXml TNoeudXml::DernierFils() const {
  if (!FNoeud || FNoeud->type == XML_ENTITY_REF_NODE || !FNoeud->last) return {};
  return TNoeudXml(FDocument, FNoeud->last);
}

bool TNoeudXml::AllerAuSuivant() {
  // An attribute's next is another attribute, never a child of its element.
  FNoeud = FNoeud && FNoeud->type != XML_ATTRIBUTE_NODE ? FNoeud->next : nullptr;
  return FNoeud != nullptr;
}

bool TNoeudXml::AllerAuPrecedent() {
  FNoeud = FNoeud && FNoeud->type != XML_ATTRIBUTE_NODE ? FNoeud->prev : nullptr;
  return FNoeud != nullptr;
}

bool TNoeudXml::EstElement(std::string_view ANom) const {
  return FNoeud && FNoeud->type == XML_ELEMENT_NODE && !FNoeud->ns && FNoeud->name &&
         reinterpret_cast<const char*>(FNoeud->name) == ANom;
}

void TNoeudXml::VerifierElement() const {
  if (!FNoeud || FNoeud->type != XML_ELEMENT_NODE)
    throw EDOMError(u"Le noeud n'est pas un élément");
}

bool TNoeudXml::AAttribut(StringView ANom) const {
  if (!FNoeud || FNoeud->type != XML_ELEMENT_NODE) return false;
  return xmlHasProp(FNoeud, X(EnUtf8(ANom))) != nullptr;
}

String TNoeudXml::Attribut(StringView ANom) const {
  if (!FNoeud || FNoeud->type != XML_ELEMENT_NODE) return {};
  xmlAttrPtr attribut = xmlHasProp(FNoeud, X(EnUtf8(ANom)));
  if (!attribut) return {};
  return TTexteXml(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribut))).Texte();
}

void TNoeudXml::SetAttribut(StringView ANom, StringView AValeur) {
  VerifierElement();
  const std::string nom = EnUtf8(ANom);
  if (xmlValidateQName(X(nom), 0) != 0)
    throw EDOMError(Format(u"Nom d'attribut incorrect : %s", {ANom}));
  const std::string valeur = EnUtf8(AValeur);
  if (xmlAttrPtr existant = xmlHasProp(FNoeud, X(nom))) {
    xmlSetNsProp(FNoeud, existant->ns, existant->name, X(valeur));
    return;
  }
  const auto [prefixe, local] = Decouper(nom);
  xmlNsPtr espace =
      prefixe.empty() ? nullptr : xmlSearchNs(FDocument->FDocument, FNoeud, X(prefixe));
  if (espace)
    xmlSetNsProp(FNoeud, espace, X(local), X(valeur));
  else
    xmlSetProp(FNoeud, X(nom), X(valeur));
}

void TNoeudXml::SupprimerAttribut(StringView ANom) {
  VerifierElement();
  if (xmlAttrPtr attribut = xmlHasProp(FNoeud, X(EnUtf8(ANom))))
    FDocument->Detacher(reinterpret_cast<xmlNodePtr>(attribut));
}

TNoeudXml TNoeudXml::AjouterElement(StringView ANom) {
  return AjouterElementNS(StringView(), ANom);
}

TNoeudXml TNoeudXml::AjouterElementNS(StringView AEspaceNoms, StringView ANom) {
  if (!FNoeud || (FNoeud->type != XML_ELEMENT_NODE && FNoeud->type != XML_DOCUMENT_NODE))
    throw EDOMError(u"Ce noeud ne peut pas avoir d'élément fils");
  const std::string nom = EnUtf8(ANom);
  if (xmlValidateQName(X(nom), 0) != 0)
    throw EDOMError(Format(u"Nom d'élément incorrect : %s", {ANom}));
  const auto [prefixe, local] = Decouper(nom);
  xmlNodePtr element = xmlNewDocNode(FDocument->FDocument, nullptr, X(local), nullptr);
  if (!element) throw EDOMError(u"Mémoire insuffisante");
  const std::string espace = EnUtf8(AEspaceNoms);
  if (!espace.empty()) {
    xmlNsPtr ns = xmlSearchNsByHref(FDocument->FDocument, FNoeud, X(espace));
    if (!ns ||
        (ns->prefix ? prefixe != reinterpret_cast<const char*>(ns->prefix) : !prefixe.empty()))
      ns = xmlNewNs(element, X(espace), prefixe.empty() ? nullptr : X(prefixe));
    xmlSetNs(element, ns);
  } else if (!prefixe.empty()) {
    xmlNodeSetName(element, X(nom));
  }
  if (FNoeud->type == XML_DOCUMENT_NODE && !xmlDocGetRootElement(FDocument->FDocument))
    xmlDocSetRootElement(FDocument->FDocument, element);
  else
    xmlAddChild(FNoeud, element);
  return TNoeudXml(FDocument, element);
}

TNoeudXml TNoeudXml::AjouterTexte(StringView AValeur) {
  VerifierElement();
  const std::string valeur = EnUtf8(AValeur);
  xmlNodePtr texte =
      xmlNewDocTextLen(FDocument->FDocument, X(valeur), static_cast<int>(valeur.size()));
  if (!texte) throw EDOMError(u"Mémoire insuffisante");
  return TNoeudXml(FDocument, xmlAddChild(FNoeud, texte));
}

TNoeudXml TNoeudXml::AjouterFils(const TNoeudXml& ANoeud) {
  VerifierElement();
  if (!ANoeud.FNoeud || ANoeud.FNoeud->type == XML_ATTRIBUTE_NODE ||
      ANoeud.FNoeud->type == XML_DOCUMENT_NODE)
    throw EDOMError(u"Ce noeud ne peut pas être inséré ici");
  xmlNodePtr noeud = ANoeud.FNoeud;
  if (ANoeud.FDocument != FDocument) {
    noeud = xmlDocCopyNode(noeud, FDocument->FDocument, 1);
    if (!noeud) throw EDOMError(u"Mémoire insuffisante");
  } else {
    for (xmlNodePtr ancetre = FNoeud; ancetre; ancetre = ancetre->parent)
      if (ancetre == noeud) throw EDOMError(u"Un noeud ne peut pas être inséré sous lui-même");
    FDocument->Rattacher(noeud);
    xmlUnlinkNode(noeud);
  }
  return TNoeudXml(FDocument, xmlAddChild(FNoeud, noeud));
}

void TNoeudXml::SupprimerFils(const TNoeudXml& AFils) {
  if (!AFils.FNoeud || AFils.FNoeud->parent != FNoeud || !FNoeud ||
      AFils.FNoeud->type == XML_ATTRIBUTE_NODE)
    throw EDOMError(u"Le noeud n'est pas un fils de ce noeud");
  FDocument->Detacher(AFils.FNoeud);
}

std::vector<TNoeudXml> TNoeudXml::Selectionner(StringView AXPath) const {
  PreparerLibxml();
  std::vector<TNoeudXml> noeuds;
  if (!FNoeud) return noeuds;
  xmlXPathContextPtr contexte = xmlXPathNewContext(FDocument->FDocument);
  if (!contexte) throw EDOMError(u"Mémoire insuffisante");
  for (const auto& [prefixe, uri] : FDocument->FEspacesNoms)
    xmlXPathRegisterNs(contexte, X(prefixe), X(uri));
  const std::string expression = EnUtf8(AXPath);
  xmlXPathObjectPtr resultat = xmlXPathNodeEval(FNoeud, X(expression), contexte);
  xmlXPathFreeContext(contexte);
  if (!resultat) throw EDOMError(Format(u"Expression XPath incorrecte : %s", {AXPath}));
  if (resultat->type == XPATH_NODESET && resultat->nodesetval)
    for (int i = 0; i < resultat->nodesetval->nodeNr; ++i) {
      xmlNodePtr noeud = resultat->nodesetval->nodeTab[i];
      // Namespace nodes of XPath are not nodes of the tree.
      if (noeud->type != XML_NAMESPACE_DECL) noeuds.emplace_back(FDocument, noeud);
    }
  xmlXPathFreeObject(resultat);
  return noeuds;
}

TNoeudXml TNoeudXml::SelectionnerPremier(StringView AXPath) const {
  std::vector<TNoeudXml> noeuds = Selectionner(AXPath);
  return noeuds.empty() ? TNoeudXml() : noeuds.front();
}
