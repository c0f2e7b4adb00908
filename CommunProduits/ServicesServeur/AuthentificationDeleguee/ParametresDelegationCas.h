/*
 * Declares the CAS kind on top of the shared delegation settings: its error codes, its record, the
 * interface through which other code reaches them, the class that holds them and the instanciator
 * that builds it. The record is a plain value, exchanged by copy, while the first-connection rules
 * are an object passed by reference. The class answers the common questions on guest access and
 * direct login from the record, so those switches have a single home. Declaration order in the
 * enumeration matters to the functions that walk it.
 */
#pragma once

#include <cstdint>

#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationAuthentification.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ReconnaissancePremiereConnexion.h"

// The settings of a delegation to a CAS server: one record (configuration model, addresses,
// login page's switches, login attribute, errors reported by e-mail) and the first-connection
// rules.

enum TypeErreurAuthentification : uint8_t {
  // Ordinals start at 0 and follow the order below. ErreursAEnvoyerParDefaut takes two ranges of
  // them, so a code inserted inside a range joins the default set.
  eCAS_IdentifiantSujet,
  eCAS_IdentifiantSAML,
  eCAS_AttributsSAML,
  eCAS_FormatSAML_Result,
  eCAS_FormatSAML_Namespace,
  eCAS_samlValidate_Statut,
  eCAS_samlValidate_Message,
  eCAS_serviceValidate_Statut,
  eCAS_serviceValidate_Message,
  eCAS_TicketManquant,
  eCAS_MethodeValidation,
  // First code of the first default range, ordinal 11, which runs to eCAS_AucunTrouve_AccesRefuse,
  // 17.
  eCAS_AucunTrouve_IdCAS_sansSAML,
  eCAS_AucunTrouve_IdCAS_avecSAML,
  eCAS_AucunTrouve_Identite,
  eCAS_AucunTrouve_Identite_errIdCAS,
  eCAS_AucunTrouve_IdVornet,
  eCAS_AucunTrouve_URLEspace,
  eCAS_AucunTrouve_AccesRefuse,
  eCAS_Conf_RNE,
  eCAS_Conf_URLServeurCAS,
  eCAS_Conf_Autres,
  eCAS_Conf_Certificat_NonDefini,
  eCAS_Conf_URLService_NonDefini,
  eCAS_Conf_Certificat_errService,
  // First code of the second default range, ordinal 24, which runs to eCAS_Plusieurs_IdVornet, 29.
  eCAS_Plusieurs_IdCAS,
  eCAS_Plusieurs_Identite_Espaces,
  eCAS_Plusieurs_Identite_Homonymes,
  eCAS_Plusieurs_Identite_CP_Espaces,
  eCAS_Plusieurs_Identite_CP_Homonymes,
  eCAS_Plusieurs_IdVornet,
  eCAS_PersonnelVSEtDirection,
  eEduConnect_Academie,
  eEduConnect_Etablissement,
  eEduConnect_NonTrouve,
  eEduConnect_Responsabilite,
  eEduConnect_VecteurIdentiteIncorrect,
  eEduConnect_ErreurVesk,
  // Upper bound of the loop in EcrireParamAuthCas, so a new code has to be declared before this
  // one to be saved.
  eCAS_ErreurFormatDateNaissance
};
// Repeats the 38 codes in declaration order; a change to the enumeration has to be made here as
// well. Stored settings hold these names, and a renamed code would be skipped when older settings
// are read.
KZ_DECRIRE_ENUMERATION(
    TypeErreurAuthentification, eCAS_IdentifiantSujet, eCAS_IdentifiantSAML, eCAS_AttributsSAML,
    eCAS_FormatSAML_Result, eCAS_FormatSAML_Namespace, eCAS_samlValidate_Statut,
    eCAS_samlValidate_Message, eCAS_serviceValidate_Statut, eCAS_serviceValidate_Message,
    eCAS_TicketManquant, eCAS_MethodeValidation, eCAS_AucunTrouve_IdCAS_sansSAML,
    eCAS_AucunTrouve_IdCAS_avecSAML, eCAS_AucunTrouve_Identite, eCAS_AucunTrouve_Identite_errIdCAS,
    eCAS_AucunTrouve_IdVornet, eCAS_AucunTrouve_URLEspace, eCAS_AucunTrouve_AccesRefuse,
    eCAS_Conf_RNE, eCAS_Conf_URLServeurCAS, eCAS_Conf_Autres, eCAS_Conf_Certificat_NonDefini,
    eCAS_Conf_URLService_NonDefini, eCAS_Conf_Certificat_errService, eCAS_Plusieurs_IdCAS,
    eCAS_Plusieurs_Identite_Espaces, eCAS_Plusieurs_Identite_Homonymes,
    eCAS_Plusieurs_Identite_CP_Espaces, eCAS_Plusieurs_Identite_CP_Homonymes,
    eCAS_Plusieurs_IdVornet, eCAS_PersonnelVSEtDirection, eEduConnect_Academie,
    eEduConnect_Etablissement, eEduConnect_NonTrouve, eEduConnect_Responsabilite,
    eEduConnect_VecteurIdentiteIncorrect, eEduConnect_ErreurVesk, eCAS_ErreurFormatDateNaissance)
