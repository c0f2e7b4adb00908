/*
 * Extracts from WS-Federation metadata the passive login address, the signing certificates and the
 * offered claim types of the security token service role. Interpreter lets LireCopieFournisseur
 * run the reading as a callback; the callback writes straight into the result, so whatever was
 * read before an error is kept.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/InterpreteurMetadataWsFed.h"

#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/DocumentsFournisseur.h"

namespace {

void LireMetadataWsFed(StringView ANomFichier,
                       TInterpreteurMetadataWsFed::TResultatInterpretation& AResultat) {
  const IDocumentXml document =
      ChargerDocumentFournisseur(ANomFichier, {{u"m", kEspaceMetadataSaml},
                                               {u"xsi", kEspaceXsi},
                                               {u"fed", kEspaceFed},
                                               {u"dsig", kEspaceDsig},
                                               {u"a", kEspaceAdressage},
                                               {u"auth", kEspaceAuth}});
  // The xsi:type value is compared as text, prefix included: the fed prefix declared above serves
  // element names, not this literal.
  const TNoeudXml role = SelectionnerNoeud(
      document->Noeud(),
      u"m:EntityDescriptor/m:RoleDescriptor[@xsi:type=\"fed:SecurityTokenServiceType\"]");
  // Without that role the login address, certificates and claims stay empty, with no error raised
  // here.
  if (!role) return;
  AResultat.ParamAuthWsFed.UrlLogin = TXMLUtils::ValeurXPath(
      role, u"fed:PassiveRequestorEndpoint/a:EndpointReference/a:Address/text()");
  AjouterCertificats(
      SelectionnerNoeuds(role,
                         u"m:KeyDescriptor[@use=\"signing\"]/dsig:KeyInfo/dsig:X509Data/"
                         u"dsig:X509Certificate/text()"),
      AResultat.CertificatsSignature);
  // A reference, so the claims are added and then sorted inside the result itself.
  std::vector<TypeClaim>& claims = AResultat.ParamAuthWsFed.Claims;
  for (const TNoeudXml& type : SelectionnerNoeuds(role, u"fed:ClaimTypesOffered/auth:ClaimType"))
    if (type.AAttribut(u"Uri"))
      claims.push_back(
          {type.Attribut(u"Uri"), TXMLUtils::ValeurXPath(type, u"auth:Description/text ()")});
  TrierClaimsParDescription(claims);
}

}  // namespace

TInterpreteurMetadataWsFed::TResultatInterpretation TInterpreteurMetadataWsFed::Interpreter(
    StringView ANomFichier, StringView AUrlMetadata) {
  TResultatInterpretation resultat;
  resultat.ServeurWsFedContacte = LireCopieFournisseur(
      ANomFichier, AUrlMetadata, [&] { LireMetadataWsFed(ANomFichier, resultat); });
  return resultat;
}
