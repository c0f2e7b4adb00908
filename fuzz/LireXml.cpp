// Reads arbitrary bytes as XML: the document layer, the XML formatter walking it, the pretty
// printer on the document's text (a DTD's internal subset may confuse it into an error, never a
// crash), and the XML form of property trees, which must write back what it read and read it
// again alike.

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Serialisation/FormatsSerialisation.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Textes/FormateurTexte.h"
#include "CommunProduits/Serialisation/Xml/SauvegardeurXML.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ModuleSerialisation.Initialiser();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const std::span<const uint8_t> octets(AOctets, ATaille);
  try {
    TFluxMemoire flux(TBytes(octets.begin(), octets.end()));
    auto formateur = CreerPossede<TFormateurXml>(flux);
    formateur->LireObjet(TFSTout::Classe());
  } catch (const Exception&) {
  }
  const IDocumentXml document = TDocumentXml::Charger(octets);
  if (!document || !document->Racine()) return 0;
  try {
    TXMLUtils::FormaterXML(TXMLUtils::DocumentEnChaine(document, false));
  } catch (const Exception&) {
  }
  TProprietes props;
  try {
    TSauvegardeurXML::LireXML(props, document->Racine());
  } catch (const Exception&) {
    return 0;
  }
  const IDocumentXml copie = TXMLUtils::NouveauDocumentAvecRacine(u"Options");
  TSauvegardeurXML::EcrireXML(props, copie->Racine());
  TProprietes relu;
  TSauvegardeurXML::LireXML(relu, copie->Racine());
  if (props.NbProprietes() != relu.NbProprietes()) __builtin_trap();
  return 0;
}
