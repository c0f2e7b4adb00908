/*
 * Checks when a scheduled task runs, on a clock that the tests move by hand. A task is driven
 * either by the idle services or by a loop timer, and both ways are covered. Each test sets a
 * start and usually a period, activates the task, advances the clock and triggers a round itself.
 * Runs and caught errors go into one journal, which is compared whole, so an extra run fails a
 * test as surely as a missing one.
 */
#include "CommunProduits/Application/TachePlanifiee.h"

#include <functional>
#include <string>
#include <vector>

#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/FuseauHoraire.h"

namespace {

using Journal = std::vector<std::string>;

// TDateTime counts in days, so an hour is 1/24 and a second 1/86400.
constexpr TDateTime kHeure = 1.0 / 24;
constexpr TDateTime kSeconde = 1.0 / 86400;

// Logs its name before it runs its action, so a run that throws still leaves its entry, followed
// by the one from SurErreur. The journal is held by reference and must outlive the task.
class TTacheTest : public TTachePlanifiee {
 public:
  KZ_CLASSE(TTacheTest, TTachePlanifiee)
  TTacheTest(bool AViaServicesTaches, Journal& AJournal, std::string ANom,
             std::function<void()> AAction)
      : TTachePlanifiee(AViaServicesTaches, true, dsiIdle),
        FJournal(AJournal),
        FNom(std::move(ANom)),
        FAction(std::move(AAction)) {}

  void Executer() override {
    FJournal.push_back(FNom);
    if (FAction) FAction();
  }

 protected:
  void SurErreur(const std::exception& AException) override {
    FJournal.push_back(FNom + " SurErreur " + AException.what());
  }

 private:
  Journal& FJournal;
  std::string FNom;
  std::function<void()> FAction;
};

class TachePlanifiee : public TEnvironnementApplication {
 protected:
  // Runs before the base fixture is destroyed and clears what tasks and services hold outside it,
  // so that the next test does not start with leftovers.
  ~TachePlanifiee() override {
    TSingletonTachesPlanifiees::Finaliser();
    TServicesApplication::Reinitialiser();
  }

  IPtr<TTacheTest> Tache(bool AViaServicesTaches, std::string ANom = "t",
                         std::function<void()> AAction = nullptr) {
    return CreerReference<TTacheTest>(AViaServicesTaches, FJournal, std::move(ANom),
                                      std::move(AAction));
  }
  static TDateTime Maintenant() { return UTCMsEnDateTime(MaintenantUTCMs(), false); }
  // The interval the running timer was armed for.
  static int64_t IntervalleArme() {
    // Fails the test if no timer is armed. Otherwise the result is the time left, in milliseconds,
    // on the simulated clock.
    int64_t echeance = 0;
    EXPECT_TRUE(TTimerBoucle::ProchaineEcheance(echeance));
    return echeance - MaintenantTick();
  }
  // Moving the clock fires nothing by itself; the due timers are triggered explicitly afterwards.
  void AvancerEtDeclencher(int64_t AMs) {
    FHorloge.Avancer(AMs);
    TTimerBoucle::DeclencherEchus();
  }

