#pragma once

#include <vector>

#include "CommunProduits/Objets/Modele/Instanciateur.h"
#include "CommunProduits/Objets/Modele/MetaInfo.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacableExtensible.h"
#include "CommunProduits/Objets/Modele/SingletonMetaInfo.h"
#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/Securite/Droits/DelegationAuthentification.h"
#include "CommunProduits/Serialisation/FormatsSerialisation.h"

// The settings of one delegation: users of a product's server log in through an outside identity
// provider of one kind (CAS, WS-Federation, EduConnect, SAML 2.0 or OpenID Connect). This unit
// holds what every kind shares: identity, forced EntityId, spaces and login modes, decorations,
// the common XML and binary forms, the instanciators and the factory.

// The names of the product's spaces, given by the product (it may give none).
class IAccesseurEspacesModesDeLogin : public IInterface {
 public:
  static constexpr TGUID IID{"{E1EB1BB1-B770-4598-9B95-FB9F4B4397F7}"};
  using Parent = IInterface;

  virtual String NomEspace(uint8_t AOrdinal) = 0;
  // May raise for an unknown name.
  virtual uint8_t OrdinalEspace(StringView ANom) = 0;
};

// A small object that a kind attaches to its settings to expose one more interface.
class IDecorationParametresDelegationAuthentification : public IInterface {
 public:
  static constexpr TGUID IID{"{A8CBA4FB-C9D6-4C5F-90D7-E461039D6168}"};
  using Parent = IInterface;

  virtual void EcrireXml(TNoeudXml ANoeud) = 0;
  virtual void LireXml(TNoeudXml ANoeud) = 0;
};

class IDecorationParametresAvecEntityId : public IDecorationParametresDelegationAuthentification {
 public:
  static constexpr TGUID IID{"{B212889D-DB2A-4EDD-AD07-3D98FDBDD859}"};
  using Parent = IDecorationParametresDelegationAuthentification;

  virtual String GetEntityId() = 0;
  virtual void SetEntityId(StringView AEntityId) = 0;
};

class IParametresDelegationAuthentification : public IInterface {
 public:
  static constexpr TGUID IID{"{A3DA8182-3EED-49FD-9288-4548A3723F42}"};
  using Parent = IInterface;

  virtual TGUID GetIdParametres() = 0;
  virtual TypeDelegationAuthentification GetProtocole() = 0;
  virtual void SetProtocole(TypeDelegationAuthentification AValeur) = 0;
  virtual String GetNom() = 0;
  virtual void SetNom(StringView AValeur) = 0;
  // Empty while the forced EntityId is not in force.
  virtual String GetEntityIdForce() = 0;
  // An empty value switches the forced EntityId off and keeps the stored one; the first value
  // stored is kept. Returns whether it is in force.
  virtual bool ForcerEntityId(StringView AEntityId) = 0;
  virtual TGUID GetIdSourceIdentifiant() = 0;
  virtual void SetIdSourceIdentifiant(const TGUID& AValeur) = 0;
  virtual bool GetActif() = 0;
  virtual void SetActif(bool AValeur) = 0;
  virtual TypeOrdinauxEspaces GetEspaces() = 0;
  virtual void SetEspaces(const TypeOrdinauxEspaces& AValeur) = 0;
  virtual TypeModesDeLogin GetModes() = 0;
  virtual void SetModes(const TypeModesDeLogin& AValeur) = 0;
  virtual bool EstSupprime() = 0;
  virtual bool GetAccesInviteSansDelegation() = 0;
  virtual void SetAccesInviteSansDelegation(bool AValeur) = 0;
  // Ignored unless ADecoration answers IAvecConteneur.
  virtual void AjouterDecoration(const TGUID& AIID, const IPtr<IInterface>& ADecoration) = 0;
  // Without AComplet, only the attributes (a summary).
  virtual void EcrireXml(TNoeudXml ANoeud, bool AComplet) = 0;
  virtual void LireXml(TNoeudXml ANoeud, int32_t AVersion) = 0;
  // True for the same protocol; raises for another.
  virtual bool VerifierProtocole(IParametresDelegationAuthentification* AAutre) = 0;
  virtual bool EstMemeProtocole(IParametresDelegationAuthentification* AAutre) = 0;
  virtual void ReprendreEntityIdForce(IParametresDelegationAuthentification* AAutre) = 0;
  virtual bool EstLoginDirect() = 0;
  virtual void Identifier(const TGUID& AIdParametres, StringView ANom,
                          const TGUID& AIdSourceIdentifiant) = 0;
  virtual void Supprimer() = 0;
};

