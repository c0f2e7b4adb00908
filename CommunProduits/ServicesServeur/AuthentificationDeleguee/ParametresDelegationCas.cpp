/*
 * Stores, compares and transports what a CAS delegation adds to the common settings: the
 * TypeParamAuthCas record and the first-connection rules. One writer and one reader of the record
 * serve both the XML form and the binary form, where the record travels as XML text. The
 * persistence overrides run the base's part first, then the record, then the rules, and reading
 * keeps the order of writing. Objects come from the instanciator, either blank or with an
 * identity. Two comparisons of different strictness tell whether settings match or merely point to
 * the same server.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationCas.h"

#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/DocumentsFournisseur.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/TypesDelegation.h"

// Gathers two runs of consecutive ordinals, 11 to 17 and 24 to 29, which makes 13 codes. The
// eCAS_Conf codes, 18 to 23, lie between the runs and stay out, so the result depends on the
// declaration order of the enumeration.
TypeListeErreursAuthentification ErreursAEnvoyerParDefaut() {
  TypeListeErreursAuthentification erreurs;
  for (uint8_t ordinal = eCAS_AucunTrouve_IdCAS_sansSAML; ordinal <= eCAS_AucunTrouve_AccesRefuse;
       ++ordinal)
    erreurs.Inclure(static_cast<TypeErreurAuthentification>(ordinal));
  for (uint8_t ordinal = eCAS_Plusieurs_IdCAS; ordinal <= eCAS_Plusieurs_IdVornet; ++ordinal)
    erreurs.Inclure(static_cast<TypeErreurAuthentification>(ordinal));
  return erreurs;
}

// Two switches are stored under longer names than their fields: DirectToutLeTemps as
// "LoginDirectToutLeTemps" and DirectPasDeReponse as "LoginDirectPasDeReponse". LireParamAuthCas
// looks up the same names, so a renaming has to be made in both functions.
void EcrireParamAuthCas(TNoeudXml ANoeud, const TypeParamAuthCas& AParam) {
  // LireParamAuthCas does not look at this number; the AVersion that LireXml receives is a
  // separate value supplied by its caller.
  TXMLUtils::AjouterNoeudInt(ANoeud, u"Version", 1);
  TXMLUtils::AjouterNoeudCard(ANoeud, u"IDModeleConfig", AParam.IDModeleConfig);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"ModelePersonnalisee", AParam.ModelePersonnalisee);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"LoginDirect", AParam.LoginDirect);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"AccesInviteSansCAS", AParam.AccesInviteSansCAS);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"LoginDirectToutLeTemps", AParam.DirectToutLeTemps);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"LoginDirectPasDeReponse", AParam.DirectPasDeReponse);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"ConfigStandard", AParam.ConfigStandard);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"UrlServeurCas", AParam.UrlServeurCas);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"UrlLoginCas", AParam.UrlLoginCas);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"UrlValidationCas", AParam.UrlValidationCas);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"UtiliserAttributLogin", AParam.UtiliserAttributLogin);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"AttributLogin", AParam.AttributLogin);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"ActiverEMail", AParam.ActiverEMail);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"AdresseEMail", AParam.AdresseEMail);
  // Created even for an empty set, because the reader treats an absent list differently from one
  // without entries.
  TNoeudXml erreurs = TXMLUtils::AjouterNoeudFils(ANoeud, u"ErreursAEnvoyer");
  // Walks ordinals 0 to 37, so eCAS_ErreurFormatDateNaissance must stay the last code: one
  // declared after it would not be written. Codes are stored by name, which lets ordinals move
  // without changing the meaning of stored settings.
  for (uint8_t ordinal = 0; ordinal <= eCAS_ErreurFormatDateNaissance; ++ordinal) {
    const auto erreur = static_cast<TypeErreurAuthentification>(ordinal);
    if (AParam.ErreursAEnvoyer.Contient(erreur))
      TXMLUtils::AjouterNoeudTexte(erreurs, u"TypeErreurCAS", IdentifiantValeur(erreur));
  }
}

// Overwrites the switches, numbers and texts even when their element is absent, using the fallback
// given on each line; the error list alone can keep its earlier value.
void LireParamAuthCas(const TNoeudXml& ANoeud, TypeParamAuthCas& AParam) {
  AParam.IDModeleConfig = TXMLUtils::ValeurCardinal(ANoeud, u"IDModeleConfig", 0);
  AParam.ModelePersonnalisee = TXMLUtils::ValeurBool(ANoeud, u"ModelePersonnalisee", false);
  AParam.LoginDirect = TXMLUtils::ValeurBool(ANoeud, u"LoginDirect", false);
  AParam.AccesInviteSansCAS = TXMLUtils::ValeurBool(ANoeud, u"AccesInviteSansCAS", false);
  // The fallback is false although a new record starts with true, so a node without this element
  // turns the switch off.
  AParam.DirectToutLeTemps = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectToutLeTemps", false);
  AParam.DirectPasDeReponse = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectPasDeReponse", false);
  AParam.ConfigStandard = TXMLUtils::ValeurBool(ANoeud, u"ConfigStandard", true);
  AParam.UrlServeurCas = TXMLUtils::ValeurTexte(ANoeud, u"UrlServeurCas", u"");
  AParam.UrlLoginCas = TXMLUtils::ValeurTexte(ANoeud, u"UrlLoginCas", u"");
  AParam.UrlValidationCas = TXMLUtils::ValeurTexte(ANoeud, u"UrlValidationCas", u"");
  AParam.UtiliserAttributLogin = TXMLUtils::ValeurBool(ANoeud, u"UtiliserAttributLogin", false);
  AParam.AttributLogin = TXMLUtils::ValeurTexte(ANoeud, u"AttributLogin", u"");
  AParam.ActiverEMail = TXMLUtils::ValeurBool(ANoeud, u"ActiverEMail", false);
  AParam.AdresseEMail = TXMLUtils::ValeurTexte(ANoeud, u"AdresseEMail", u"");
  // An absent list means the default codes, whatever AParam held before.
  if (!NoeudExiste(ANoeud, u"ErreursAEnvoyer")) {
    AParam.ErreursAEnvoyer = ErreursAEnvoyerParDefaut();
    return;
  }
  const std::vector<TNoeudXml> textes =
      SelectionnerNoeuds(ANoeud, u"ErreursAEnvoyer/TypeErreurCAS/text ()");
  // A list without entries leaves the set untouched: a newly built record, for instance, keeps its
  // 13 default codes.
  if (textes.empty()) return;
  AParam.ErreursAEnvoyer = {};
  // A name that matches no code is skipped. The set was emptied just before, so a list made up
  // solely of unknown names ends as an empty set.
  for (const TNoeudXml& texte : textes)
    if (const auto erreur = ValeurNommee<TypeErreurAuthentification>(texte.Valeur()))
      AParam.ErreursAEnvoyer.Inclure(*erreur);
}

// Fixes the protocol to daCAS and creates the first-connection rules at once, because the
// persistence and comparison methods dereference FReconnaissance without testing it.
TParametresDelegationCas::TParametresDelegationCas(
    const TGUID& AIdParametres, StringView ANom, const TGUID& AIdSourceIdentifiant,
    IPtr<IAccesseurEspacesModesDeLogin> AAccesseurEspaces)
    : TParametresDelegationDe(std::move(AAccesseurEspaces), daCAS, AIdParametres, ANom,
                              AIdSourceIdentifiant),
      FReconnaissance(
          CreerReference<IReconnaissancePremiereConnexion, TReconnaissancePremiereConnexion>()) {}

IPtr<IMetaInfoClasse> TParametresDelegationCas::GetMetaInfoClasse() {
  return MetaInfoClasseDe<TParametresDelegationCas>();
}

// Called by MetaInfoClasseDe while the meta-information does not yet answer IInstanciateur. The
// instanciator gets a null accessor of spaces, which it hands on to the objects it creates.
void TParametresDelegationCas::RecenserInstanciateurs(IMetaInfoClasse& AMetaInfo) {
  AjouterInstanciateur(
      AMetaInfo,
      CreerReference<IAvecConteneur, TInstanciateurParametresDelegationCas>(Classe(), nullptr));
}

// Joins the two parts without a separator because the namespace already ends with a slash. With
// the switch on and AttributLogin empty, the result is the bare namespace, not an empty text.
String TParametresDelegationCas::GetAttributLoginQualifie() {
  return FParamAuthCas.UtiliserAttributLogin ? kEspaceCas + FParamAuthCas.AttributLogin : String();
}

// Takes the attribute's name from the first-connection rules, independently of
// UtiliserAttributLogin.
String TParametresDelegationCas::GetAttributQualifie(TypeAttributUtilisateur AAttribut) {
  return kEspaceCas + FReconnaissance->GetNomsAttributs()[AAttribut];
}

// Writes three parts in sequence: the common members, one string holding the record as an XML
// document with root "Cas", then the rules. Deserialiser must consume them in exactly this order,
// or it would read one part as another.
void TParametresDelegationCas::Serialiser(IFormatter& AFormateur,
                                          TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  const IDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"Cas");
  EcrireParamAuthCas(document->Racine(), FParamAuthCas);
  AFormateur.EcrireChaine(TXMLUtils::DocumentEnChaine(document, false));
  As<IFSTout>(FReconnaissance)->Serialiser(AFormateur, AFormat);
}

void TParametresDelegationCas::Deserialiser(IFormatter& AFormateur,
                                            TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  LireParamAuthCas(RacineDocumentTransporte(AFormateur.LireChaine()), FParamAuthCas);
  As<IFSTout>(FReconnaissance)->Deserialiser(AFormateur, AFormat);
}

// A summary stops after the base's part. In the complete form the record and the rules add their
// elements directly to ANoeud, with no element of their own around them, so their names share one
// level.
void TParametresDelegationCas::EcrireXml(TNoeudXml ANoeud, bool AComplet) {
  TParametresDelegationAuthentification::EcrireXml(ANoeud, AComplet);
  if (!AComplet) return;
  EcrireParamAuthCas(ANoeud, FParamAuthCas);
  FReconnaissance->EcrireXml(ANoeud);
}

void TParametresDelegationCas::LireXml(TNoeudXml ANoeud, int32_t AVersion) {
  TParametresDelegationAuthentification::LireXml(ANoeud, AVersion);
  LireParamAuthCas(ANoeud, FParamAuthCas);
  FReconnaissance->LireXml(ANoeud);
  // In version 2 the active state comes from the "ActiverAuth" element. This must follow the
  // base's LireXml, since it replaces whatever value FActif has by then; without the element the
  // delegation is inactive.
  if (AVersion == 2) FActif = TXMLUtils::ValeurBool(ANoeud, u"ActiverAuth", false);
}

// Not symmetric: if this object reports codes {11} and the other {11, 24}, the union equals the
// other's set and the test passes; with the roles swapped it fails. The remaining fields must be
// equal.
bool TParametresDelegationCas::VerifierProtocole(IParametresDelegationAuthentification* AAutre) {
  // The result is not needed: a different protocol raises here, before the conversion to the CAS
  // interface.
  TParametresDelegationAuthentification::VerifierProtocole(AAutre);
  const auto autre =
      As<IParametresDelegationAuthentificationCAS>(ReferenceVers<IInterface>(AAutre));
  const TypeParamAuthCas a = FParamAuthCas;
  const TypeParamAuthCas b = autre->GetParamAuthCas();
  // The errors reported here must all be reported by the other.
  if ((a.ErreursAEnvoyer + b.ErreursAEnvoyer) != b.ErreursAEnvoyer) return false;
  return FReconnaissance->EstEgal(autre->GetReconnaissance().get()) &&
         a.IDModeleConfig == b.IDModeleConfig && a.ModelePersonnalisee == b.ModelePersonnalisee &&
         a.LoginDirect == b.LoginDirect && a.AccesInviteSansCAS == b.AccesInviteSansCAS &&
         a.DirectToutLeTemps == b.DirectToutLeTemps &&
         a.DirectPasDeReponse == b.DirectPasDeReponse && a.ConfigStandard == b.ConfigStandard &&
         a.UrlServeurCas == b.UrlServeurCas && a.UrlLoginCas == b.UrlLoginCas &&
         a.UrlValidationCas == b.UrlValidationCas &&
         a.UtiliserAttributLogin == b.UtiliserAttributLogin && a.AttributLogin == b.AttributLogin &&
         a.ActiverEMail == b.ActiverEMail && a.AdresseEMail == b.AdresseEMail;
}

// Looser than VerifierProtocole: looks at the server's addresses and leaves out switches, login
// attribute, e-mail and rules. The base's test comes first, so another protocol returns false
// before the conversion below.
bool TParametresDelegationCas::EstMemeProtocole(IParametresDelegationAuthentification* AAutre) {
  if (!TParametresDelegationAuthentification::EstMemeProtocole(AAutre)) return false;
  const TypeParamAuthCas autre =
      As<IParametresDelegationAuthentificationCAS>(ReferenceVers<IInterface>(AAutre))
          ->GetParamAuthCas();
  // A standard configuration is identified by UrlServeurCas alone; differing UrlLoginCas or
  // UrlValidationCas values do not matter.
  if (FParamAuthCas.ConfigStandard)
    return autre.ConfigStandard && autre.UrlServeurCas == FParamAuthCas.UrlServeurCas;
  return !autre.ConfigStandard && autre.UrlLoginCas == FParamAuthCas.UrlLoginCas &&
         autre.UrlValidationCas == FParamAuthCas.UrlValidationCas;
}

// Takes over more than the forced EntityId: the whole CAS record and the rules are replaced too.
void TParametresDelegationCas::ReprendreEntityIdForce(
    IParametresDelegationAuthentification* AAutre) {
  const auto autre =
      As<IParametresDelegationAuthentificationCAS>(ReferenceVers<IInterface>(AAutre));
  TParametresDelegationAuthentification::ReprendreEntityIdForce(AAutre);
  FParamAuthCas = autre->GetParamAuthCas();
  // The record is copied but the rules are not: both settings then refer to the same object, and a
  // change made through one shows in the other.
  FReconnaissance = autre->GetReconnaissance();
}

// Gives a blank object, with default GUIDs, an empty name and no accessor of spaces, even if this
// instanciator holds one. The "CAS" name is not applied here.
TObject* TInstanciateurParametresDelegationCas::Instancier() {
  return Creer<TParametresDelegationCas>(TGUID(), u"", TGUID(), nullptr);
}

IPtr<IParametresDelegationAuthentification>
TInstanciateurParametresDelegationCas::InstancierParametres(const TGUID& AIdParametres,
                                                            StringView ANom,
                                                            const TGUID& AIdSourceIdentifiant) {
  return CreerReference<IParametresDelegationAuthentification, TParametresDelegationCas>(
      AIdParametres, ANom.empty() ? StringView(u"CAS") : ANom, AIdSourceIdentifiant,
      FAccesseurEspaces);
}
