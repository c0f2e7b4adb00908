#pragma once

#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"

// Services whose state derives from the user database attach to each new pair of the replica and
// let go of it when it goes. Thread: the one that builds and frees the pairs.

// Follows one pair's database: its end of reads, and its destruction, after which it knows
// neither the table set nor the database. Owned by the table set's objects.
class TCustomAbonneEvenementsBaseUtilisateurs : public TObject {
 public:
  KZ_CLASSE(TCustomAbonneEvenementsBaseUtilisateurs, TObject)

  TCustomAbonneEvenementsBaseUtilisateurs(TBaseXiUTI& ABaseXi, TNetBaseUTI& ANetBase)
      : FBaseXi(&ABaseXi), FNetBase(&ANetBase) {}
  ~TCustomAbonneEvenementsBaseUtilisateurs() override;
  TCustomAbonneEvenementsBaseUtilisateurs(const TCustomAbonneEvenementsBaseUtilisateurs&) = delete;
  TCustomAbonneEvenementsBaseUtilisateurs& operator=(
      const TCustomAbonneEvenementsBaseUtilisateurs&) = delete;

  // Subscribes to the database's events, then Activer(true): once constructed, since Activer is
  // the subclass's.
  void Demarrer();
  // Unsubscribes and Activer(false), then forgets the pair; once only. Its owner calls it before
  // freeing it while the database lives, since a destructor cannot reach the subclass's Activer:
  // the destructor only unsubscribes.
  void Arreter();
  TBaseXiUTI* GetBaseXi() const { return FBaseXi; }
  TNetBaseUTI* GetNetBase() const { return FNetBase; }

 protected:
  // The subclass starts or stops its work.
  virtual void Activer(bool AActif) = 0;
  virtual void SurFinLectureBase(TNetBase&, TypeEvenementNetBase) {}

 private:
  void SurEvenement(TNetBase& ANetBase, TypeEvenementNetBase AEvenement);
  void Desabonner();

  TBaseXiUTI* FBaseXi;
  TNetBaseUTI* FNetBase;
};

class IInstanciateurAbonneEvenementsBaseUtilisateurs : public IInterface {
 public:
  static constexpr TGUID IID{"{90CFD6ED-7B52-4EE0-8A35-F9B185AD2A6B}"};
  using Parent = IInterface;

  virtual void InstancierAbonne(TBaseXiUTI& ABaseXiUTI, TNetBaseUTI& ANetBaseUTI) = 0;
  virtual void LibererAbonne(TBaseXiUTI& ABaseXiUTI, TNetBaseUTI& ANetBaseUTI) = 0;

 protected:
  ~IInstanciateurAbonneEvenementsBaseUtilisateurs() = default;
};

// Registers the subscriber it makes in the pair's table set under the subscriber's class.
class TCustomInstanciateurAbonneEvenementsBaseUtilisateurs
    : public TImplemente<TObjetInterfacable, IInstanciateurAbonneEvenementsBaseUtilisateurs> {
 public:
  KZ_CLASSE(TCustomInstanciateurAbonneEvenementsBaseUtilisateurs, TObjetInterfacable)
  TCustomInstanciateurAbonneEvenementsBaseUtilisateurs() : TImplemente(true) {}

  void InstancierAbonne(TBaseXiUTI& ABaseXiUTI, TNetBaseUTI& ANetBaseUTI) override;
  void LibererAbonne(TBaseXiUTI& ABaseXiUTI, TNetBaseUTI& ANetBaseUTI) override;

 protected:
  virtual TCustomAbonneEvenementsBaseUtilisateurs* CreerAbonne(TBaseXiUTI& ABaseXiUTI,
                                                               TNetBaseUTI& ANetBaseUTI) = 0;

 private:
  const TClasse* FClasseAbonne = nullptr;
};

// Makes a subscriber for every pair the manager builds, the current one at once.
class TGestionEvenementsBaseUtilisateurs {
 public:
  TGestionEvenementsBaseUtilisateurs(
      IPtr<IGestionNetBaseUtilisateurs> AGestionNetBaseUtilisateurs,
      IPtr<IInstanciateurAbonneEvenementsBaseUtilisateurs> AInstanciateurAbonne);
  ~TGestionEvenementsBaseUtilisateurs();
  TGestionEvenementsBaseUtilisateurs(const TGestionEvenementsBaseUtilisateurs&) = delete;
  TGestionEvenementsBaseUtilisateurs& operator=(const TGestionEvenementsBaseUtilisateurs&) = delete;

 private:
  void SurCreation(const TypeCreationBaseUtilisateurs& APaire);

  IPtr<IInstanciateurAbonneEvenementsBaseUtilisateurs> FInstanciateurAbonne;
  IPtr<IGestionNetBaseUtilisateurs> FGestionNetBaseUtilisateurs;
};

// Resets the session caches at every new pair; without a session registry, nothing.
class TAbonneGestionCachesSessionsBaseUTI {
 public:
  explicit TAbonneGestionCachesSessionsBaseUTI(
      IPtr<IGestionNetBaseUtilisateurs> AGestionNetBaseUtilisateurs)
      : FGestionNetBaseUtilisateurs(std::move(AGestionNetBaseUtilisateurs)) {}
  ~TAbonneGestionCachesSessionsBaseUTI() { GererAbonnement(false); }
  TAbonneGestionCachesSessionsBaseUTI(const TAbonneGestionCachesSessionsBaseUTI&) = delete;
  TAbonneGestionCachesSessionsBaseUTI& operator=(const TAbonneGestionCachesSessionsBaseUTI&) =
      delete;

  void SetGestionCachesSessionsUtilisateurs(IPtr<IGestionSessionsUtilisateurs> AGestion) {
    FGestionCachesSessionsUtilisateurs = std::move(AGestion);
  }
  void GererAbonnement(bool AAbonner);

 private:
  void SurCreation(const TypeCreationBaseUtilisateurs& APaire);

  IPtr<IGestionSessionsUtilisateurs> FGestionCachesSessionsUtilisateurs;
  IPtr<IGestionNetBaseUtilisateurs> FGestionNetBaseUtilisateurs;
};
