/*
 * Gives the WS-Federation settings as an interface, the class that implements it and the factory
 * that creates it. Most accessors are views on one TypeParamAuthWsFed record, which is also what
 * gets saved, so a value changed through one of them shows up in the others. Certificates, contact
 * status and the path of the local copy live outside the record and are rebuilt from the metadata.
 * Notifications about that copy reach the class through FLien and its private base.
 */
#pragma once

#include <vector>

#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/AlimentationMetadata.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/GestionnaireMiseAJourFichiers.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/InterpreteurMetadataWsFed.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParamAuthWsFed.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationAuthentification.h"

// The settings of a delegation to a WS-Federation passive identity provider: one record, and
// what the local copy of the provider's federation metadata taught.

class IParametresDelegationAuthentificationWsFed : public IParametresDelegationAuthentification {
 public:
  static constexpr TGUID IID{"{67A64576-E12E-4A8C-80A4-8CEE5082A9E3}"};
  using Parent = IParametresDelegationAuthentification;

  // Returns a copy: changing it has no effect until it is given back to SetParamAuthWsFed.
  virtual TypeParamAuthWsFed GetParamAuthWsFed() = 0;
  virtual void SetParamAuthWsFed(const TypeParamAuthWsFed& AValeur) = 0;
  virtual std::vector<IPtr<ICertificat>> GetCertificatsSignature() = 0;
  virtual TypeStatutContactServeur GetStatutContactServeur() = 0;
  virtual String GetAttributIdentifiantUnique() = 0;
  virtual void SetAttributIdentifiantUnique(StringView AValeur) = 0;
  virtual void SansEffet() = 0;
};

// The private base keeps holders of the settings from using them as a notification target; only
// the class can pass that view of itself to FLien.
class TParametresDelegationWsFed
    : public TParametresDelegationDe<IParametresDelegationAuthentificationWsFed,
                                     IAlimentationMetadata>,
      private TCibleNotificationsMiseAJour {
 public:
  KZ_CLASSE(TParametresDelegationWsFed, TParametresDelegationAuthentification)

  TParametresDelegationWsFed(const TGUID& AIdParametres, StringView ANom,
                             const TGUID& AIdSourceIdentifiant,
                             IPtr<IAccesseurEspacesModesDeLogin> AAccesseurEspaces,
                             IPtr<IDossierSpecial> ADossiersSpeciaux,
                             IPtr<IGestionnaireMiseAjourFichiers> AGestionnaire,
                             IPtr<IFournisseurUrlsServeur> AFournisseurUrls);

  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override;
  static void RecenserInstanciateurs(IMetaInfoClasse& AMetaInfo);

  TypeParamAuthWsFed GetParamAuthWsFed() override { return FParamAuthWsFed; }
  void SetParamAuthWsFed(const TypeParamAuthWsFed& AValeur) override;
  std::vector<IPtr<ICertificat>> GetCertificatsSignature() override {
    return FCertificatsSignature;
  }
  TypeStatutContactServeur GetStatutContactServeur() override { return FStatutContactServeur; }
  // Reads a slot of the record rather than a field of its own, so it agrees with GetParamAuthWsFed
  // at all times.
  String GetAttributIdentifiantUnique() override {
    return FParamAuthWsFed.NamespacesAttributs[auwfIdentifiantUnique];
  }
  // Writes straight into the record, without the address check of SetParamAuthWsFed. A non-empty
  // value is also published as a requested claim by AlimenterMetadata, while an empty one is
  // skipped there.
  void SetAttributIdentifiantUnique(StringView AValeur) override {
    FParamAuthWsFed.NamespacesAttributs[auwfIdentifiantUnique] = String(AValeur);
  }
  void SansEffet() override {}

  void AlimenterMetadata(TNoeudXml ANoeudPere, const IPtr<ICertificat>& ACertificat) override;

  // Guest access is part of the record, so it is saved with it and counts in VerifierProtocole.
  bool GetAccesInviteSansDelegation() override { return FParamAuthWsFed.AccesInviteSansWsFed; }
  void SetAccesInviteSansDelegation(bool AValeur) override {
    FParamAuthWsFed.AccesInviteSansWsFed = AValeur;
  }
  // Both switches are required: LoginDirect true with DirectToutLeTemps false gives false.
  bool EstLoginDirect() override {
    return FParamAuthWsFed.LoginDirect && FParamAuthWsFed.DirectToutLeTemps;
  }
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireXml(TNoeudXml ANoeud, bool AComplet) override;
  void LireXml(TNoeudXml ANoeud, int32_t AVersion) override;
  bool VerifierProtocole(IParametresDelegationAuthentification* AAutre) override;
  bool EstMemeProtocole(IParametresDelegationAuthentification* AAutre) override;
  void ReprendreEntityIdForce(IParametresDelegationAuthentification* AAutre) override;
  void Supprimer() override;

 private:
  // Private, since the call comes through the TCibleNotificationsMiseAJour base.
  void SurReponseMiseAJour(const TGUID& AIdentifiant, bool AAMettreAJour) override;
  void Interpreter();

  // Mixes two origins: the administrator's choices, and UrlLogin and Claims, which Interpreter
  // overwrites after each reading of the metadata.
  TypeParamAuthWsFed FParamAuthWsFed;
  // Not written by Serialiser or EcrireXml; Interpreter fills it again from the local copy.
  std::vector<IPtr<ICertificat>> FCertificatsSignature;
  // Empty while no local copy is known. Supprimer deletes the file it names, so it must point only
  // to the copy belonging to these settings.
  String FCheminMetadata;
  TypeStatutContactServeur FStatutContactServeur = scs_Inconnu;
  // May be null, when there are no further addresses to publish.
  IPtr<IFournisseurUrlsServeur> FFournisseurUrls;
  // Being last also means it is built last, when the other members it may need through its target
  // already exist.
  TLienGestionnaireMiseAJour FLien;  // last: unsubscribes before the members go
};

// A derived factory can override GetFournisseurUrls to publish more addresses without touching the
// way settings are created.
class TInstanciateurParametresDelegationWsFed : public TInstanciateurParametresDelegation {
 public:
  KZ_CLASSE(TInstanciateurParametresDelegationWsFed, TInstanciateurParametresDelegation)
  using TInstanciateurParametresDelegation::TInstanciateurParametresDelegation;

  TObject* Instancier() override;
  // The name "ADFS" when ANom is empty.
  IPtr<IParametresDelegationAuthentification> InstancierParametres(
      const TGUID& AIdParametres, StringView ANom, const TGUID& AIdSourceIdentifiant) override;

 protected:
  // Further addresses of the server; none here.
  virtual IPtr<IFournisseurUrlsServeur> GetFournisseurUrls() { return nullptr; }
};
