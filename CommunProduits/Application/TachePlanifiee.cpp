/*
 * Runs a task's work when its due time has passed, then moves the schedule on. A check comes from
 * the task services through the delegate, or from the task's own timer through SurTimer, and both
 * end in ExecuterSiEcheance. The timer is only a wake-up call: the due test is made again on the
 * clock, so a wake-up that comes too early just arms the timer again.
 */
#include "CommunProduits/Application/TachePlanifiee.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "CommunProduits/Plateforme/ThreadPrincipal.h"

namespace {

constexpr TDateTime kUneSeconde = 1.0 / 86400;
constexpr double kMsParJour = 86400000.0;
// The platform's tolerance for comparing date-times near each other.
constexpr double kResolutionDouble = 1e-12;
// A task is due this long after its due time (0.0864 s).
constexpr TDateTime kMargeEcheance = 1e-6;

TDateTime MaintenantLocal() { return UTCMsEnDateTime(MaintenantUTCMs(), false); }

// A > B beyond the platform's tolerance.
bool NettementSuperieur(double A, double B) {
  // The tolerance scales with the smaller operand but has a floor of 1e-12; the floor is what
  // applies when comparing with kMargeEcheance.
  const double tolerance =
      std::max(std::min(std::fabs(A), std::fabs(B)) * kResolutionDouble, kResolutionDouble);
  return A - B > tolerance;
}

}  // namespace

bool TDelegueTachePlanifieeMin::ExecuterSiEcheance() {
  return FTache ? FTache->ExecuterSiEcheance() : false;
}

TTachePlanifiee::TTachePlanifiee(bool AViaServicesTaches, bool ALibererAZero,
                                 TypeDeclenchementServiceVesk ADeclenchement)
    : TImplemente(ALibererAZero),
      FDeclenchement(ADeclenchement),
      FViaServicesTaches(AViaServicesTaches) {
  assert(EstThreadPrincipal());
  if (FViaServicesTaches) {
    FDelegue = CreerReference<TDelegueTachePlanifieeMin>(this);
    TSingletonTachesPlanifiees::Ajouter(FDelegue, FDeclenchement);
  } else {
    FTimer = std::make_unique<TTimerBoucle>([this] { SurTimer(); });
  }
}

TTachePlanifiee::~TTachePlanifiee() {
  if (FDelegue) {
    // Unregistered first, then cleared, so that a delegate still referenced elsewhere doesn't
    // reach the destroyed task.
    TSingletonTachesPlanifiees::Enlever(FDelegue.get(), FDeclenchement);
    FDelegue->Oublier();
  }
}

bool TTachePlanifiee::ExecuterSiEcheance() {
  assert(EstThreadPrincipal());
  if (!FActif) return false;
  const TDateTime maintenant = MaintenantLocal();
  FProchaineExecution = std::max(FProchaineExecution, FDebut);
  if (!NettementSuperieur(maintenant - FProchaineExecution, kMargeEcheance)) return false;
  try {
    Executer();
  } catch (const std::exception& e) {
    SurErreur(e);
  }
  // Reached after a failed run too. Example with a period of 0.5, due at 10.0 and now 11.2:
  // trunc(1.2 / 0.5 + 1) = 3 periods, so the next due time is 11.5.
  if (FPeriode == 0)
    SetActif(false);
  else
    FProchaineExecution += std::trunc((maintenant - FProchaineExecution) / FPeriode + 1) * FPeriode;
  return true;
}

// Doesn't arm the timer: for a timer-driven task, set the start before SetActif(true).
void TTachePlanifiee::SetDebut(TDateTime ADebut) {
  FDebut = ADebut;
  FProchaineExecution = ADebut;
}

void TTachePlanifiee::SetActif(bool AActif) {
  FActif = AActif;
  if (AActif)
    ArmerTimer();
  else if (FTimer)
    FTimer->SetActif(false);
}

void TTachePlanifiee::SetExecuterMaintenant(bool AExecuterMaintenant) {
  FExecuterMaintenant = AExecuterMaintenant;
  if (!AExecuterMaintenant) return;
  SetActif(true);
  SetExecutionUnique(true);
  SetDebut(MaintenantLocal());
  // Armed once more now that the start is known: a task that had no start date yet would not run.
  ArmerTimer();
}

// False only clears the flag; the period lost to an earlier True isn't restored.
void TTachePlanifiee::SetExecutionUnique(bool AExecutionUnique) {
  FExecutionUnique = AExecutionUnique;
  if (!AExecutionUnique) return;
  FPeriode = 0;
  SetActif(true);
}

void TTachePlanifiee::ArmerTimer() {
  if (FViaServicesTaches || !FActif || !(FDebut > 0)) return;
  const TDateTime maintenant = MaintenantLocal();
  // A single-run task keeps this delay whatever its start, so its timer checks about every second
  // until the start is reached.
  TDateTime delai = kUneSeconde;
  if (FPeriode != 0 && FProchaineExecution != 0) {
    TDateTime echeance = FDebut;
    if (maintenant > echeance)
      echeance += std::trunc((maintenant - echeance) / FPeriode + 1) * FPeriode;
    delai = echeance - maintenant;
    if (delai == 0) delai = kUneSeconde;
  }
  // For an hourly task started at 8:00, at 10:30 the due time is 11:00: 1800000 ms, whose 5 %
  // (90000) is capped at 60000, so it fires at 11:01. One second gives 1050 ms.
  const int64_t ms = std::llround(delai * kMsParJour);
  // Fire a little after the due time (5 %, at most a minute), so that the check finds it due.
  const int64_t marge = std::min<int64_t>(60000, ms / 100 * 5);
  FTimer->SetActif(false);
  FTimer->SetIntervalle(ms + marge);
  FTimer->SetActif(true);
}

void TTachePlanifiee::SurTimer() {
  ExecuterSiEcheance();
  // Does nothing once a single run has deactivated the task.
  ArmerTimer();
}
