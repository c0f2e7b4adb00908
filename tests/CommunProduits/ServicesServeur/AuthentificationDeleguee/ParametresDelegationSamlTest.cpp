/*
 * Exercises the SAML parameters in both directions: reading the identity provider's metadata
 * through a recording file manager, and producing the service provider's own fragment. The fixture
 * builds parameters with or without a manager and with an optional supplier of server URLs.
 * Service addresses come from that supplier and from a URL decoration, and the fragment turns each
 * into two endpoints. The XML form is also checked, short and complete.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationSaml.h"

#include <gtest/gtest.h>

#include "CommunProduits/Serialisation/Textes/Base64.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "tests/CommunProduits/ServicesServeur/AuthentificationDeleguee/FauxDelegation.h"

namespace {

// Gives one fixed address ending in "a"; the supplier below gives one ending in "b". That last
// letter lets the final test tell where an endpoint came from.
class TDecorationUrlEssai
    : public TImplemente<TDecorateurParametresDelegationAuthentification, IDecorationUrlServeur> {
 public:
  KZ_CLASSE(TDecorationUrlEssai, TDecorateurParametresDelegationAuthentification)
  void EcrireXml(TNoeudXml) override {}
  // The address is constant, so there is nothing to write or read.
  void LireXml(TNoeudXml) override {}
  String GetUrlServeur() override { return u"https://serveur/a"; }
};

class TFournisseurUrlsEssai : public TImplemente<TObjetInterfacable, IFournisseurUrlsServeur> {
 public:
  KZ_CLASSE(TFournisseurUrlsEssai, TObjetInterfacable)
  TFournisseurUrlsEssai() : TImplemente(true) {}
  std::vector<String> GetUrls() override { return {u"https://serveur/b"}; }
};

class ParametresDelegationSaml : public ::testing::Test {
 protected:
  ParametresDelegationSaml() { FGestionnaire->Noms[kId] = u"id"; }

  // Objects built by one test share its manager and so its log. With AAvecGestionnaire false they
  // get none, and the log must then stay empty.
  IPtr<IParametresDelegationAuthentificationSaml> Nouveaux(
      IPtr<IFournisseurUrlsServeur> AFournisseur = nullptr, bool AAvecGestionnaire = true) {
    return CreerReference<IParametresDelegationAuthentificationSaml, TParametresDelegationSaml>(
        kId, u"SAML", kSource, nullptr,
        CreerReference<IDossierSpecial, TDossierSpecialEssai>(FDossier.Chemin()),
        AAvecGestionnaire ? FGestionnaire : nullptr, std::move(AFournisseur));
  }
  // Puts the fragment under a fresh root that has no namespace, so the descriptor has to declare
  // its own.
  TNoeudXml Fragment(IParametresDelegationAuthentificationSaml& AParametres,
                     const IPtr<ICertificat>& ACertificat) {
    TNoeudXml racine = TDocumentXml::NouveauAvecRacine(u"EntityDescriptor")->Racine();
    // The metadata interface is not part of the parameters' interface, so it is queried from a
    // counted reference made on the raw pointer.
    As<IAlimentationMetadata>(ReferenceVers<IInterface>(&AParametres))
        ->AlimenterMetadata(racine, ACertificat);
    return racine;
  }

  TDossierEssai FDossier;
  IPtr<TGestionnaireEnregistreur> FGestionnaire = CreerReference<TGestionnaireEnregistreur>();
};

TEST_F(ParametresDelegationSaml, AppelsAuGestionnaire) {
  auto parametres = Nouveaux();
  parametres->SetUrlMetadataServeur(u"https://idp/md");
  // Repeating the same address must add nothing to the log.
  parametres->SetUrlMetadataServeur(u"https://idp/md");
  EXPECT_EQ(parametres->GetStatutContactServeur(), scs_EnCours);
  FGestionnaire->Chemins[kId] = FDossier.Ecrire(
      "md.xml",
      "<m:EntityDescriptor xmlns:m=\"urn:oasis:names:tc:SAML:2.0:metadata\">"
      "<m:IDPSSODescriptor protocolSupportEnumeration=\"urn:oasis:names:tc:SAML:2.0:protocol\">"
      "<m:SingleSignOnService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\" "
      "Location=\"https://idp/sso\"/></m:IDPSSODescriptor></m:EntityDescriptor>");
  // An error leaves the status at "in progress"; only a copy that was read moves it on.
  FGestionnaire->Abonnes[0]->SurErreur(kId, u"x");
  EXPECT_EQ(parametres->GetStatutContactServeur(), scs_EnCours);
  // The copy is reported as unchanged but has not been read yet, so it is read now.
  FGestionnaire->Repondre(kId, false);
  EXPECT_EQ(parametres->GetUrlLogin(), u"https://idp/sso");
  EXPECT_EQ(parametres->GetStatutContactServeur(), scs_Contacte);

  // Emptying the address forgets the login URL learned from the metadata, not just the address.
  parametres->SetUrlMetadataServeur(u"");
  EXPECT_EQ(parametres->GetUrlLogin(), u"");
  EXPECT_EQ(parametres->GetStatutContactServeur(), scs_Inconnu);
  // The reference is released before the comparison because the log must end with "Desabonner".
  // Between the two SetUrls there is one update request, and none follows the empty list.
  parametres.Vider();
  EXPECT_EQ(
      FGestionnaire->Appels,
      (std::vector<String>{u"Abonner",
                           u"InscrireFichier id saml_{11111111-2222-3333-4444-555555555555}.xml " +
                               FDossier.Chemin() + u" '' '' 0 1",
                           u"SetUrls id [https://idp/md]", u"MettreAJourMaintenant id",
                           u"SetUrls id []", u"Desabonner"}));
}

TEST_F(ParametresDelegationSaml, SansGestionnaireRienNEstDemande) {
  const auto parametres = Nouveaux(nullptr, false);
  parametres->SetUrlMetadataServeur(u"https://idp/md");
  EXPECT_EQ(parametres->GetStatutContactServeur(), scs_Inconnu);
  EXPECT_TRUE(FGestionnaire->Appels.empty());
}

TEST_F(ParametresDelegationSaml, XmlCompletEtResume) {
  const auto parametres = Nouveaux();
  parametres->SetIdentifiantUnique(u"uid");
  parametres->SetLoginDirect(true);
  parametres->SetAccesInviteSansDelegation(true);
  TNoeudXml resume = NouvelElement();
  // The short form adds nothing here, even though a unique identifier, direct login and guest
  // access are set.
  parametres->EcrireXml(resume, false);
  EXPECT_TRUE(resume.Fils().empty());

  TNoeudXml complet = NouvelElement();
  parametres->EcrireXml(complet, true);
  std::vector<String> noms;
  for (const TNoeudXml& fils : complet.Fils()) noms.push_back(fils.Nom());
  // The order of the names is compared too, so moving a write in EcrireXml breaks this test.
  EXPECT_EQ(noms,
            (std::vector<String>{u"IdSourceIdentifiant", u"URLMetadataServeur", u"LoginDirect",
                                 u"LoginDirectToutLeTemps", u"LoginDirectPasDeReponse",
                                 u"IdentifiantUnique", u"AccesInvite"}));
  const auto relus = Nouveaux();
  relus->LireXml(complet, 3);
  EXPECT_EQ(relus->GetIdentifiantUnique(), u"uid");
  EXPECT_TRUE(relus->GetLoginDirect());
  EXPECT_TRUE(relus->GetAccesInviteSansDelegation());
  // LoginDirect alone was read back as true, yet EstLoginDirect is false: the flag by itself is
  // not enough.
  EXPECT_FALSE(relus->EstLoginDirect());
}

TEST_F(ParametresDelegationSaml, FragmentsDeMetadata) {
  // With neither address nor certificate, the descriptor is an empty element holding only its
  // fixed attributes.
  const auto sans = Nouveaux();
  EXPECT_EQ(TexteXml(Fragment(*sans, nullptr)),
            "<EntityDescriptor><SPSSODescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
            "protocolSupportEnumeration=\"urn:oasis:names:tc:SAML:2.0:protocol\" "
            "WantAssertionsSigned=\"true\"/></EntityDescriptor>\n");

  const auto parametres = Nouveaux();
  parametres->AjouterDecoration(IDecorationUrlServeur::IID,
                                CreerReference<IDecorationUrlServeur, TDecorationUrlEssai>());
  // The text comes in lines of 76 characters ended by CR LF. An XML parser turns a raw CR LF into
  // LF, so the CR survives a reading only as a character reference.
  const String base64 = CertificatEssaiBase64();
  const TNoeudXml une = Fragment(*parametres, ChargerCertificat(DecoderBase64(base64)));
  const std::string texte = TexteXml(une);
  EXPECT_TRUE(ElementXml(texte)) << texte;
  // The path runs from the root through the descriptor to its children. local-name() is needed
  // because these elements sit in a default namespace, which an unprefixed XPath name does not
  // match.
  const std::vector<TNoeudXml> services =
      une.Selectionner(u"*/*[local-name()='AssertionConsumerService']");
  // One address gives two endpoints, one for each binding: index 0 is HTTP-Redirect and the
  // default, index 1 is HTTP-POST.
  ASSERT_EQ(services.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(services[i].Attribut(u"Location"), u"https://serveur/a");
    EXPECT_EQ(services[i].Attribut(u"index"), i == 0 ? u"0" : u"1");
    EXPECT_EQ(services[i].Attribut(u"isDefault"), i == 0 ? u"true" : u"false");
  }
  EXPECT_EQ(services[0].Attribut(u"Binding"),
            u"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect");
  EXPECT_EQ(services[1].Attribut(u"Binding"), u"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-POST");
  const TNoeudXml cle = une.SelectionnerPremier(u"*/*[local-name()='KeyDescriptor']");
  ASSERT_TRUE(cle);
  // The certificate is published for encryption.
  EXPECT_EQ(cle.Attribut(u"use"), u"encryption");
  EXPECT_NE(texte.find("<KeyInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><X509Data>"
                       "<X509Certificate>"),
            std::string::npos);
  // The certificate's lines keep their CR LF; the CR is written as a reference.
  EXPECT_NE(texte.find(EnUtf8(base64.substr(0, 76)) + "&#13;\n"), std::string::npos);

  // Two sources with one address each, hence four endpoints. No certificate is passed, as only the
  // endpoints are examined.
  const auto deux = Nouveaux(CreerReference<IFournisseurUrlsServeur, TFournisseurUrlsEssai>());
  deux->AjouterDecoration(IDecorationUrlServeur::IID,
                          CreerReference<IDecorationUrlServeur, TDecorationUrlEssai>());
  std::vector<String> vus;
  // Each endpoint is packed as index, default flag and last letter of the address. "2falseb" is
  // the third one, not the default, from the supplier. The decoration's address comes first, the
  // index runs on across addresses, and only index 0 is the default.
  for (const TNoeudXml& service :
       Fragment(*deux, nullptr).Selectionner(u"*/*[local-name()='AssertionConsumerService']"))
    vus.push_back(service.Attribut(u"index") + service.Attribut(u"isDefault") +
                  service.Attribut(u"Location").back());
  EXPECT_EQ(vus, (std::vector<String>{u"0truea", u"1falsea", u"2falseb", u"3falseb"}));
}

}  // namespace
