/*
 * Keeps the WS-Federation settings in one record and completes it from a local copy of the
 * provider's metadata. A new address goes to the update manager through FLien; the answer comes
 * back to SurReponseMiseAJour, which has the copy interpreted. Interpreter then replaces the login
 * address, claims, certificates and contact status, and leaves the administrator's choices alone.
 * The same record feeds the XML, the binary stream, the comparisons and the metadata published for
 * this server. Without a manager the address is still stored and saved, but no copy is requested.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationWsFed.h"

#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/DocumentsFournisseur.h"

namespace {

// Both calls to Inscrire pass this pattern together with FIdParametres, the placeholder leaving
// room for one string in the file name.
constexpr char16_t kFormatCopieFederation[] = u"federationmetadata_%s.xml";

}  // namespace

TParametresDelegationWsFed::TParametresDelegationWsFed(
    const TGUID& AIdParametres, StringView ANom, const TGUID& AIdSourceIdentifiant,
    IPtr<IAccesseurEspacesModesDeLogin> AAccesseurEspaces, IPtr<IDossierSpecial> ADossiersSpeciaux,
    IPtr<IGestionnaireMiseAjourFichiers> AGestionnaire,
    IPtr<IFournisseurUrlsServeur> AFournisseurUrls)
    : TParametresDelegationDe(std::move(AAccesseurEspaces), daWsFed, AIdParametres, ANom,
                              AIdSourceIdentifiant),
      FFournisseurUrls(std::move(AFournisseurUrls)),
      FLien(std::move(AGestionnaire), std::move(ADossiersSpeciaux), this) {
  // Done in the body, once the base has set FIdParametres and all members exist, so that a
  // notification would find a complete object.
  FLien.Inscrire(FIdParametres, kFormatCopieFederation, FIdParametres);
}

IPtr<IMetaInfoClasse> TParametresDelegationWsFed::GetMetaInfoClasse() {
  return MetaInfoClasseDe<TParametresDelegationWsFed>();
}

void TParametresDelegationWsFed::RecenserInstanciateurs(IMetaInfoClasse& AMetaInfo) {
  AjouterInstanciateur(
      AMetaInfo,
      CreerReference<IAvecConteneur, TInstanciateurParametresDelegationWsFed>(Classe(), nullptr));
}

// Takes the result field by field rather than assigning its whole record, which would wipe the
// switches, filters and attribute names. It reads the address from FParamAuthWsFed, so callers
// must update the record first. It also runs with an empty path, and the result then replaces what
// an earlier address had taught.
void TParametresDelegationWsFed::Interpreter() {
  TInterpreteurMetadataWsFed::TResultatInterpretation resultat =
      TInterpreteurMetadataWsFed::Interpreter(FCheminMetadata, FParamAuthWsFed.URLMetadataServeur);
  FParamAuthWsFed.UrlLogin = std::move(resultat.ParamAuthWsFed.UrlLogin);
  FParamAuthWsFed.Claims = std::move(resultat.ParamAuthWsFed.Claims);
  FStatutContactServeur = resultat.ServeurWsFedContacte;
  FCertificatsSignature = std::move(resultat.CertificatsSignature);
}

// Replaces the whole record, UrlLogin and Claims included, so a caller changing one field should
// start from the copy given by GetParamAuthWsFed. If only LoginDirect differs, the address test
// fails and no request is made.
void TParametresDelegationWsFed::SetParamAuthWsFed(const TypeParamAuthWsFed& AValeur) {
  // The comparison needs the old address, so it has to come before the record is assigned below.
  if (AValeur.URLMetadataServeur != FParamAuthWsFed.URLMetadataServeur && FLien.Gestionnaire()) {
    // An empty address leaves nothing to wait for, so the status does not become "in progress";
    // the call to Interpreter further down sets it instead.
    if (!AValeur.URLMetadataServeur.empty()) FStatutContactServeur = scs_EnCours;
    FLien.DemanderUrl(FIdParametres, AValeur.URLMetadataServeur);
  }
  FParamAuthWsFed = AValeur;
  // Runs even without a manager, and after the assignment, so that Interpreter works with the
  // empty address and writes into the new record.
  if (FParamAuthWsFed.URLMetadataServeur.empty()) {
    FCheminMetadata.clear();
    Interpreter();
  }
}

void TParametresDelegationWsFed::SurReponseMiseAJour(const TGUID& AIdentifiant,
                                                     bool AAMettreAJour) {
  // The notification carries the identifier of the file concerned; those meant for other settings
  // are ignored.
  if (AIdentifiant != FIdParametres) return;
  // When RelireChemin returns false, the login address, claims and certificates already learned
  // stay in place and only the status changes.
  if (FLien.RelireChemin(FIdParametres, AAMettreAJour, FCheminMetadata))
    Interpreter();
  else
    FStatutContactServeur = scs_Contacte;
}

// Appends this server's role under ANoeudPere: first the endpoints, then the encryption key, then
// the requested claims.
void TParametresDelegationWsFed::AlimenterMetadata(TNoeudXml ANoeudPere,
                                                   const IPtr<ICertificat>& ACertificat) {
  TNoeudXml role =
      TXMLUtils::AjouterNoeudFilsNS(ANoeudPere, kEspaceMetadataSaml, u"RoleDescriptor");
  // The SAML metadata schema makes RoleDescriptor abstract, so xsi:type has to name the concrete
  // type. Its value uses the fed prefix, which is why xmlns:fed is declared on this same element.
  role.SetAttribut(u"xsi:type", u"fed:ApplicationServiceType");
  role.SetAttribut(u"xmlns:fed", kEspaceFed);
  role.SetAttribut(u"protocolSupportEnumeration", kEspaceFed);
  role.SetAttribut(u"xmlns:xsi", kEspaceXsi);
  // One endpoint is written for each address; FFournisseurUrls may be null, as it is with the
  // default factory.
  for (const String& url : UrlsServeur(*this, FFournisseurUrls.get())) {
    // Each prefixed element declares its own namespace.
    TNoeudXml point =
        TXMLUtils::AjouterNoeudFilsNS(role, kEspaceFed, u"fed:PassiveRequestorEndpoint");
    TNoeudXml reference =
        TXMLUtils::AjouterNoeudFilsNS(point, kEspaceAdressage, u"a:EndpointReference");
    TXMLUtils::AffecterTexte(
        TXMLUtils::AjouterNoeudFilsNS(reference, kEspaceAdressage, u"a:Address"), url);
  }
  // Without a certificate the role is still published, only without an encryption key.
  if (ACertificat) AjouterDescripteurCleChiffrement(role, *ACertificat);
  TNoeudXml demandes = TXMLUtils::AjouterNoeudFilsNS(role, kEspaceFed, u"fed:ClaimTypesRequested");
  // Unfilled attribute slots are skipped: with three slots and the middle one empty, two ClaimType
  // elements are written. Each is marked optional, so the provider is not told that a login
  // depends on it.
  for (const String& uri : FParamAuthWsFed.NamespacesAttributs) {
    if (uri.empty()) continue;
    TNoeudXml type = TXMLUtils::AjouterNoeudFilsNS(demandes, kEspaceAuth, u"auth:ClaimType");
    type.SetAttribut(u"Uri", uri);
    type.SetAttribut(u"Optional", u"true");
  }
}

// The record travels as a single string holding an XML document, after the base class's data.
// Deserialiser must read the two parts in the same order.
void TParametresDelegationWsFed::Serialiser(IFormatter& AFormateur,
                                            TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  const IDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"WsFed");
  EcrireParamAuthWsFed(document->Racine(), FParamAuthWsFed, false);
  AFormateur.EcrireChaine(TXMLUtils::DocumentEnChaine(document, false));
}

// Restores the record only: no copy is requested or interpreted here, and the certificates, path
// and contact status keep their current values.
void TParametresDelegationWsFed::Deserialiser(IFormatter& AFormateur,
                                              TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  LireParamAuthWsFed(RacineDocumentTransporte(AFormateur.LireChaine()), FParamAuthWsFed);
}

void TParametresDelegationWsFed::EcrireXml(TNoeudXml ANoeud, bool AComplet) {
  TParametresDelegationAuthentification::EcrireXml(ANoeud, AComplet);
  // A partial write holds the base class's part alone, so nothing specific to WS-Federation can be
  // read back from it.
  if (AComplet) EcrireParamAuthWsFed(ANoeud, FParamAuthWsFed, false);
}

void TParametresDelegationWsFed::LireXml(TNoeudXml ANoeud, int32_t AVersion) {
  TParametresDelegationAuthentification::LireXml(ANoeud, AVersion);
  LireParamAuthWsFed(ANoeud, FParamAuthWsFed);
  // For version 2 the active flag is taken from this node, false when absent, over whatever the
  // base class read; other versions keep the base's result.
  if (AVersion == 2) FActif = TXMLUtils::ValeurBool(ANoeud, u"Actif", false);
  if (!FParamAuthWsFed.FEntityId.empty())
    AjouterDecoration(
        IDecorationParametresAvecEntityId::IID,
        CreerReference<IDecorationParametresAvecEntityId, TDecorationParametresAvecEntityId>(
            FParamAuthWsFed.FEntityId));
  const String& url = FParamAuthWsFed.URLMetadataServeur;
  // The settings are already loaded at this point; only the work on the local copy is skipped.
  if (url.empty() || !FLien.Gestionnaire()) return;
  FLien.Gestionnaire()->SetUrl(FIdParametres, url);
  // A copy that is already on disk is used at once, without waiting for a notification; an empty
  // path means there is nothing to interpret yet.
  FCheminMetadata = FLien.Chemin(FIdParametres);
  if (!FCheminMetadata.empty()) Interpreter();
}

// UrlLogin, Claims and FEntityId are left out of the comparison, so a refresh of the provider's
// metadata does not by itself make two settings differ. AAutre has to offer the WS-Federation
// interface, since the result of the conversion is used directly.
bool TParametresDelegationWsFed::VerifierProtocole(IParametresDelegationAuthentification* AAutre) {
  TParametresDelegationAuthentification::VerifierProtocole(AAutre);
  const TypeParamAuthWsFed& a = FParamAuthWsFed;
  const TypeParamAuthWsFed b =
      As<IParametresDelegationAuthentificationWsFed>(ReferenceVers<IInterface>(AAutre))
          ->GetParamAuthWsFed();
  return a.RechercheParIdentite == b.RechercheParIdentite && a.LoginDirect == b.LoginDirect &&
         a.DirectToutLeTemps == b.DirectToutLeTemps &&
         a.DirectPasDeReponse == b.DirectPasDeReponse &&
         a.AccesInviteSansWsFed == b.AccesInviteSansWsFed &&
         a.URLMetadataServeur == b.URLMetadataServeur &&
         a.NamespacesAttributs == b.NamespacesAttributs &&
         MemesFiltres(a.FiltresGroupes, b.FiltresGroupes);
}

bool TParametresDelegationWsFed::EstMemeProtocole(IParametresDelegationAuthentification* AAutre) {
  // The base test comes first: when it fails, the && stops there and AAutre is not converted to an
  // interface it may lack.
  return TParametresDelegationAuthentification::EstMemeProtocole(AAutre) &&
         As<IParametresDelegationAuthentificationWsFed>(ReferenceVers<IInterface>(AAutre))
                 ->GetParamAuthWsFed()
                 .URLMetadataServeur == FParamAuthWsFed.URLMetadataServeur;
}

// Takes over the other settings' record as a whole, then rebuilds what depends on its address. The
// certificates are not copied; they come from Interpreter at the end.
void TParametresDelegationWsFed::ReprendreEntityIdForce(
    IParametresDelegationAuthentification* AAutre) {
  const auto autre =
      As<IParametresDelegationAuthentificationWsFed>(ReferenceVers<IInterface>(AAutre));
  TParametresDelegationAuthentification::ReprendreEntityIdForce(AAutre);
  // Registered again after the base call, so that the link uses FIdParametres as that call leaves
  // it.
  FLien.Inscrire(FIdParametres, kFormatCopieFederation, FIdParametres);
  FParamAuthWsFed = autre->GetParamAuthWsFed();
  // The former path belongs to the previous address. If there is no new address or no manager it
  // stays empty, and Interpreter runs on that.
  FCheminMetadata.clear();
  if (!FParamAuthWsFed.URLMetadataServeur.empty() && FLien.Gestionnaire()) {
    FLien.DemanderUrl(FIdParametres, FParamAuthWsFed.URLMetadataServeur);
    FCheminMetadata = FLien.Chemin(FIdParametres);
  }
  Interpreter();
}

void TParametresDelegationWsFed::Supprimer() {
  TParametresDelegationAuthentification::Supprimer();
  // The manager drops the file before it is deleted below, so it is no longer tracking a copy that
  // has gone.
  if (FLien.Gestionnaire()) FLien.Gestionnaire()->DesinscrireFichier(FIdParametres);
  // A copy already gone is no error.
  if (!FCheminMetadata.empty()) DetruireFichier(FCheminMetadata);
}

// Creates blank settings, with empty identifiers, an empty name and no services; their content has
// to be loaded afterwards.
TObject* TInstanciateurParametresDelegationWsFed::Instancier() {
  return Creer<TParametresDelegationWsFed>(TGUID(), u"", TGUID(), nullptr, nullptr, nullptr,
                                           nullptr);
}

// Settings created here receive no manager, so SetParamAuthWsFed and LireXml store the address
// without requesting a copy of the metadata.
IPtr<IParametresDelegationAuthentification>
TInstanciateurParametresDelegationWsFed::InstancierParametres(const TGUID& AIdParametres,
                                                              StringView ANom,
                                                              const TGUID& AIdSourceIdentifiant) {
  // The WS-Federation settings keep no class-level manager or special folders in these programs.
  return CreerReference<IParametresDelegationAuthentification, TParametresDelegationWsFed>(
      AIdParametres, ANom.empty() ? StringView(u"ADFS") : ANom, AIdSourceIdentifiant,
      FAccesseurEspaces, nullptr, nullptr, GetFournisseurUrls());
}
