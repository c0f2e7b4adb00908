#pragma once

#include <exception>
#include <memory>

#include "CommunProduits/Execution/ServiceTachesPlanifiees.h"
#include "CommunProduits/Execution/ServiceVesk.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"

// Work run at a start date, then every period or once. Dates and periods are date-times in days
// of the local clock (so a change of daylight-saving time moves the schedule by an hour).

class ITachePlanifiee : public ITachePlanifieeMin {
 public:
  static constexpr TGUID IID{"{F1DF3CB4-DF40-464E-8101-F9A0A39EEBBA}"};
  using Parent = ITachePlanifieeMin;

  virtual TDateTime GetDebut() = 0;
  // Also makes it the next due time.
  virtual void SetDebut(TDateTime ADebut) = 0;
  virtual bool GetActif() = 0;
  virtual void SetActif(bool AActif) = 0;
  virtual bool GetExecuterMaintenant() = 0;
  // True: run once, now (about a second later for a timer-driven task).
  virtual void SetExecuterMaintenant(bool AExecuterMaintenant) = 0;
  virtual bool GetExecutionUnique() = 0;
  // True: period 0 (run once) and active.
  virtual void SetExecutionUnique(bool AExecutionUnique) = 0;
  virtual TDateTime GetPeriode() = 0;
  // 0: run once.
  virtual void SetPeriode(TDateTime APeriode) = 0;
  // The work.
  virtual void Executer() = 0;
};

class TTachePlanifiee;

// What the task services hold for a task: a counted delegate, so that the registration does not
// prolong the task's life. Its pointer to the task is weak, cleared by the task's destructor;
// a cleared delegate does nothing.
class TDelegueTachePlanifieeMin : public TImplemente<TObjetInterfacable, ITachePlanifieeMin> {
 public:
  KZ_CLASSE(TDelegueTachePlanifieeMin, TObjetInterfacable)
  explicit TDelegueTachePlanifieeMin(TTachePlanifiee* ATache) : TImplemente(true), FTache(ATache) {}

  bool ExecuterSiEcheance() override;
  void Oublier() { FTache = nullptr; }

 private:
  TTachePlanifiee* FTache;
};

// Driven either by the task services of a trigger (checked at each run of that trigger's
// application services) or by a loop timer of its own, armed a little after each due time.
// Errors of the work go to SurErreur and the schedule goes on. Main thread only.
class TTachePlanifiee : public TImplemente<TObjetInterfacable, ITachePlanifiee> {
 public:
  KZ_CLASSE(TTachePlanifiee, TObjetInterfacable)
  // Raises as TServicesApplication::Ajouter when a service-driven task is the first one
  // registered after its trigger was stopped.
  TTachePlanifiee(bool AViaServicesTaches, bool ALibererAZero,
                  TypeDeclenchementServiceVesk ADeclenchement);

  // When active and due (more than 1e-6 day after the next due time): runs the work, then
  // deactivates a single-run task, or moves the next due time to the first boundary of the
  // schedule after now (missed runs are not caught up). True when the work ran.
  bool ExecuterSiEcheance() override;
  TDateTime GetDebut() override { return FDebut; }
  void SetDebut(TDateTime ADebut) override;
  bool GetActif() override { return FActif; }
  void SetActif(bool AActif) override;
  bool GetExecuterMaintenant() override { return FExecuterMaintenant; }
  void SetExecuterMaintenant(bool AExecuterMaintenant) override;
  bool GetExecutionUnique() override { return FExecutionUnique; }
  void SetExecutionUnique(bool AExecutionUnique) override;
  TDateTime GetPeriode() override { return FPeriode; }
  void SetPeriode(TDateTime APeriode) override { FPeriode = APeriode; }

  TDateTime GetProchaineExecution() const { return FProchaineExecution; }

 protected:
  ~TTachePlanifiee() override;

  // The work raised an Exception or a std::exception.
  virtual void SurErreur(const std::exception& AException) { (void)AException; }

 private:
  void ArmerTimer();
  void SurTimer();

  TypeDeclenchementServiceVesk FDeclenchement;
  IPtr<TDelegueTachePlanifieeMin> FDelegue;  // service-driven only
  TDateTime FDebut = 0;
  TDateTime FProchaineExecution = 0;
  bool FActif = false;
  bool FExecuterMaintenant = false;
  bool FExecutionUnique = false;
  TDateTime FPeriode = 0;
  std::unique_ptr<TTimerBoucle> FTimer;  // timer-driven only
  bool FViaServicesTaches;
};
