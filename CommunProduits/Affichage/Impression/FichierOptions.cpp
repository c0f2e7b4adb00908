/*
 * Builds the whole XML document in memory before writing it, so a failure during serialisation
 * comes before the file is touched.
 */
#include "CommunProduits/Affichage/Impression/FichierOptions.h"

#include "CommunProduits/Serialisation/Xml/SauvegardeurXML.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

void SauverOptionsImpression(const TProprietes& AProps, StringView AFichier) {
  IDocumentXml document = TDocumentXml::NouveauAvecRacine(u"Options");
  TSauvegardeurXML::EcrireXML(AProps, document->Racine());
  TXMLUtils::SauverDocument(document, AFichier, 0600);
}
