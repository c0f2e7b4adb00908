#pragma once

#include <array>
#include <memory>
#include <vector>

#include "CommunProduits/Execution/ServiceVesk.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"

// Tasks checked each time the application services of a trigger run, rather than on a timer of
// their own. Main thread only, as every application service.

class ITachePlanifieeMin : public IInterface {
 public:
  static constexpr TGUID IID{"{A2E56D21-0192-4793-B357-58230ADDFFC4}"};
  using Parent = IInterface;

  // Runs the task when it is due.
  virtual bool ExecuterSiEcheance() = 0;
};

class IServiceTachesPlanifiees : public IServiceVesk {
 public:
  static constexpr TGUID IID{"{B3FFF876-E5D9-4C67-AA59-A0776049C605}"};
  using Parent = IServiceVesk;

  // Appends the task, even when it is already there.
  virtual void AjouterTache(const IPtr<ITachePlanifieeMin>& ATache) = 0;
  // Removes its first occurrence, if any.
  virtual void EnleverTache(ITachePlanifieeMin* ATache) = 0;
};

// Checks its tasks at every run, over a snapshot, in registration order; a task's Exception or
// std::exception is dropped and the next task checked. Never keeps the loop awake.
class TServiceTachesPlanifiees
    : public TImplemente<TServiceVeskNonReentrant, IServiceTachesPlanifiees> {
 public:
  KZ_CLASSE(TServiceTachesPlanifiees, TServiceVeskNonReentrant)
  TServiceTachesPlanifiees() : TImplemente(true) {}

  // One state behind both IServiceVesk views.
  bool GetActif() override { return TServiceVeskNonReentrant::GetActif(); }
  void SetActif(bool AActif) override { TServiceVeskNonReentrant::SetActif(AActif); }
  bool EntrerNonReentrant() override { return TServiceVeskNonReentrant::EntrerNonReentrant(); }
  void SortirNonReentrant() override { TServiceVeskNonReentrant::SortirNonReentrant(); }

  bool Executer() override;
  void AjouterTache(const IPtr<ITachePlanifieeMin>& ATache) override;
  void EnleverTache(ITachePlanifieeMin* ATache) override;

 private:
  std::vector<IPtr<ITachePlanifieeMin>> FTaches;
};

// One task service per trigger, registered with the application services for its lifetime.
class TServicesTachesPlanifiees {
 public:
  // Raises as TServicesApplication::Ajouter when a trigger was stopped (nothing stays registered).
  TServicesTachesPlanifiees();
  ~TServicesTachesPlanifiees();
  TServicesTachesPlanifiees(const TServicesTachesPlanifiees&) = delete;
  TServicesTachesPlanifiees& operator=(const TServicesTachesPlanifiees&) = delete;

  void Ajouter(const IPtr<ITachePlanifieeMin>& ATache, TypeDeclenchementServiceVesk ADeclenchement);
  void Enlever(ITachePlanifieeMin* ATache, TypeDeclenchementServiceVesk ADeclenchement);

 private:
  void EnleverServices();

  std::array<IPtr<IServiceTachesPlanifiees>, 2> FServices;  // by trigger
};

// The process's task services, created at the first registration, freed at early finalisation.
class TSingletonTachesPlanifiees : public TClasseFinalisable {
 public:
  static void Ajouter(const IPtr<ITachePlanifieeMin>& ATache,
                      TypeDeclenchementServiceVesk ADeclenchement);
  // Creates nothing when no task was ever registered.
  static void Enlever(ITachePlanifieeMin* ATache, TypeDeclenchementServiceVesk ADeclenchement);
  static void Finaliser();

 private:
  static std::unique_ptr<TServicesTachesPlanifiees> FInstance;
};