using TypeListeErreursAuthentification = TEnsembleDe<TypeErreurAuthentification>;

// Every "AucunTrouve" and every "Plusieurs" code.
TypeListeErreursAuthentification ErreursAEnvoyerParDefaut();

// The CAS protocol's XML namespace, which qualifies attribute names.
inline constexpr char16_t kEspaceCas[] = u"http://www.yale.edu/tp/cas/";

// A new field must be added by hand to EcrireParamAuthCas, LireParamAuthCas and VerifierProtocole;
// the defaulted operator== picks it up by itself.
struct TypeParamAuthCas {
  uint32_t IDModeleConfig = 0;
  bool ModelePersonnalisee = false;
  bool LoginDirect = false;
  bool AccesInviteSansCAS = false;
  bool DirectToutLeTemps = true;
  bool DirectPasDeReponse = false;
  // Chooses which addresses identify the server in EstMemeProtocole: UrlServeurCas when true,
  // UrlLoginCas with UrlValidationCas when false.
  bool ConfigStandard = true;
  String UrlServeurCas;
  String UrlLoginCas;
  String UrlValidationCas;
  // While false, GetAttributLoginQualifie returns an empty text, even if AttributLogin is filled
  // in.
  bool UtiliserAttributLogin = false;
  String AttributLogin;
  bool ActiverEMail = false;
  String AdresseEMail;
  // Starts with the 13 default codes, not empty, which is what remains when a list without entries
  // is read into a new record.
  TypeListeErreursAuthentification ErreursAEnvoyer = ErreursAEnvoyerParDefaut();

  // Compares the error sets for equality, whereas VerifierProtocole accepts a set contained in the
  // other's.
  friend bool operator==(const TypeParamAuthCas&, const TypeParamAuthCas&) = default;
};

// The record's elements, appended to ANoeud.
void EcrireParamAuthCas(TNoeudXml ANoeud, const TypeParamAuthCas& AParam);
// Reads the children of ANoeud into AParam; the error list keeps its value when "ErreursAEnvoyer"
// holds no "TypeErreurCAS".
void LireParamAuthCas(const TNoeudXml& ANoeud, TypeParamAuthCas& AParam);

class IParametresDelegationAuthentificationCAS : public IParametresDelegationAuthentification {
 public:
  static constexpr TGUID IID{"{4A32DC48-2D4B-4CAC-8C3D-81F7FF60BBDD}"};
  using Parent = IParametresDelegationAuthentification;

