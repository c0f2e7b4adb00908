/*
 * Writes small SAML metadata documents to a test folder, has the interpreter read them by path,
 * and checks the state, login address, signing certificates and claims it returns. Helpers build
 * the XML from the inside out: certificates and attributes go into a descriptor, and the
 * descriptor into a root element that binds the namespace prefixes. The cases run from a complete
 * document to unusable, malformed and partly readable ones.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/InterpreteurMetadataSaml.h"

#include <gtest/gtest.h>

#include "tests/CommunProduits/ServicesServeur/AuthentificationDeleguee/FauxDelegation.h"

namespace {

std::string Metadata(const std::string& ADescripteurs,
                     const std::string& ARacine = "EntityDescriptor") {
  return "<?xml version=\"1.0\"?><md:" + ARacine +
         " xmlns:md=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
         "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
         "xmlns:saml=\"urn:oasis:names:tc:SAML:2.0:assertion\">" +
         ADescripteurs + "</md:" + ARacine + ">";
}

std::string Descripteur(const std::string& AContenu,
                        const std::string& AProtocole = "urn:oasis:names:tc:SAML:2.0:protocol") {
  return "<md:IDPSSODescriptor protocolSupportEnumeration=\"" + AProtocole + "\">" + AContenu +
         "</md:IDPSSODescriptor>";
}

std::string Certificat(const std::string& AUsage, const std::string& ATexte) {
  return "<md:KeyDescriptor use=\"" + AUsage + "\"><ds:KeyInfo><ds:X509Data><ds:X509Certificate>" +
         ATexte + "</ds:X509Certificate></ds:X509Data></ds:KeyInfo></md:KeyDescriptor>";
}

std::string Attribut(const std::string& ANom, const std::string& ADescription) {
  return "<saml:Attribute Name=\"" + ANom + "\" FriendlyName=\"" + ADescription + "\"/>";
}

// POST stands before Redirect, so an interpreter that simply took the first service would fail the
// tests that expect the Redirect address.
constexpr char kConnexions[] =
    "<md:SingleSignOnService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-POST\" "
    "Location=\"https://idp/post\"/>"
    "<md:SingleSignOnService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\" "
    "Location=\"https://idp/redirect\"/>";

class InterpreteurMetadataSaml : public ::testing::Test {
 protected:
  TInterpreteurMetadataSaml::TResultatInterpretation Lire(const std::string& ATexte) {
    return TInterpreteurMetadataSaml::Interpreter(FDossier.Ecrire("saml.xml", ATexte), u"");
  }
  TDossierEssai FDossier;
};

TEST_F(InterpreteurMetadataSaml, UnDescripteurComplet) {
  const std::string certificat = EnUtf8(CertificatEssaiBase64());
  // Two certificates go in and one comes out, because the encryption key is not counted among the
  // signing certificates.
  const auto resultat = Lire(Metadata(Descripteur(
      std::string(kConnexions) + Certificat("encryption", "illisible") +
      Certificat("signing", certificat) + Attribut("urn:p", "Prenom") + Attribut("urn:n", "Nom") +
      Attribut("urn:c", "Courriel") + Attribut("urn:m", "mail") +
      "<saml:Attribute FriendlyName=\"X\"/>" + "<saml:Attribute Name=\"urn:sans\"/>")));
  EXPECT_EQ(resultat.ServeurWsFedContacte, scs_Contacte);
  EXPECT_EQ(resultat.UrlLogin, u"https://idp/redirect");
  EXPECT_EQ(resultat.CertificatsSignature.size(), 1u);
  // Claims come back sorted by description, not in document order: the empty one, Courriel, Nom,
  // Prenom, then mail, since lower-case letters follow upper-case ones by character code. An
  // attribute without a Name is dropped; one without a FriendlyName is kept.
  EXPECT_EQ(resultat.Claims, (std::vector<TypeClaim>{{u"urn:sans", u""},
                                                     {u"urn:c", u"Courriel"},
                                                     {u"urn:n", u"Nom"},
                                                     {u"urn:p", u"Prenom"},
                                                     {u"urn:m", u"mail"}}));
}

TEST_F(InterpreteurMetadataSaml, DocumentsSansDescripteurUtilisable) {
  EXPECT_EQ(TInterpreteurMetadataSaml::Interpreter(u"", u"").ServeurWsFedContacte, scs_Inconnu);
  EXPECT_EQ(TInterpreteurMetadataSaml::Interpreter(FDossier.Chemin() + u"absent", u"")
                .ServeurWsFedContacte,
            scs_Erreur);
  // Both texts are well-formed, so the state is scs_Contacte even though nothing is extracted. The
  // first descriptor announces SAML 1.1 instead of 2.0; the second lies one level deeper, under an
  // EntitiesDescriptor root.
  for (const std::string& texte :
       {Metadata(Descripteur(kConnexions, "urn:oasis:names:tc:SAML:1.1:protocol")),
        Metadata("<md:EntityDescriptor>" + Descripteur(kConnexions) + "</md:EntityDescriptor>",
                 "EntitiesDescriptor")}) {
    const auto resultat = Lire(texte);
    EXPECT_EQ(resultat.ServeurWsFedContacte, scs_Contacte);
    EXPECT_EQ(resultat.UrlLogin, u"");
    EXPECT_TRUE(resultat.Claims.empty());
  }
  EXPECT_EQ(Lire("<pas du xml").ServeurWsFedContacte, scs_Erreur);
}

TEST_F(InterpreteurMetadataSaml, UnCertificatIllisibleGardeCeQuiPrecede) {
  const auto resultat = Lire(Metadata(Descripteur(
      std::string(kConnexions) + Certificat("signing", "AAAA") + Attribut("urn:n", "Nom"))));
  // The address is kept but the claims are empty, which pins the reading order: services, then
  // certificates, then attributes. The certificate failure ends the reading before urn:n is
  // collected.
  EXPECT_EQ(resultat.ServeurWsFedContacte, scs_Erreur);
  EXPECT_EQ(resultat.UrlLogin, u"https://idp/redirect");
  EXPECT_TRUE(resultat.Claims.empty());
}

TEST_F(InterpreteurMetadataSaml, NiDtdNiEntites) {
  const String secret = FDossier.Ecrire("secret.txt", "texte-secret");
  // A local file named by the DTD, then entities nested ten by ten, which the parser would expand
  // in an attribute: a document declaring a DTD is refused.
  for (const std::string& entites :
       {"<!ENTITY f SYSTEM \"file://" + EnUtf8(secret) + "\">",
        std::string("<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                    "<!ENTITY f \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">")}) {
    // The entity is referenced in FriendlyName, so an expansion would surface in a claim. In the
    // second case a holds 10 characters, b ten times that, 100, and f ten times b, 1000.
    std::string texte = Metadata(Descripteur(
        "<md:SingleSignOnService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\" "
        "Location=\"https://idp/\"/>" +
        Attribut("urn:x", "&f;")));
    // XML wants the DOCTYPE after the declaration and before the root element, hence the insertion
    // just past the two characters of "?>".
    texte.insert(texte.find("?>") + 2, "<!DOCTYPE md:EntityDescriptor [" + entites + "]>");
    const auto resultat = Lire(texte);
    EXPECT_EQ(resultat.ServeurWsFedContacte, scs_Erreur);
    EXPECT_TRUE(resultat.Claims.empty());
  }
}

}  // namespace
