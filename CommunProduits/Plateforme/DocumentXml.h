#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/String.h"
#include "CommunProduits/Plateforme/TailleMaxMessage.h"

// XML documents (DOM and XPath 1.0) on libxml2, for every XML file and message of the programs.
//
// Documents from files and peers are parsed without loading a DTD, without substituting entities
// and without network access; an external entity is never fetched, and an input larger than
// kTailleDocumentXmlMax bytes or nested deeper than kProfondeurArbresMax elements is refused. After parsing, text nodes made only of blanks (space,
// tab, CR, LF) are removed, as the system's readers expect.
//
// A document is shared by its holders (IDocumentXml); a node handle keeps its document alive.
// Nodes removed from the tree stay valid, detached, until the document goes. A document and its
// nodes belong to one thread at a time.

inline constexpr size_t kTailleDocumentXmlMax = kTailleMaxMessageParDefaut;

// DOM calls that fail.
KZ_DECLARER_EXCEPTION(EDOMError, Exception);

// Node types, numbered as the DOM numbers them.
enum class TypeNoeudXml : uint8_t {
  Element = 1,
  Attribut = 2,
  Texte = 3,
  SectionCData = 4,
  ReferenceEntite = 5,
  Entite = 6,
  InstructionTraitement = 7,
  Commentaire = 8,
  Document = 9,
  TypeDocument = 10,
  FragmentDocument = 11,
  Notation = 12,
};

class TDocumentXml;
using IDocumentXml = std::shared_ptr<TDocumentXml>;

struct _xmlNode;
struct _xmlDoc;

class TNoeudXml {
 public:
  TNoeudXml() = default;
  TNoeudXml(IDocumentXml ADocument, _xmlNode* ANoeud)
      : FDocument(std::move(ADocument)), FNoeud(ANoeud) {}

  explicit operator bool() const { return FNoeud != nullptr; }
  friend bool operator==(const TNoeudXml& A, const TNoeudXml& B) { return A.FNoeud == B.FNoeud; }

  const IDocumentXml& Document() const { return FDocument; }
  TypeNoeudXml Type() const;
  // The qualified name of an element or attribute; empty for other nodes.
  String Nom() const;
  // The name without prefix of an element or attribute; empty for other nodes.
  String NomLocal() const;
  // The node value: an attribute's value, the text of a text, CDATA, comment or processing
  // instruction; empty for elements and documents.
  String Valeur() const;
  // Sets the value of a text, CDATA, comment or attribute node (the text as it stands).
  void SetValeur(StringView AValeur);

  TNoeudXml Parent() const;
  // The child nodes in document order (attributes are not children).
  std::vector<TNoeudXml> Fils() const;
  // One step at a time, for long lists of children: a null handle past the ends.
  TNoeudXml PremierFils() const;
  TNoeudXml DernierFils() const;
  // Moves this handle to the next (previous) sibling; false, and a null handle, past the end.
  bool AllerAuSuivant();
  bool AllerAuPrecedent();
  // An element named ANom without prefix nor namespace, as an XPath name without prefix selects.
  bool EstElement(std::string_view ANom) const;

  // Attributes of an element (other nodes have none: reading gives nothing, writing raises).
  bool AAttribut(StringView ANom) const;
  String Attribut(StringView ANom) const;
  void SetAttribut(StringView ANom, StringView AValeur);
  void SupprimerAttribut(StringView ANom);

  // New nodes appended as the last child. A name "p:x" with a namespace takes the prefix p.
  TNoeudXml AjouterElement(StringView ANom);
  TNoeudXml AjouterElementNS(StringView AEspaceNoms, StringView ANom);
  TNoeudXml AjouterTexte(StringView AValeur);
  // Moves ANoeud (of this document) under this node; a node of another document is copied. The
  // node appended is returned (a text node may be merged into the text before it).
  TNoeudXml AjouterFils(const TNoeudXml& ANoeud);
  // Removes AFils from this node's children; it stays valid, detached.
  void SupprimerFils(const TNoeudXml& AFils);

  // XPath 1.0 from this node, with the document's selection namespaces. An expression that does
  // not compile raises EDOMError.
  std::vector<TNoeudXml> Selectionner(StringView AXPath) const;
  TNoeudXml SelectionnerPremier(StringView AXPath) const;

  _xmlNode* Brut() const { return FNoeud; }

 private:
  void VerifierElement() const;

  IDocumentXml FDocument;
  _xmlNode* FNoeud = nullptr;
};

class TDocumentXml : public std::enable_shared_from_this<TDocumentXml> {
 public:
  // An empty document (version "1.0", no encoding declared).
  static IDocumentXml Nouveau();
  // A document declaring version "1.0" and encoding "UTF-8", with its root element.
  static IDocumentXml NouveauAvecRacine(StringView ARacine);
  // Null when the bytes do not parse (or are too many); AErreur then receives the parser's text.
  static IDocumentXml Charger(std::span<const uint8_t> AOctets, String* AErreur = nullptr);

  ~TDocumentXml();
  TDocumentXml(const TDocumentXml&) = delete;
  TDocumentXml& operator=(const TDocumentXml&) = delete;

  TNoeudXml Noeud();
  // The root element, or a null handle.
  TNoeudXml Racine();

  // The document as libxml2 writes it, in UTF-8: the XML declaration (encoding "UTF-8"), then the
  // nodes, unindented.
  std::string EnTexteUtf8() const;

  // Prefix declarations for XPath ("xmlns:p='uri' xmlns:q=\"uri2\""), kept with the document and
  // registered on every selection made in it. A text that is not such declarations raises
  // EDOMError.
  void SetEspacesNomsSelection(StringView AValeur);
  const std::vector<std::pair<std::string, std::string>>& EspacesNomsSelection() const {
    return FEspacesNoms;
  }

 private:
  friend class TNoeudXml;
  explicit TDocumentXml(_xmlDoc* ADocument) : FDocument(ADocument) {}

  // A node taken out of the tree: freed with the document unless put back.
  void Detacher(_xmlNode* ANoeud);
  void Rattacher(_xmlNode* ANoeud);

  _xmlDoc* FDocument;
  std::vector<_xmlNode*> FDetaches;
  std::vector<std::pair<std::string, std::string>> FEspacesNoms;
};
