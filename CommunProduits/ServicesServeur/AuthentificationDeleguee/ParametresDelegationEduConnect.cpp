/*
 * Keeps an inner CAS settings object pointed at the EduConnect hub of the outer object's
 * environment. ConfigurerCas does this hand-over at construction and again after a binary read,
 * which may bring another environment. The binary form adds the environment to the base part,
 * while the XML form adds the pilot flag and the declared service addresses. Two factory methods
 * at the end create a blank object or one with a given identity.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationEduConnect.h"

#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

namespace {

// Placeholders until the hub service's real addresses are known; only the path is fixed.
constexpr const char16_t* kAdressesHub[] = {
    u"https://hub.morvane.invalid/EduConnect/cas",
    u"https://hub-preproduction.morvane.invalid/EduConnect/cas",
    u"https://hub-developpement.morvane.invalid/EduConnect/cas"};

// The option's switch is a text, read as the settings read Booleans.
bool EstActive(StringView ATexte) {
  // Case is ignored for the word: true, True and TRUE switch it on, while 0, yes or an empty text
  // do not.
  return ATexte == u"1" || MajusculesInvariantes(ATexte) == u"TRUE";
}

}  // namespace

String AdresseHubEduConnect(TypeEnvironnementDeploiement AEnvironnement) {
  const auto& option = OptionsCommunProduits().HubDelegationAuthentification;
  // The test switch wins over the environment, production included, and the test address is
  // returned as it stands.
  if (EstActive(option.urlTestsActives)) return option.urlTestHub;
  // The enumeration's value is the index, so it must lie between 0 and 2 and the table must keep
  // its order.
  return kAdressesHub[static_cast<size_t>(AEnvironnement)];
}

TParametresDelegationEduConnect::TParametresDelegationEduConnect(
    const TGUID& AIdParametres, StringView ANom, const TGUID& AIdSourceIdentifiant,
    IPtr<IAccesseurEspacesModesDeLogin> AAccesseurEspaces,
    TypeEnvironnementDeploiement AEnvironnement)
    : TParametresDelegationDe(std::move(AAccesseurEspaces), daEduConnect, AIdParametres, ANom,
                              AIdSourceIdentifiant),
      FEnvironnement(AEnvironnement) {
  // Done in the body because the base fields passed here must already be set. The pointer can be
  // null, and the methods below test it before use.
  FParametresCas = Supports<IParametresDelegationAuthentificationCAS>(
      TFabriqueDelegationAuthentification::InstancierParametres(daCAS, FIdParametres, FNom,
                                                                FIdSourceIdentifiant));
  ConfigurerCas();
}

IPtr<IMetaInfoClasse> TParametresDelegationEduConnect::GetMetaInfoClasse() {
  return MetaInfoClasseDe<TParametresDelegationEduConnect>();
}

void TParametresDelegationEduConnect::RecenserInstanciateurs(IMetaInfoClasse& AMetaInfo) {
  AjouterInstanciateur(AMetaInfo,
                       CreerReference<IAvecConteneur, TInstanciateurParametresDelegationEduConnect>(
                           Classe(), nullptr, TypeEnvironnementDeploiement::ED_Production));
}

void TParametresDelegationEduConnect::ConfigurerCas() {
  if (!FParametresCas) return;
  // The whole structure is read, changed and set back, so its other CAS parameters keep their
  // values.
  TypeParamAuthCas param = FParametresCas->GetParamAuthCas();
  param.UrlServeurCas = AdresseHubEduConnect(FEnvironnement);
  param.LoginDirect = true;
  FParametresCas->SetParamAuthCas(param);
}

void TParametresDelegationEduConnect::Serialiser(IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Serialiser(AFormateur, AFormat);
  AFormateur.GetMethodesParametrees().Ecrire(FEnvironnement);
}

void TParametresDelegationEduConnect::Deserialiser(IFormatter& AFormateur,
                                                   TypeClasseFormatSerialisation AFormat) {
  TParametresDelegationAuthentification::Deserialiser(AFormateur, AFormat);
  // Read before ConfigurerCas, which derives the address from it, and at the place in the stream
  // where Serialiser writes it.
  FEnvironnement = AFormateur.GetMethodesParametrees().Lire<TypeEnvironnementDeploiement>();
  if (FParametresCas) FParametresCas->SetIdSourceIdentifiant(FIdSourceIdentifiant);
  ConfigurerCas();
}

void TParametresDelegationEduConnect::EcrireXml(TNoeudXml ANoeud, bool AComplet) {
  TParametresDelegationAuthentification::EcrireXml(ANoeud, AComplet);
  // The node is written for true alone; LireXml takes its absence as false.
  if (FPilote) TXMLUtils::AjouterNoeudTexte(ANoeud, u"Pilote", u"true");
  for (const String& url : FUrlsServiceDeclarees)
    TXMLUtils::AjouterNoeudTexte(ANoeud, u"UrlServiceDeclaree", url);
}

void TParametresDelegationEduConnect::LireXml(TNoeudXml ANoeud, int32_t AVersion) {
  TParametresDelegationAuthentification::LireXml(ANoeud, AVersion);
  FPilote = TXMLUtils::ValeurBool(ANoeud, u"Pilote", false);
  // Emptied first, so a second read replaces the list instead of doubling it.
  FUrlsServiceDeclarees.clear();
  for (const TNoeudXml& url : SelectionnerNoeuds(ANoeud, u"UrlServiceDeclaree"))
    FUrlsServiceDeclarees.push_back(TXMLUtils::ValeurTexte(url, u"", u""));
}

void TParametresDelegationEduConnect::Identifier(const TGUID& AIdParametres, StringView ANom,
                                                 const TGUID& AIdSourceIdentifiant) {
  TParametresDelegationAuthentification::Identifier(AIdParametres, ANom, AIdSourceIdentifiant);
  // Uses the field the base call has just updated, hence the order.
  if (FParametresCas) FParametresCas->SetIdSourceIdentifiant(FIdSourceIdentifiant);
}

TObject* TInstanciateurParametresDelegationEduConnect::Instancier() {
  // Production holds until Deserialiser reads another environment.
  return Creer<TParametresDelegationEduConnect>(TGUID(), u"", TGUID(), nullptr,
                                                TypeEnvironnementDeploiement::ED_Production);
}

IPtr<IParametresDelegationAuthentification>
TInstanciateurParametresDelegationEduConnect::InstancierParametres(
    const TGUID& AIdParametres, StringView ANom, const TGUID& AIdSourceIdentifiant) {
  return CreerReference<IParametresDelegationAuthentification, TParametresDelegationEduConnect>(
      AIdParametres, ANom, AIdSourceIdentifiant, FAccesseurEspaces, FEnvironnement);
}
