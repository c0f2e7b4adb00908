/*
 * Checks how WS-Federation metadata read from a file becomes a login address, signing certificates
 * and a sorted claim list. Helpers produce an endpoint, a certificate and claim types, which are
 * concatenated inside one RoleDescriptor whose xsi:type varies from test to test. The returned
 * state is checked beside the data, because a failed reading can still carry an address.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/InterpreteurMetadataWsFed.h"

#include <gtest/gtest.h>

#include "tests/CommunProduits/ServicesServeur/AuthentificationDeleguee/FauxDelegation.h"

namespace {

// The metadata namespace is the default one here, so the unprefixed KeyDescriptor made by
// Certificat belongs to it. The fed, auth, wsa and ds prefixes used by the other helpers are bound
// on this root as well.
std::string Federation(const std::string& AType, const std::string& AContenu) {
  return "<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:fed=\"http://docs.oasis-open.org/wsfed/federation/200706\" "
         "xmlns:auth=\"http://docs.oasis-open.org/wsfed/authorization/200706\" "
         "xmlns:wsa=\"http://www.w3.org/2005/08/addressing\" "
         "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\">"
         "<RoleDescriptor xsi:type=\"" +
         AType + "\">" + AContenu + "</RoleDescriptor></EntityDescriptor>";
}

std::string Type(const std::string& AUri, const std::string& ADescription) {
  return "<auth:ClaimType Uri=\"" + AUri + "\"><auth:Description>" + ADescription +
         "</auth:Description></auth:ClaimType>";
}

constexpr char kPointDAcces[] =
    "<fed:PassiveRequestorEndpoint><wsa:EndpointReference><wsa:Address>https://adfs/ls"
    "</wsa:Address></wsa:EndpointReference></fed:PassiveRequestorEndpoint>";

std::string Certificat(const std::string& ATexte) {
  return "<KeyDescriptor use=\"signing\"><ds:KeyInfo><ds:X509Data><ds:X509Certificate>" + ATexte +
         "</ds:X509Certificate></ds:X509Data></ds:KeyInfo></KeyDescriptor>";
}

class InterpreteurMetadataWsFed : public ::testing::Test {
 protected:
  TInterpreteurMetadataWsFed::TResultatInterpretation Lire(const std::string& ATexte) {
    return TInterpreteurMetadataWsFed::Interpreter(FDossier.Ecrire("fed.xml", ATexte), u"");
  }
  TDossierEssai FDossier;
};

TEST_F(InterpreteurMetadataWsFed, UnRoleDeServiceDeJetons) {
  const auto resultat = Lire(Federation(
      "fed:SecurityTokenServiceType",
      kPointDAcces + Certificat(EnUtf8(CertificatEssaiBase64())) + "<fed:ClaimTypesOffered>" +
          Type("urn:b", "b") + Type("urn:A", "A") + Type("urn:a", "a") +
          "<auth:ClaimType><auth:Description>sans uri</auth:Description>"
          "</auth:ClaimType><auth:ClaimType Uri=\"urn:vide\"/></fed:ClaimTypesOffered>"));
  EXPECT_EQ(resultat.ServeurWsFedContacte, scs_Contacte);
  EXPECT_EQ(resultat.ParamAuthWsFed.UrlLogin, u"https://adfs/ls");
  EXPECT_EQ(resultat.CertificatsSignature.size(), 1u);
  // The order follows the description, not the Uri: urn:vide comes first because its description
  // is empty. The claim type without a Uri is left out, so five entries give four claims.
  EXPECT_EQ(resultat.ParamAuthWsFed.Claims,
            (std::vector<TypeClaim>{
                {u"urn:vide", u""}, {u"urn:A", u"A"}, {u"urn:a", u"a"}, {u"urn:b", u"b"}}));
}

TEST_F(InterpreteurMetadataWsFed, CasSansResultat) {
  EXPECT_EQ(TInterpreteurMetadataWsFed::Interpreter(u"", u"").ServeurWsFedContacte, scs_Inconnu);
  EXPECT_EQ(TInterpreteurMetadataWsFed::Interpreter(FDossier.Chemin() + u"absent", u"https://x")
                .ServeurWsFedContacte,
            scs_Erreur);
  // The endpoint is present, but the role is not a security token service, so its address is
  // ignored. The document itself was read, which is enough for scs_Contacte.
  const auto autre = Lire(Federation("fed:ApplicationServiceType", kPointDAcces));
  EXPECT_EQ(autre.ServeurWsFedContacte, scs_Contacte);
  EXPECT_EQ(autre.ParamAuthWsFed.UrlLogin, u"");
  EXPECT_EQ(Lire("<EntityDescriptor").ServeurWsFedContacte, scs_Erreur);
}

TEST_F(InterpreteurMetadataWsFed, UnCertificatIllisibleGardeLAdresse) {
  const auto resultat = Lire(
      Federation("fed:SecurityTokenServiceType", kPointDAcces + Certificat("@@pas du base64@@")));
  // The address has to be stored before the certificates are decoded; otherwise the failure on the
  // certificate would lose it.
  EXPECT_EQ(resultat.ServeurWsFedContacte, scs_Erreur);
  EXPECT_EQ(resultat.ParamAuthWsFed.UrlLogin, u"https://adfs/ls");
}

}  // namespace
