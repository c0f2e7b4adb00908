/*
 * Extracts from a SAML identity provider's metadata the login address, the signing certificates
 * and the offered claims. Interpreter passes the reading to LireCopieFournisseur as a callback
 * that fills the result in place, then returns that result with the contact status.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/InterpreteurMetadataSaml.h"

#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/DocumentsFournisseur.h"

namespace {

void LireMetadataSaml(StringView ANomFichier,
                      TInterpreteurMetadataSaml::TResultatInterpretation& AResultat) {
  const IDocumentXml document = ChargerDocumentFournisseur(
      ANomFichier,
      {{u"m", kEspaceMetadataSaml}, {u"dsig", kEspaceDsig}, {u"s2", kEspaceAssertionSaml}});
  TNoeudXml descripteur;
  // The first descriptor whose protocol list mentions SAML 2.0 wins; the attribute may name
  // several protocols, hence the search inside it rather than an equality test.
  for (const TNoeudXml& candidat :
       SelectionnerNoeuds(document->Noeud(), u"m:EntityDescriptor/m:IDPSSODescriptor"))
    if (candidat.Attribut(u"protocolSupportEnumeration").find(kProtocoleSaml2) != String::npos) {
      descripteur = candidat;
      break;
    }
  // Without a matching descriptor the fields stay empty, and no error is raised here.
  if (!descripteur) return;
  AResultat.UrlLogin = TXMLUtils::ValeurXPath(
      descripteur,
      u"m:SingleSignOnService[@Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\"]"
      u"/@Location");
  AjouterCertificats(SelectionnerNoeuds(descripteur,
                                        u"m:KeyDescriptor[@use=\"signing\"]/dsig:KeyInfo/"
                                        u"dsig:X509Data/dsig:X509Certificate/text()"),
                     AResultat.CertificatsSignature);
  // An attribute without a Name is left out, since Name becomes the claim's URI.
  for (const TNoeudXml& attribut : SelectionnerNoeuds(descripteur, u"s2:Attribute"))
    if (attribut.AAttribut(u"Name"))
      AResultat.Claims.push_back({attribut.Attribut(u"Name"), attribut.Attribut(u"FriendlyName")});
  TrierClaimsParDescription(AResultat.Claims);
}

}  // namespace

TInterpreteurMetadataSaml::TResultatInterpretation TInterpreteurMetadataSaml::Interpreter(
    StringView ANomFichier, StringView AUrlMetadata) {
  TResultatInterpretation resultat;
  resultat.ServeurWsFedContacte = LireCopieFournisseur(
      ANomFichier, AUrlMetadata, [&] { LireMetadataSaml(ANomFichier, resultat); });
  return resultat;
}