  // Empty unless the login is read from an attribute.
  virtual String GetAttributLoginQualifie() = 0;
  // Returns a copy: to change one field, take the record, modify it and give it back through
  // SetParamAuthCas.
  virtual TypeParamAuthCas GetParamAuthCas() = 0;
  // Replaces the whole record, including the guest access and direct login switches that the
  // common interface exposes.
  virtual void SetParamAuthCas(const TypeParamAuthCas& AValeur) = 0;
  virtual String GetAttributQualifie(TypeAttributUtilisateur AAttribut) = 0;
  // Gives the object itself, not a copy, so changes made through the result affect these settings.
  virtual IPtr<IReconnaissancePremiereConnexion> GetReconnaissance() = 0;
  // The value must not be null: writing, reading and comparing the settings dereference it.
  virtual void SetReconnaissance(IPtr<IReconnaissancePremiereConnexion> AValeur) = 0;
};

// Inherits the forwarders of TParametresDelegationDe and replaces those whose answer depends on
// the CAS record or the rules; identity, spaces and modes stay with the base.
class TParametresDelegationCas
    : public TParametresDelegationDe<IParametresDelegationAuthentificationCAS> {
 public:
  KZ_CLASSE(TParametresDelegationCas, TParametresDelegationAuthentification)

  TParametresDelegationCas(const TGUID& AIdParametres, StringView ANom,
                           const TGUID& AIdSourceIdentifiant,
                           IPtr<IAccesseurEspacesModesDeLogin> AAccesseurEspaces);

  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override;
  // Hides the base's static method of the same name, which adds nothing; MetaInfoClasseDe finds
  // this one through its type parameter.
  static void RecenserInstanciateurs(IMetaInfoClasse& AMetaInfo);

  String GetAttributLoginQualifie() override;
  TypeParamAuthCas GetParamAuthCas() override { return FParamAuthCas; }
  void SetParamAuthCas(const TypeParamAuthCas& AValeur) override { FParamAuthCas = AValeur; }
  String GetAttributQualifie(TypeAttributUtilisateur AAttribut) override;
  IPtr<IReconnaissancePremiereConnexion> GetReconnaissance() override { return FReconnaissance; }
  void SetReconnaissance(IPtr<IReconnaissancePremiereConnexion> AValeur) override {
    FReconnaissance = std::move(AValeur);
  }

  // The base answers false and ignores the setter; here the switch lives in the record and is
  // therefore saved, compared and copied with it.
  bool GetAccesInviteSansDelegation() override { return FParamAuthCas.AccesInviteSansCAS; }
  void SetAccesInviteSansDelegation(bool AValeur) override {
    FParamAuthCas.AccesInviteSansCAS = AValeur;
  }
  bool EstLoginDirect() override { return FParamAuthCas.LoginDirect; }
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireXml(TNoeudXml ANoeud, bool AComplet) override;
  void LireXml(TNoeudXml ANoeud, int32_t AVersion) override;
  bool VerifierProtocole(IParametresDelegationAuthentification* AAutre) override;
  bool EstMemeProtocole(IParametresDelegationAuthentification* AAutre) override;
  void ReprendreEntityIdForce(IParametresDelegationAuthentification* AAutre) override;

 private:
  TypeParamAuthCas FParamAuthCas;
  // Created by the constructor, and possibly shared with other settings after SetReconnaissance or
  // ReprendreEntityIdForce.
  IPtr<IReconnaissancePremiereConnexion> FReconnaissance;
};

// Offers two ways to create: Instancier for a blank object to be filled afterwards,
// InstancierParametres for one with its identity and this instanciator's accessor of spaces.
class TInstanciateurParametresDelegationCas : public TInstanciateurParametresDelegation {
 public:
  KZ_CLASSE(TInstanciateurParametresDelegationCas, TInstanciateurParametresDelegation)
  using TInstanciateurParametresDelegation::TInstanciateurParametresDelegation;

  TObject* Instancier() override;
  // The name "CAS" when ANom is empty.
  IPtr<IParametresDelegationAuthentification> InstancierParametres(
      const TGUID& AIdParametres, StringView ANom, const TGUID& AIdSourceIdentifiant) override;
};
