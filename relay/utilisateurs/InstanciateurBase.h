#pragma once

#include <cstdint>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "relay/base/Fichier/GestionChiffrementAsymSecretChiffrementSymetrique.h"
#include "relay/base/NetBase.h"

// Where an instantiator's traces go.
class IAfficheurTrace : public IInterface {
 public:
  static constexpr TGUID IID{"{5E3B9C1A-8D47-4F26-B0A3-C61E27D94F58}"};
  using Parent = IInterface;

  virtual void Tracer(const String& ACategorie, const String& ATexte, int32_t ANiveau) = 0;
  virtual void TracerDetail(const String& ACategorie, const String& ATexte, int32_t ANiveau) = 0;
};

// Makes the two halves of a database of one kind and publishes at most one database on an
// endpoint, so that peers reach its tables.
class IInstanciateurBase : public IInterface {
 public:
  static constexpr TGUID IID{"{306B57BD-4EEB-472F-A0ED-86CC50A73444}"};
  using Parent = IInterface;

  // The database object uses the in-memory base: the caller frees it first.
  virtual void Instancier(uint32_t ANumeroBase, TPossede<TBaseXi>& ABaseXi,
                          TPossede<TNetBase>& ANetBase) = 0;
  virtual TNetBase* GetBasePubliee() = 0;
  virtual void PublierBase(TNetBase* ANetBase) = 0;
  virtual void AffecterBasePubliee(TNetBase* ANetBase) = 0;
  virtual void Publier() = 0;
  virtual void RetirerPublication(bool AOublier) = 0;
  virtual void Tracer(const String& ACategorie, const String& ATexte, int32_t ANiveau) = 0;
  virtual void TracerDetail(const String& ACategorie, const String& ATexte, int32_t ANiveau) = 0;
};

// The customisation shared by the kinds of database; a kind supplies Instancier, the publication
// endpoint and its file's extension. Thread: the application's.
class TCustomInstanciateurBase
    : public TImplemente<TObjetInterfacable, IPersonnalisationNetBase, IInstanciateurBase> {
 public:
  KZ_CLASSE(TCustomInstanciateurBase, TObjetInterfacable)

  TCustomInstanciateurBase(IPtr<IInformationApplication> AInformationApplication,
                           IPtr<IAfficheurTrace> AAfficheurTrace);

  // -- IInstanciateurBase
  TNetBase* GetBasePubliee() override { return FBasePubliee; }
  // The published base again changes nothing; another one while one is published raises
  // "Impossible de publier deux bases"; null forgets it.
  void AffecterBasePubliee(TNetBase* ANetBase) override;
  // Joins the published base's own endpoint and the publication endpoint; raises "Il faut
  // affecter la netbase publiée avant de la publier" without a base, "Interlocuteur non trouvé."
  // without a publication endpoint.
  void Publier() override;
  void PublierBase(TNetBase* ANetBase) override;
  void RetirerPublication(bool AOublier) override;
  void Tracer(const String& ACategorie, const String& ATexte, int32_t ANiveau) override;
  void TracerDetail(const String& ACategorie, const String& ATexte, int32_t ANiveau) override;

  // -- IPersonnalisationNetBase
  IPtr<IContexteSerialisation> CreerContexteSerialisation(TNetBase& ABase) override;
  void ModesOuvertureParDefaut(TNetBase& ABase,
                               std::vector<TypeModeOuvertureFichier>& AModes) override;
  IPtr<ISessionDeTravail> CreerSessionDeTravail(TGestionnaireInvocateursMultiples& AEvenements,
                                                TNetBase& ABase, IControleBase& AControle) override;
  void SurOuvertureBase(TNetBase& ABase) override;
  // Base 0 only: the publication side's endpoint for the base's roles, when another one, serves
  // the base's clients.
  void SurFinLectureReplique(TNetBase& ABase) override;
  void SurDetachementBase(TNetBase& ABase) override;
  void SurFermetureBase(TNetBase&) override {}
  const TListeNetFormatterClass* GetListeNetFormatterClass() override { return nullptr; }
  bool AccepteModifications(TNetBase&) override { return true; }
  void AvantPreparation(TNetBase&) override {}
  IPtr<IDebugNetBase> GetObservateurEcriture() override { return nullptr; }
  void SurVerrouillageMAJ(TNetBase& ABase) override;

 protected:
  // The endpoint on which databases are published; null when there is none.
  virtual IPtr<IInterlocuteur> InterlocuteurPublication() = 0;
  const IPtr<IInformationApplication>& InformationApplication() const {
    return FInformationApplication;
  }

 private:
  // The publication side's endpoint for the roles of ABase's own one; raises when none.
  IPtr<IInterlocuteur> InterlocuteurPublicationPourRoles(TNetBase& ABase);

  TNetBase* FBasePubliee = nullptr;
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IAfficheurTrace> FAfficheurTrace;
};

// What a server's instantiator is made with, in this order.
struct TypeExtensionsBaseAvecSession {
  IPtr<IDossierSpecial> FDossierSpecial;
  IPtr<IInformationApplication> InformationApplication;
  IPtr<IGestionSessionsUtilisateurs> FGestionSessions;
  IPtr<IAfficheurTrace> FAfficheurTrace;
  IPtr<INotifieurEventImpactantSession> FNotifieurEventImpactantSession;
  IPtr<IGestionChiffrementAsymSecretChiffrementSymetrique> FGestionChiffrementAsymSecretNetBase;
};

// An instantiator of a server's databases: their contexts offer the session registry.
class TInstanciateurBaseAvecSession : public TCustomInstanciateurBase {
 public:
  KZ_CLASSE(TInstanciateurBaseAvecSession, TCustomInstanciateurBase)

  explicit TInstanciateurBaseAvecSession(const TypeExtensionsBaseAvecSession& AExtensions);

  static TypeExtensionsBaseAvecSession CreerExtensions(
      IPtr<IInformationApplication> AInformationApplication, IPtr<IDossierSpecial> ADossierSpecial,
      IPtr<IAfficheurTrace> AAfficheurTrace, IPtr<IGestionSessionsUtilisateurs> AGestionSessions,
      IPtr<INotifieurEventImpactantSession> ANotifieur,
      IPtr<IGestionChiffrementAsymSecretChiffrementSymetrique> AGestionChiffrement);

  IPtr<IContexteSerialisation> CreerContexteSerialisation(TNetBase& ABase) override;

 protected:
  IPtr<IDossierSpecial> FDossierSpecial;
  IPtr<INotifieurEventImpactantSession> FNotifieurEventImpactantSession;
  IPtr<IGestionChiffrementAsymSecretChiffrementSymetrique> FGestionChiffrementAsymSecretNetBase;
  IPtr<IGestionSessionsUtilisateurs> FGestionSessions;
};