  TFuseauHoraireTest FFuseau{kFuseauParis};
  Journal FJournal;
};

// Missed periods are not caught up. A task started 2.5 periods ago runs once, and its next run is
// at the start plus 3 periods, half a period from now. A start still 0.5 period ahead gives no run
// and stays the next date. An exception reaches SurErreur, yet the schedule moves on and the task
// stays active.
TEST_F(TachePlanifiee, ServiceDrivenTaskRunsOnceWhenDueThenMovesToTheNextBoundary) {
  struct Cas {
    double DebutEnPeriodes;  // relative to now
    TDateTime Periode;
    bool LeverDansExecuter;
    Journal Attendu;
    double ProchaineEnPeriodes;  // after the start
    bool ActifApres;
  } const kCas[] = {
      {-2.5, kHeure, false, {"t"}, 3, true},
      {-2.5, kHeure, true, {"t", "t SurErreur échec"}, 3, true},
      {-0.5, 1.0, false, {"t"}, 1, true},
      {0.5, kHeure, false, {}, 0, true},
  };
  for (const Cas& c : kCas) {
    FJournal.clear();
    const IPtr<TTacheTest> tache = Tache(
        true, "t",
        c.LeverDansExecuter ? std::function<void()>([] { throw Exception(u"échec"); }) : nullptr);
    const TDateTime debut = Maintenant() + c.DebutEnPeriodes * c.Periode;
    tache->SetDebut(debut);
    tache->SetPeriode(c.Periode);
    tache->SetActif(true);
    // Two rounds at the same instant: the second must find the task no longer due.
    TServicesApplication::Invoquer(dsiIdle);
    TServicesApplication::Invoquer(dsiIdle);
    EXPECT_EQ(FJournal, c.Attendu) << c.DebutEnPeriodes;
    // The tolerance of 1e-9 day is about 0.09 ms and absorbs floating-point rounding.
    EXPECT_NEAR(tache->GetProchaineExecution(), debut + c.ProchaineEnPeriodes * c.Periode, 1e-9)
        << c.DebutEnPeriodes;
    EXPECT_EQ(tache->GetActif(), c.ActifApres);
  }
}

TEST_F(TachePlanifiee, SingleRunTaskRunsOnceThenIsInactive) {
  const IPtr<TTacheTest> tache = Tache(true);
  tache->SetDebut(Maintenant() - kSeconde);
  tache->SetExecutionUnique(true);
  // SetActif was not called: asking for a single run is enough to activate the task.
  EXPECT_TRUE(tache->GetActif());
  TServicesApplication::Invoquer(dsiIdle);
  FHorloge.Avancer(3600000);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FJournal, Journal{"t"});
  EXPECT_FALSE(tache->GetActif());
}

TEST_F(TachePlanifiee, InactiveOrBarelyDueTaskDoesNotRun) {
  const IPtr<TTacheTest> tache = Tache(true);
  // 0.9e-6 day is about 78 ms, under the threshold of 1e-6 day, about 86 ms. The 10 ms added below
  // bring it to about 88 ms, and the task becomes due.
  tache->SetDebut(Maintenant() - 0.9e-6);
  tache->SetPeriode(kHeure);
  EXPECT_FALSE(tache->ExecuterSiEcheance()) << "inactive";
  tache->SetActif(true);
  EXPECT_FALSE(tache->ExecuterSiEcheance()) << "due by less than 1e-6 day";
  FHorloge.Avancer(10);
  EXPECT_TRUE(tache->ExecuterSiEcheance());
}

// The margin is 5 % of the delay, capped at 60000 ms. One hour would give 180000 and is cut to
// 60000, while 10 s gives 500. A start 2.5 hours ago with an hourly period leaves half an hour to
// the next boundary. An overdue task without a period is armed for one second plus 50 ms.
TEST_F(TachePlanifiee, TimerIsArmedForTheNextBoundaryPlusFivePercentAtMostAMinute) {
  struct Cas {
    TDateTime DebutDansLe;  // relative to now
    TDateTime Periode;
    int64_t Intervalle;
  } const kCas[] = {
      {kHeure, 1.0, 3600000 + 60000},
      {10 * kSeconde, 1.0, 10000 + 500},
      {-2.5 * kHeure, kHeure, 1800000 + 60000},
      {-kSeconde, 0, 1000 + 50},
  };
  for (const Cas& c : kCas) {
    const IPtr<TTacheTest> tache = Tache(false);
    tache->SetDebut(Maintenant() + c.DebutDansLe);
    tache->SetPeriode(c.Periode);
    tache->SetActif(true);
    // Relies on the previous turn's task being gone: its timer, left armed at 10500 ms, would hide
    // the next one at 1860000 ms.
    EXPECT_EQ(IntervalleArme(), c.Intervalle) << c.DebutDansLe;
  }
}