class IInstanciateurParametresDelegationAuthentification : public IInterface {
 public:
  static constexpr TGUID IID{"{C87CD92E-C09B-4B97-9FEC-B5555B904604}"};
  using Parent = IInterface;

  virtual IPtr<IParametresDelegationAuthentification> InstancierParametres(
      const TGUID& AIdParametres, StringView ANom, const TGUID& AIdSourceIdentifiant) = 0;
};

class TDecorateurParametresDelegationAuthentification
    : public TImplemente<TObjetInterfacable, IDecorationParametresDelegationAuthentification> {
 public:
  KZ_CLASSE(TDecorateurParametresDelegationAuthentification, TObjetInterfacable)
  TDecorateurParametresDelegationAuthentification() : TImplemente(true) {}
};

// The EntityId that a kind read; the kind persists it itself.
class TDecorationParametresAvecEntityId
    : public TImplemente<TDecorateurParametresDelegationAuthentification,
                         IDecorationParametresAvecEntityId> {
 public:
  KZ_CLASSE(TDecorationParametresAvecEntityId, TDecorateurParametresDelegationAuthentification)
  explicit TDecorationParametresAvecEntityId(StringView AEntityId) : FEntityId(AEntityId) {}

  void EcrireXml(TNoeudXml) override {}
  void LireXml(TNoeudXml) override {}
  String GetEntityId() override { return FEntityId; }
  void SetEntityId(StringView AEntityId) override { FEntityId = String(AEntityId); }

 private:
  String FEntityId;
};

