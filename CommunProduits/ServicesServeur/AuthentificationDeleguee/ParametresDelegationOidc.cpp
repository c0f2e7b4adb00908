/*
 * Turns a provider's discovery address into login settings by way of two local copies, one of the
 * discovery document and one of the key set. FLien requests the copies and SurReponseMiseAJour
 * receives the answers, after which the matching interpretation method refills the fields.
 * Discovery comes first, because it names the address from which the key set is requested. What
 * this class saves is the address and the switches, not what the copies taught.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationOidc.h"

#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

namespace {

constexpr char16_t kFormatCopieWellKnown[] = u"oidc_%s.json";
constexpr char16_t kFormatCopieJwks[] = u"oidc_jwks_%s.json";

}  // namespace

// FIdJwks is generated for each object, which gives the key set an identifier of its own and lets
// SurReponseMiseAJour tell the two answers apart.
TParametresDelegationOidc::TParametresDelegationOidc(
    const TGUID& AIdParametres, StringView ANom, const TGUID& AIdSourceIdentifiant,
    IPtr<IAccesseurEspacesModesDeLogin> AAccesseurEspaces,
    IPtr<IGestionnaireMiseAjourFichiers> AGestionnaire, IPtr<IDossierSpecial> ADossiersSpeciaux)
    : TParametresDelegationDe(std::move(AAccesseurEspaces), daOidc, AIdParametres, ANom,
                              AIdSourceIdentifiant),
      FIdJwks(NouveauGuid()),
      FReconnaissancePremiereConnexion(
          CreerReference<IReconnaissancePremiereConnexion, TReconnaissancePremiereConnexion>()),
      FLien(std::move(AGestionnaire), std::move(ADossiersSpeciaux), this) {
  InscrireCopies();
}

IPtr<IMetaInfoClasse> TParametresDelegationOidc::GetMetaInfoClasse() {
  return MetaInfoClasseDe<TParametresDelegationOidc>();
}

void TParametresDelegationOidc::RecenserInstanciateurs(IMetaInfoClasse& AMetaInfo) {
  AjouterInstanciateur(
      AMetaInfo,
      CreerReference<IAvecConteneur, TInstanciateurParametresDelegationOidc>(Classe(), nullptr));
}

// Answers come back under the first identifier, while the last one goes into the file name:
// settings X with key set Y give oidc_X.json under X and oidc_jwks_X.json under Y.
void TParametresDelegationOidc::InscrireCopies() {
  FLien.Inscrire(FIdParametres, kFormatCopieWellKnown, FIdParametres);
  FLien.Inscrire(FIdJwks, kFormatCopieJwks, FIdParametres);
}

void TParametresDelegationOidc::InterpreterWellKnown() {
  TypeResultatInterpretationWellKnown resultat =
      TInterpreteurOidc::InterpreterWellKnown(FCheminWellKnown, FUrlWellKnown);
  FIssuer = std::move(resultat.Issuer);
  FUserInfoEndPoint = std::move(resultat.UserInfoEndPoint);
  FJwksUri = std::move(resultat.JwksUri);
  FUrlLogout = std::move(resultat.UrlLogout);
  FClaims = std::move(resultat.Claims);
  FStatutContactServeur = resultat.ServeurContacte;
  // The key set follows the discovery document.
  FLien.DemanderUrl(FIdJwks, FJwksUri);
}

// Depends on FJwksUri, so it belongs after InterpreterWellKnown whenever both run.
void TParametresDelegationOidc::InterpreterJwks() {
  FCles = TInterpreteurOidc::InterpreterJwks(FCheminJwks, FJwksUri);
}

void TParametresDelegationOidc::SetUrlWellKnown(StringView AUrl) {
  if (AUrl == FUrlWellKnown) return;
  // Marked as pending before the request, so that this cannot overwrite a status set by an answer.
  // Without a manager the status stays as it was.
  if (FLien.Gestionnaire() && !AUrl.empty()) FStatutContactServeur = scs_EnCours;
  FLien.DemanderUrl(FIdParametres, AUrl);
  FUrlWellKnown = String(AUrl);
  // For a new address the earlier findings stay in place until an answer arrives; an empty one is
  // interpreted at once, with both paths empty.
  if (AUrl.empty()) {
    FCheminWellKnown.clear();
    FCheminJwks.clear();
    InterpreterWellKnown();
    InterpreterJwks();
  }
}

void TParametresDelegationOidc::SurReponseMiseAJour(const TGUID& AIdentifiant, bool AAMettreAJour) {
  if (AIdentifiant == FIdParametres) {
    // When RelireChemin reports false the file is not interpreted again and the status alone moves
    // to contacted. The key set's answer leaves the status untouched.
    if (FLien.RelireChemin(FIdParametres, AAMettreAJour, FCheminWellKnown))
      InterpreterWellKnown();
    else
      FStatutContactServeur = scs_Contacte;
  } else if (AIdentifiant == FIdJwks) {
    if (FLien.RelireChemin(FIdJwks, AAMettreAJour, FCheminJwks)) InterpreterJwks();
  }
}

void TParametresDelegationOidc::Serialiser(IFormatter& AFormateur,
                                           TypeClasseFormatSerialisation AFormat) {
  // The values are written without names, so their order and types must match Deserialiser
  // exactly. The issuer, claims, keys and paths are not written.
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireChaine(FUrlWellKnown);
  AFormateur.EcrireEntier32(FIDModeleConfig);
  AFormateur.EcrireBooleen(FLoginDirect);
  AFormateur.EcrireBooleen(FLoginDirectToutLeTemps);
  AFormateur.EcrireBooleen(FLoginDirectPasDeReponse);
  As<IFSTout>(FReconnaissancePremiereConnexion)->Serialiser(AFormateur, AFormat);
}

void TParametresDelegationOidc::Deserialiser(IFormatter& AFormateur,
                                             TypeClasseFormatSerialisation AFormat) {
  // Restores the saved values only: no copy is requested or interpreted here.
  TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  FUrlWellKnown = AFormateur.LireChaine();
  FIDModeleConfig = AFormateur.LireEntier32();
  FLoginDirect = AFormateur.LireBooleen();
  FLoginDirectToutLeTemps = AFormateur.LireBooleen();
  FLoginDirectPasDeReponse = AFormateur.LireBooleen();
  As<IFSTout>(FReconnaissancePremiereConnexion)->Deserialiser(AFormateur, AFormat);
}

void TParametresDelegationOidc::EcrireXml(TNoeudXml ANoeud, bool AComplet) {
  TParametresDelegationAuthentification::EcrireXml(ANoeud, AComplet);
  // The short form stops at the base part; read back through LireXml, it gives an empty address,
  // model 0 and switches at false.
  if (!AComplet) return;
  TXMLUtils::AjouterNoeudInt(ANoeud, u"IDModeleConfig", FIDModeleConfig);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"URLWellKnown", FUrlWellKnown);
  FReconnaissancePremiereConnexion->EcrireXml(ANoeud);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"LoginDirect", FLoginDirect);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"LoginDirectToutLeTemps", FLoginDirectToutLeTemps);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"LoginDirectPasDeReponse", FLoginDirectPasDeReponse);
}

void TParametresDelegationOidc::LireXml(TNoeudXml ANoeud, int32_t AVersion) {
  TParametresDelegationAuthentification::LireXml(ANoeud, AVersion);
  FIDModeleConfig = TXMLUtils::ValeurInt(ANoeud, u"IDModeleConfig", 0);
  FUrlWellKnown = TXMLUtils::ValeurTexte(ANoeud, u"URLWellKnown", u"");
  FReconnaissancePremiereConnexion->LireXml(ANoeud);
  FLoginDirect = TXMLUtils::ValeurBool(ANoeud, u"LoginDirect", false);
  FLoginDirectToutLeTemps = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectToutLeTemps", false);
  FLoginDirectPasDeReponse = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectPasDeReponse", false);
  if (FUrlWellKnown.empty() || !FLien.Gestionnaire()) return;
  FLien.Gestionnaire()->SetUrl(FIdParametres, FUrlWellKnown);
  FCheminWellKnown = FLien.Chemin(FIdParametres);
  FCheminJwks = FLien.Chemin(FIdJwks);
  // A copy is interpreted only if its path is known, discovery first because it sets the FJwksUri
  // used with the keys.
  if (!FCheminWellKnown.empty()) InterpreterWellKnown();
  if (!FCheminJwks.empty()) InterpreterJwks();
}

bool TParametresDelegationOidc::VerifierProtocole(IParametresDelegationAuthentification* AAutre) {
  // The base check comes first and, if it fails, AAutre is not converted. Settings that pass it
  // still differ when their models do, for instance 2 against 3.
  return TParametresDelegationAuthentification::VerifierProtocole(AAutre) &&
         As<IParametresDelegationAuthentificationOidc>(ReferenceVers<IInterface>(AAutre))
                 ->GetIDModeleConfig() == FIDModeleConfig;
}

void TParametresDelegationOidc::ReprendreEntityIdForce(
    IParametresDelegationAuthentification* AAutre) {
  const auto autre =
      As<IParametresDelegationAuthentificationOidc>(ReferenceVers<IInterface>(AAutre));
  TParametresDelegationAuthentification::ReprendreEntityIdForce(AAutre);
  // Registered again after the base call, so that the copies follow the FIdParametres it leaves.
  InscrireCopies();
  FUrlWellKnown = autre->GetUrlWellKnown();
  FIDModeleConfig = autre->GetIDModeleConfig();
  FLoginDirect = autre->GetLoginDirect();
  FLoginDirectToutLeTemps = autre->GetLoginDirectToutLeTemps();
  FLoginDirectPasDeReponse = autre->GetLoginDirectPasDeReponse();
  // The object is shared with AAutre from here on: a change made through one is seen by the other.
  FReconnaissancePremiereConnexion = autre->GetReconnaissancePremiereConnexion();
  // Cleared so that a copy of the former address cannot be interpreted below when no new one is
  // requested. Both interpretations then run even with empty paths, to replace the former
  // findings.
  FCheminWellKnown.clear();
  FCheminJwks.clear();
  if (!FUrlWellKnown.empty() && FLien.Gestionnaire()) {
    FLien.DemanderUrl(FIdParametres, FUrlWellKnown);
    FCheminWellKnown = FLien.Chemin(FIdParametres);
    FCheminJwks = FLien.Chemin(FIdJwks);
  }
  InterpreterWellKnown();
  InterpreterJwks();
}

TObject* TInstanciateurParametresDelegationOidc::Instancier() {
  // With no manager, LireXml stores the address and stops there.
  return Creer<TParametresDelegationOidc>(TGUID(), u"", TGUID(), nullptr, nullptr, nullptr);
}

IPtr<IParametresDelegationAuthentification>
TInstanciateurParametresDelegationOidc::InstancierParametres(const TGUID& AIdParametres,
                                                             StringView ANom,
                                                             const TGUID& AIdSourceIdentifiant) {
  // The OpenID Connect settings keep no class-level manager or special folders in these programs.
  return CreerReference<IParametresDelegationAuthentification, TParametresDelegationOidc>(
      AIdParametres, ANom, AIdSourceIdentifiant, FAccesseurEspaces, nullptr, nullptr);
}
