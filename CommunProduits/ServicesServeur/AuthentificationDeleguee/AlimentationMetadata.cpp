/*
 * Gathers a server's addresses and writes the encryption certificate into SAML metadata. The two
 * functions are independent, and each works only on what its caller passes.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/AlimentationMetadata.h"

#include "CommunProduits/Serialisation/Textes/Base64.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/DocumentsFournisseur.h"

std::vector<String> UrlsServeur(IParametresDelegationAuthentification& AParametres,
                                IFournisseurUrlsServeur* AFournisseur) {
  std::vector<String> urls;
  // Settings that do not answer the decoration add nothing. With no provider either, the result is
  // empty; an address given by both sources appears twice.
  if (const auto decoration = Supports<IDecorationUrlServeur>(&AParametres))
    urls.push_back(decoration->GetUrlServeur());
  if (AFournisseur)
    for (String& url : AFournisseur->GetUrls()) urls.push_back(std::move(url));
  return urls;
}

void AjouterDescripteurCleChiffrement(TNoeudXml ANoeudPere, ICertificat& ACertificat) {
  TNoeudXml descripteur =
      TXMLUtils::AjouterNoeudFilsNS(ANoeudPere, kEspaceMetadataSaml, u"KeyDescriptor");
  TXMLUtils::AffecterAttributNS(descripteur, kEspaceMetadataSaml, u"use", u"encryption");
  // Its own default namespace declaration is the "xmlns" attribute of the element.
  TNoeudXml info = TXMLUtils::AjouterNoeudFilsNS(descripteur, kEspaceDsig, u"KeyInfo");
  // Nesting is KeyDescriptor, KeyInfo, X509Data, X509Certificate; from KeyInfo down, the elements
  // belong to the XML signature namespace.
  TNoeudXml donnees = TXMLUtils::AjouterNoeudFilsNS(info, kEspaceDsig, u"X509Data");
  TNoeudXml certificat = TXMLUtils::AjouterNoeudFilsNS(donnees, kEspaceDsig, u"X509Certificate");
  // Each full line of 76 characters encodes 57 bytes of the certificate.
  TXMLUtils::AffecterTexte(certificat, EncoderBase64(ACertificat.GetContexte(false).Octets(), 76));
}