// The members and behaviour shared by every kind. Its operations have the names of
// IParametresDelegationAuthentification; TParametresDelegationDe makes a kind answer that
// interface (or its kind's, which extends it) through them.
class TParametresDelegationAuthentification
    : public TImplemente<TObjetInterfacableExtensible, IFSTout, IAvecMetaInfoClasse> {
 public:
  KZ_CLASSE(TParametresDelegationAuthentification, TObjetInterfacableExtensible)

  // A kind's object of protocol AProtocole with its identity.
  TParametresDelegationAuthentification(IPtr<IAccesseurEspacesModesDeLogin> AAccesseur,
                                        TypeDelegationAuthentification AProtocole,
                                        const TGUID& AIdParametres, StringView ANom,
                                        const TGUID& AIdSourceIdentifiant);

  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override;
  // Nothing at this level: each kind adds its instanciator.
  static void RecenserInstanciateurs(IMetaInfoClasse& AMetaInfo);

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TGUID GetIdParametres() { return FIdParametres; }
  TypeDelegationAuthentification GetProtocole() { return FProtocole; }
  void SetProtocole(TypeDelegationAuthentification AValeur) { FProtocole = AValeur; }
  String GetNom() { return FNom; }
  void SetNom(StringView AValeur) { FNom = String(AValeur); }
  String GetEntityIdForce() { return FEntityIdForceActif ? FEntityIdForce : String(); }
  bool ForcerEntityId(StringView AEntityId);
  TGUID GetIdSourceIdentifiant() { return FIdSourceIdentifiant; }
  void SetIdSourceIdentifiant(const TGUID& AValeur) { FIdSourceIdentifiant = AValeur; }
  bool GetActif() { return FActif; }
  void SetActif(bool AValeur) { FActif = AValeur; }
  TypeOrdinauxEspaces GetEspaces() { return FEspaces; }
  void SetEspaces(const TypeOrdinauxEspaces& AValeur) { FEspaces = AValeur; }
  TypeModesDeLogin GetModes() { return FModes; }
  void SetModes(const TypeModesDeLogin& AValeur) { FModes = AValeur; }
  bool EstSupprime() { return FSupprime; }
  void AjouterDecoration(const TGUID& AIID, const IPtr<IInterface>& ADecoration);

  virtual bool GetAccesInviteSansDelegation() { return false; }
  virtual void SetAccesInviteSansDelegation(bool) {}
  virtual void EcrireXml(TNoeudXml ANoeud, bool AComplet);
  virtual void LireXml(TNoeudXml ANoeud, int32_t AVersion);
  virtual bool EstLoginDirect() { return false; }
  virtual bool VerifierProtocole(IParametresDelegationAuthentification* AAutre);
  virtual bool EstMemeProtocole(IParametresDelegationAuthentification* AAutre);
  virtual void ReprendreEntityIdForce(IParametresDelegationAuthentification* AAutre);
  virtual void Identifier(const TGUID& AIdParametres, StringView ANom,
                          const TGUID& AIdSourceIdentifiant);
  virtual void Supprimer() { FSupprime = true; }

  // The class meta-information of the kind T, its instanciator added on first use.
  template <class T>
  static IPtr<IMetaInfoClasse> MetaInfoClasseDe() {
    IPtr<IMetaInfoClasse> metaInfo = TSingletonMetaInfo::GetMetaInfoClasse(&T::Classe());
    if (!Supports<IInstanciateur>(metaInfo)) T::RecenserInstanciateurs(*metaInfo);
    return metaInfo;
  }

 protected:
  IPtr<IAccesseurEspacesModesDeLogin> FAccesseurEspaces;
  String FEntityIdForce;
  bool FEntityIdForceActif = false;
  TGUID FIdParametres;
  TypeDelegationAuthentification FProtocole = daAucune;
  String FNom;
  TGUID FIdSourceIdentifiant;
  bool FActif = false;
  std::vector<TGUID> FDecorations;
  TypeOrdinauxEspaces FEspaces;
  TypeModesDeLogin FModes;
  bool FSupprime = false;

 private:
  // Each decoration, in order of addition.
  template <class F>
  void PourChaqueDecoration(F AFaire);
};

