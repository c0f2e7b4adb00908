#pragma once

#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/Serialisation/Proprietes/Proprietes.h"

KZ_DECLARER_EXCEPTION(EExceptionSauvegardeurXML, EExceptionSauvegardeur);

// The XML form of a property tree: under the saver's node, one element per entry of a level, in
// the level's order, named after the value's kind, with the attribute "nom" (the entry's name at
// its level) then "val" when it has one:
//
//   kind          element        val                     element text
//   tvInteger     "Integer"      signed decimal
//   tvCardinal    "Cardinal"     unsigned decimal
//   tvInt64       "Int64"        signed decimal
//   tvDouble      "Double"       15-digit general, "."
//   tvString      "String"                               the text (none when empty)
//   tvBoolean     "Boolean"      "-1" true, "0" false
//   tvProprietes  "Proprietes"                           the nested level's elements
//   tvSet         "Set"                                  64 upper-case hexadecimal digits
//   tvBlob        "Blob"                                 2 digits per byte (none when empty)
//   tvTDateTime   "TDateTime"    the day count, as Double
//
// Reading accepts "Extended" for "Double"; any other element name, and any node that is not an
// element, raises EExceptionSauvegardeurXML "Tag de type inconnu : %s"; an entry deeper than
// kProfondeurArbresMax levels, counting the levels that dotted names add, raises it with
// "Propriétés imbriquées sur plus de %d niveaux". A missing or invalid "val" raises the
// platform's conversion error; what was read before stays in the tree. Writing walks the tree
// without recursion.
class TSauvegardeurXML : public TSauvegardeur {
 public:
  explicit TSauvegardeurXML(TNoeudXml ANode) : FNode(std::move(ANode)) {}

  // Empties the tree, then fills it from the children of the node; returns 0.
  int32_t Lire(TProprietes& AProps) override;
  void Ecrire(const TProprietes& AProps) override;
  void Rewind() override {}

  static void EcrireXML(const TProprietes& AProps, const TNoeudXml& ANode);
  static int32_t LireXML(TProprietes& AProps, const TNoeudXml& ANode);

 private:
  TNoeudXml FNode;
};
