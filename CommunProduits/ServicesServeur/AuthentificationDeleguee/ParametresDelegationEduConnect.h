/*
 * Declares the settings interface, the class behind it and the instantiator that creates it for a
 * fixed environment. The accessors work directly on the fields, whereas the binary read and
 * Identifier also update the inner CAS object when there is one. Callers reach that inner object
 * through GetParametresCas and must allow for null.
 */
#pragma once

#include <vector>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationCas.h"

// The settings of a delegation to the EduConnect federation, reached through a hub that speaks
// CAS: an inner CAS settings object from the factory (none unless a product fills it), kept
// pointed at the hub of the chosen environment.

// Described here for the typed writer of the binary form.
KZ_DECRIRE_ENUMERATION(TypeEnvironnementDeploiement, ED_Production, ED_PreProduction,
                       ED_Developpement)

// The hub's CAS address of an environment, until the real ones are known.
String AdresseHubEduConnect(TypeEnvironnementDeploiement AEnvironnement);

class IParametresDelegationAuthentificationEduConnect
    : public IParametresDelegationAuthentification {
 public:
  static constexpr TGUID IID{"{D229A0DA-B3E9-442A-A519-562734D9A81A}"};
  using Parent = IParametresDelegationAuthentification;

  virtual IPtr<IParametresDelegationAuthentificationCAS> GetParametresCas() = 0;
  virtual std::vector<String> GetUrlsServiceDeclarees() = 0;
  virtual bool GetIndicateurInactif() = 0;
  virtual bool GetPilote() = 0;
  virtual void SetPilote(bool AValeur) = 0;
  virtual void AjouterUrlServiceDeclaree(StringView AUrl) = 0;
  virtual void SetUrlsServiceDeclarees(const std::vector<String>& AUrls) = 0;
};

class TParametresDelegationEduConnect
    : public TParametresDelegationDe<IParametresDelegationAuthentificationEduConnect> {
 public:
  KZ_CLASSE(TParametresDelegationEduConnect, TParametresDelegationAuthentification)

  TParametresDelegationEduConnect(const TGUID& AIdParametres, StringView ANom,
                                  const TGUID& AIdSourceIdentifiant,
                                  IPtr<IAccesseurEspacesModesDeLogin> AAccesseurEspaces,
                                  TypeEnvironnementDeploiement AEnvironnement);

  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override;
  static void RecenserInstanciateurs(IMetaInfoClasse& AMetaInfo);

  IPtr<IParametresDelegationAuthentificationCAS> GetParametresCas() override {
    return FParametresCas;
  }
  // Returns a copy, so changing the result leaves the settings as they are; the two methods
  // further down alter the list.
  std::vector<String> GetUrlsServiceDeclarees() override { return FUrlsServiceDeclarees; }
  // A constant in this class: no field or setter stands behind it.
  bool GetIndicateurInactif() override { return false; }
  bool GetPilote() override { return FPilote; }
  void SetPilote(bool AValeur) override { FPilote = AValeur; }
  // Appends without looking for duplicates, so the same address added twice is also written twice
  // in the XML.
  void AjouterUrlServiceDeclaree(StringView AUrl) override {
    FUrlsServiceDeclarees.emplace_back(AUrl);
  }
  void SetUrlsServiceDeclarees(const std::vector<String>& AUrls) override {
    FUrlsServiceDeclarees = AUrls;
  }

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireXml(TNoeudXml ANoeud, bool AComplet) override;
  void LireXml(TNoeudXml ANoeud, int32_t AVersion) override;
  void Identifier(const TGUID& AIdParametres, StringView ANom,
                  const TGUID& AIdSourceIdentifiant) override;

 private:
  // Has to run after each change of FEnvironnement, or the inner object keeps the former hub
  // address.
  void ConfigurerCas();

  // Set by the constructor and replaced by Deserialiser; the XML methods of this class neither
  // write nor read it.
  TypeEnvironnementDeploiement FEnvironnement;
  // Null when the factory yields no CAS settings object.
  IPtr<IParametresDelegationAuthentificationCAS> FParametresCas;
  // Kept by this class in the XML form, not in its part of the binary one; the same goes for the
  // list below.
  bool FPilote = false;
  std::vector<String> FUrlsServiceDeclarees;
};

class TInstanciateurParametresDelegationEduConnect : public TInstanciateurParametresDelegation {
 public:
  KZ_CLASSE(TInstanciateurParametresDelegationEduConnect, TInstanciateurParametresDelegation)
  TInstanciateurParametresDelegationEduConnect(const TClasse& AClasse,
                                               IPtr<IAccesseurEspacesModesDeLogin> AAccesseur,
                                               TypeEnvironnementDeploiement AEnvironnement)
      : TInstanciateurParametresDelegation(AClasse, std::move(AAccesseur)),
        FEnvironnement(AEnvironnement) {}

  TObject* Instancier() override;
  IPtr<IParametresDelegationAuthentification> InstancierParametres(
      const TGUID& AIdParametres, StringView ANom, const TGUID& AIdSourceIdentifiant) override;

 private:
  // Handed to each object made by InstancierParametres; Instancier ignores it and uses production.
  TypeEnvironnementDeploiement FEnvironnement;
};