// A kind's class: answers its interface I (IParametresDelegationAuthentification or one that
// extends it) and the other interfaces Autres through the base's operations. A kind's override of
// a virtual one replaces both this forwarder and the base's.
template <class I, class... Autres>
class TParametresDelegationDe
    : public TImplemente<TParametresDelegationAuthentification, I, Autres...> {
  using Base = TImplemente<TParametresDelegationAuthentification, I, Autres...>;
  using Commun = TParametresDelegationAuthentification;

 public:
  using Base::Base;

  TGUID GetIdParametres() override { return Commun::GetIdParametres(); }
  TypeDelegationAuthentification GetProtocole() override { return Commun::GetProtocole(); }
  void SetProtocole(TypeDelegationAuthentification AValeur) override {
    Commun::SetProtocole(AValeur);
  }
  String GetNom() override { return Commun::GetNom(); }
  void SetNom(StringView AValeur) override { Commun::SetNom(AValeur); }
  String GetEntityIdForce() override { return Commun::GetEntityIdForce(); }
  bool ForcerEntityId(StringView AEntityId) override { return Commun::ForcerEntityId(AEntityId); }
  TGUID GetIdSourceIdentifiant() override { return Commun::GetIdSourceIdentifiant(); }
  void SetIdSourceIdentifiant(const TGUID& AValeur) override {
    Commun::SetIdSourceIdentifiant(AValeur);
  }
  bool GetActif() override { return Commun::GetActif(); }
  void SetActif(bool AValeur) override { Commun::SetActif(AValeur); }
  TypeOrdinauxEspaces GetEspaces() override { return Commun::GetEspaces(); }
  void SetEspaces(const TypeOrdinauxEspaces& AValeur) override { Commun::SetEspaces(AValeur); }
  TypeModesDeLogin GetModes() override { return Commun::GetModes(); }
  void SetModes(const TypeModesDeLogin& AValeur) override { Commun::SetModes(AValeur); }
  bool EstSupprime() override { return Commun::EstSupprime(); }
  void AjouterDecoration(const TGUID& AIID, const IPtr<IInterface>& ADecoration) override {
    Commun::AjouterDecoration(AIID, ADecoration);
  }
  bool GetAccesInviteSansDelegation() override { return Commun::GetAccesInviteSansDelegation(); }
  void SetAccesInviteSansDelegation(bool AValeur) override {
    Commun::SetAccesInviteSansDelegation(AValeur);
  }
  void EcrireXml(TNoeudXml ANoeud, bool AComplet) override { Commun::EcrireXml(ANoeud, AComplet); }
  void LireXml(TNoeudXml ANoeud, int32_t AVersion) override { Commun::LireXml(ANoeud, AVersion); }
  bool VerifierProtocole(IParametresDelegationAuthentification* AAutre) override {
    return Commun::VerifierProtocole(AAutre);
  }
  bool EstMemeProtocole(IParametresDelegationAuthentification* AAutre) override {
    return Commun::EstMemeProtocole(AAutre);
  }
  void ReprendreEntityIdForce(IParametresDelegationAuthentification* AAutre) override {
    Commun::ReprendreEntityIdForce(AAutre);
  }
  bool EstLoginDirect() override { return Commun::EstLoginDirect(); }
  void Identifier(const TGUID& AIdParametres, StringView ANom,
                  const TGUID& AIdSourceIdentifiant) override {
    Commun::Identifier(AIdParametres, ANom, AIdSourceIdentifiant);
  }
  void Supprimer() override { Commun::Supprimer(); }
};

// Base of the kinds' instanciators: the class and the accessor of spaces given to the objects.
class TInstanciateurParametresDelegation
    : public TImplemente<TCustomInstanciateur, IInstanciateurParametresDelegationAuthentification> {
 public:
  KZ_CLASSE(TInstanciateurParametresDelegation, TCustomInstanciateur)

  TInstanciateurParametresDelegation(const TClasse& AClasse,
                                     IPtr<IAccesseurEspacesModesDeLogin> AAccesseur)
      : TImplemente(&AClasse), FAccesseurEspaces(std::move(AAccesseur)) {}

 protected:
  IPtr<IAccesseurEspacesModesDeLogin> FAccesseurEspaces;
};

// Adds a kind's instanciator to its class meta-information, under IInstanciateur.
void AjouterInstanciateur(IMetaInfoClasse& AMetaInfo, const IPtr<IAvecConteneur>& AInstanciateur);

// The table of one instanciator per kind, empty unless a product fills it.
class TFabriqueDelegationAuthentification : public TClasseNonInstanciable {
 public:
  // Null for a kind without instanciator.
  static IPtr<IParametresDelegationAuthentification> InstancierParametres(
      TypeDelegationAuthentification ADelegation, const TGUID& AIdParametres, StringView ANom,
      const TGUID& AIdSourceIdentifiant);
  // Sets the instanciator of a kind (null removes it).
  static void Recenser(TypeDelegationAuthentification ADelegation,
                       IPtr<IInstanciateurParametresDelegationAuthentification> AInstanciateur);
  static void Finaliser();
};

// The textual form of a GUID read from XML; a malformed one raises EConvertError.
TGUID GuidDepuisTexte(StringView ATexte);