// Without a start there is no date to count periods from, so activating the task arms nothing.
TEST_F(TachePlanifiee, TimerDrivenTaskWithoutStartDateIsNotArmed) {
  const IPtr<TTacheTest> tache = Tache(false);
  tache->SetPeriode(kHeure);
  tache->SetActif(true);
  int64_t echeance;
  EXPECT_FALSE(TTimerBoucle::ProchaineEcheance(echeance));
}

TEST_F(TachePlanifiee, ExecuterMaintenantRunsOnceAboutASecondLaterThenStops) {
  // The 0 stands for a task whose start is not set. The other case has a start and a daily period,
  // which the immediate run must override: the period ends at 0 and the task as single-run.
  for (const TDateTime debut : {TDateTime(Maintenant() + kHeure), TDateTime(0)}) {
    FJournal.clear();
    const IPtr<TTacheTest> tache = Tache(false);
    if (debut != 0) {
      tache->SetDebut(debut);
      tache->SetPeriode(1.0);
    }
    tache->SetExecuterMaintenant(true);
    // One second plus the 5 % margin; the steps of 1049 and 1 ms below check both sides of that
    // limit.
    EXPECT_EQ(IntervalleArme(), 1050) << debut;
    AvancerEtDeclencher(1049);
    EXPECT_TRUE(FJournal.empty()) << debut;
    AvancerEtDeclencher(1);
    EXPECT_EQ(FJournal, Journal{"t"}) << debut;
    EXPECT_FALSE(tache->GetActif());
    EXPECT_EQ(tache->GetPeriode(), 0);
    EXPECT_TRUE(tache->GetExecutionUnique());
    int64_t echeance;
    EXPECT_FALSE(TTimerBoucle::ProchaineEcheance(echeance));
  }
}

TEST_F(TachePlanifiee, PeriodicTimerTaskRunsAtEachBoundary) {
  const IPtr<TTacheTest> tache = Tache(false);
  tache->SetDebut(Maintenant() + 10 * kSeconde);
  tache->SetPeriode(10 * kSeconde);
  tache->SetActif(true);
  AvancerEtDeclencher(10500);
  EXPECT_EQ(FJournal, Journal{"t"});
  // The timer fired at 10.5 s but the next boundary stays at 20 s, so the margin does not
  // accumulate: 9500 ms remain, plus 5 %. That deadline, 20475 ms, is passed when the clock
  // reaches 20500.
  EXPECT_EQ(IntervalleArme(), 9500 + 475);
  AvancerEtDeclencher(10000);
  EXPECT_EQ(FJournal, (Journal{"t", "t"}));
}

// The first task's work releases the second, due in the same round: it must not be called.
TEST_F(TachePlanifiee, TaskFreedByAnotherDuringTheSameRoundIsNotCalled) {
  for (const bool viaServices : {true, false}) {
    FJournal.clear();
    IPtr<TTacheTest> seconde;
    // The lambda captures seconde by reference while it is still empty. It is filled on the next
    // line, before any round can run the action.
    const IPtr<TTacheTest> premiere = Tache(viaServices, "premiere", [&] { seconde.Vider(); });
    seconde = Tache(viaServices, "seconde");
    for (TTacheTest* tache : {premiere.get(), seconde.get()}) {
      tache->SetDebut(Maintenant() + kSeconde);
      tache->SetPeriode(kHeure);
      tache->SetActif(true);
    }
    // Both tasks were due after one second, so a minute later they fall in the same round, the
    // first one activated being served first.
    FHorloge.Avancer(60000);
    if (viaServices)
      TServicesApplication::Invoquer(dsiIdle);
    else
      TTimerBoucle::DeclencherEchus();
    EXPECT_EQ(FJournal, Journal{"premiere"}) << viaServices;
  }
}

}  // namespace
