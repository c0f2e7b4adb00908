/*
 * Links a SAML identity provider's metadata to the login settings and produces the product's own
 * service provider descriptor. A metadata address goes to FLien, the answer comes back by way of
 * SurReponseMiseAJour, and Interpreter draws the login address, claims and signing certificates
 * from the local copy. AlimenterMetadata works in the other direction, describing this side's
 * addresses and key to the provider. The binary form keeps the login address, while the XML form
 * leaves it out and relies on interpreting the copy again.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationSaml.h"

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/DocumentsFournisseur.h"

namespace {

constexpr char16_t kFormatCopieSaml[] = u"saml_%s.xml";

// The caller has to give each service of a descriptor its own index and mark one at most as
// default; nothing is checked here.
void AjouterServiceConsommateur(TNoeudXml ADescripteur, StringView ALiaison, StringView AUrl,
                                int AIndex, bool AParDefaut) {
  TNoeudXml service =
      TXMLUtils::AjouterNoeudFilsNS(ADescripteur, kEspaceMetadataSaml, u"AssertionConsumerService");
  service.SetAttribut(u"Binding", ALiaison);
  service.SetAttribut(u"Location", AUrl);
  service.SetAttribut(u"index", Format(u"%d", {AIndex}));
  service.SetAttribut(u"isDefault", AParDefaut ? u"true" : u"false");
}

}  // namespace

TParametresDelegationSaml::TParametresDelegationSaml(
    const TGUID& AIdParametres, StringView ANom, const TGUID& AIdSourceIdentifiant,
    IPtr<IAccesseurEspacesModesDeLogin> AAccesseurEspaces, IPtr<IDossierSpecial> ADossiersSpeciaux,
    IPtr<IGestionnaireMiseAjourFichiers> AGestionnaire,
    IPtr<IFournisseurUrlsServeur> AFournisseurUrls)
    : TParametresDelegationDe(std::move(AAccesseurEspaces), daSAML, AIdParametres, ANom,
                              AIdSourceIdentifiant),
      FFournisseurUrls(std::move(AFournisseurUrls)),
      FLien(std::move(AGestionnaire), std::move(ADossiersSpeciaux), this) {
  // The settings' identifier serves both to recognise the answer and to name the file: settings X
  // give saml_X.xml.
  FLien.Inscrire(FIdParametres, kFormatCopieSaml, FIdParametres);
}

IPtr<IMetaInfoClasse> TParametresDelegationSaml::GetMetaInfoClasse() {
  return MetaInfoClasseDe<TParametresDelegationSaml>();
}

void TParametresDelegationSaml::RecenserInstanciateurs(IMetaInfoClasse& AMetaInfo) {
  AjouterInstanciateur(
      AMetaInfo,
      CreerReference<IAvecConteneur, TInstanciateurParametresDelegationSaml>(Classe(), nullptr));
}

// Replaces all four findings together, including the contact status, which is taken from
// ServeurWsFedContacte in spite of that name. The path may be empty, as the reset cases below pass
// it so.
void TParametresDelegationSaml::Interpreter() {
  TInterpreteurMetadataSaml::TResultatInterpretation resultat =
      TInterpreteurMetadataSaml::Interpreter(FCheminMetadata, FUrlMetadataServeur);
  FUrlLogin = std::move(resultat.UrlLogin);
  FClaims = std::move(resultat.Claims);
  FStatutContactServeur = resultat.ServeurWsFedContacte;
  FCertificatsSignature = std::move(resultat.CertificatsSignature);
}

void TParametresDelegationSaml::SetUrlMetadataServeur(StringView AUrl) {
  if (AUrl == FUrlMetadataServeur) return;
  // Pending is set ahead of the request so it cannot hide a status set by the answer, and only
  // when there is a manager to ask.
  if (FLien.Gestionnaire() && !AUrl.empty()) FStatutContactServeur = scs_EnCours;
  FLien.DemanderUrl(FIdParametres, AUrl);
  FUrlMetadataServeur = String(AUrl);
  // An empty address is dealt with at once; for others the former login address and certificates
  // stay until an answer arrives.
  if (AUrl.empty()) {
    FCheminMetadata.clear();
    Interpreter();
  }
}

void TParametresDelegationSaml::SurReponseMiseAJour(const TGUID& AIdentifiant, bool AAMettreAJour) {
  if (AIdentifiant != FIdParametres) return;
  // On false, the fields read earlier are kept and only the status changes.
  if (FLien.RelireChemin(FIdParametres, AAMettreAJour, FCheminMetadata))
    Interpreter();
  else
    FStatutContactServeur = scs_Contacte;
}

// ACertificat may be null, in which case no encryption key is described. The address provider may
// be null too, since Instancier builds objects without one.
void TParametresDelegationSaml::AlimenterMetadata(TNoeudXml ANoeudPere,
                                                  const IPtr<ICertificat>& ACertificat) {
  TNoeudXml descripteur =
      TXMLUtils::AjouterNoeudFilsNS(ANoeudPere, kEspaceMetadataSaml, u"SPSSODescriptor");
  descripteur.SetAttribut(u"protocolSupportEnumeration", kProtocoleSaml2);
  descripteur.SetAttribut(u"WantAssertionsSigned", u"true");
  int index = 0;
  // Each server address yields two services with consecutive indexes: the first address gets 0 and
  // 1, the second 2 and 3. Index 0 is the single default, and with no address no service is added.
  for (const String& url : UrlsServeur(*this, FFournisseurUrls.get())) {
    AjouterServiceConsommateur(descripteur, u"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect",
                               url, index, index == 0);
    AjouterServiceConsommateur(descripteur, u"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-POST", url,
                               index + 1, false);
    index += 2;
  }
  if (ACertificat) AjouterDescripteurCleChiffrement(descripteur, *ACertificat);
}

void TParametresDelegationSaml::Serialiser(IFormatter& AFormateur,
                                           TypeClasseFormatSerialisation AFormat) {
  // Values go out without names, so order and types must stay in step with Deserialiser.
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireChaine(FUrlMetadataServeur);
  AFormateur.EcrireChaine(FUrlLogin);
  AFormateur.EcrireChaine(FIdentifiantUnique);
  AFormateur.EcrireBooleen(FLoginDirect);
  AFormateur.EcrireBooleen(FLoginDirectToutLeTemps);
  AFormateur.EcrireBooleen(FLoginDirectPasDeReponse);
  AFormateur.EcrireBooleen(FAccesInvite);
}

void TParametresDelegationSaml::Deserialiser(IFormatter& AFormateur,
                                             TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  FUrlMetadataServeur = AFormateur.LireChaine();
  // Gives back the login address without interpreting the metadata; certificates and claims are
  // not in this part of the stream.
  FUrlLogin = AFormateur.LireChaine();
  FIdentifiantUnique = AFormateur.LireChaine();
  FLoginDirect = AFormateur.LireBooleen();
  FLoginDirectToutLeTemps = AFormateur.LireBooleen();
  FLoginDirectPasDeReponse = AFormateur.LireBooleen();
  FAccesInvite = AFormateur.LireBooleen();
}

void TParametresDelegationSaml::EcrireXml(TNoeudXml ANoeud, bool AComplet) {
  TParametresDelegationAuthentification::EcrireXml(ANoeud, AComplet);
  // The short form holds the base part alone, so LireXml fills the fields below with empty texts
  // and false from it.
  if (!AComplet) return;
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"URLMetadataServeur", FUrlMetadataServeur);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"LoginDirect", FLoginDirect);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"LoginDirectToutLeTemps", FLoginDirectToutLeTemps);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"LoginDirectPasDeReponse", FLoginDirectPasDeReponse);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"IdentifiantUnique", FIdentifiantUnique);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"AccesInvite", FAccesInvite);
}

void TParametresDelegationSaml::LireXml(TNoeudXml ANoeud, int32_t AVersion) {
  TParametresDelegationAuthentification::LireXml(ANoeud, AVersion);
  FUrlMetadataServeur = TXMLUtils::ValeurTexte(ANoeud, u"URLMetadataServeur", u"");
  FLoginDirect = TXMLUtils::ValeurBool(ANoeud, u"LoginDirect", false);
  FLoginDirectToutLeTemps = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectToutLeTemps", false);
  FLoginDirectPasDeReponse = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectPasDeReponse", false);
  FIdentifiantUnique = TXMLUtils::ValeurTexte(ANoeud, u"IdentifiantUnique", u"");
  FAccesInvite = TXMLUtils::ValeurBool(ANoeud, u"AccesInvite", false);
  if (FUrlMetadataServeur.empty() || !FLien.Gestionnaire()) return;
  // The path is asked for after the address is set; if no copy is known yet, interpretation is
  // left to SurReponseMiseAJour.
  FLien.Gestionnaire()->SetUrl(FIdParametres, FUrlMetadataServeur);
  FCheminMetadata = FLien.Chemin(FIdParametres);
  if (!FCheminMetadata.empty()) Interpreter();
}

void TParametresDelegationSaml::ReprendreEntityIdForce(
    IParametresDelegationAuthentification* AAutre) {
  const auto autre =
      As<IParametresDelegationAuthentificationSaml>(ReferenceVers<IInterface>(AAutre));
  TParametresDelegationAuthentification::ReprendreEntityIdForce(AAutre);
  // Must follow the base call, so the registration uses the FIdParametres that it leaves.
  FLien.Inscrire(FIdParametres, kFormatCopieSaml, FIdParametres);
  FUrlMetadataServeur = autre->GetUrlMetadataServeur();
  FIdentifiantUnique = autre->GetIdentifiantUnique();
  FLoginDirect = autre->GetLoginDirect();
  FLoginDirectToutLeTemps = autre->GetLoginDirectToutLeTemps();
  FLoginDirectPasDeReponse = autre->GetLoginDirectPasDeReponse();
  FAccesInvite = autre->GetAccesInviteSansDelegation();
  // A path from the former address would otherwise be interpreted at the end if no new one is
  // requested.
  FCheminMetadata.clear();
  if (!FUrlMetadataServeur.empty() && FLien.Gestionnaire()) {
    FLien.DemanderUrl(FIdParametres, FUrlMetadataServeur);
    FCheminMetadata = FLien.Chemin(FIdParametres);
  }
  // Unconditional, so the former provider's results are replaced even without an address or
  // manager. FUrlLogin is not copied from AAutre because it is filled here.
  Interpreter();
}

TObject* TInstanciateurParametresDelegationSaml::Instancier() {
  return Creer<TParametresDelegationSaml>(TGUID(), u"", TGUID(), nullptr, nullptr, nullptr,
                                          nullptr);
}

// Differs from Instancier by passing on the space accessor and the address provider from which
// AlimenterMetadata lists its services.
IPtr<IParametresDelegationAuthentification>
TInstanciateurParametresDelegationSaml::InstancierParametres(const TGUID& AIdParametres,
                                                             StringView ANom,
                                                             const TGUID& AIdSourceIdentifiant) {
  // The SAML settings keep no class-level manager or special folders in these programs.
  return CreerReference<IParametresDelegationAuthentification, TParametresDelegationSaml>(
      AIdParametres, ANom, AIdSourceIdentifiant, FAccesseurEspaces, nullptr, nullptr,
      GetFournisseurUrls());
}
