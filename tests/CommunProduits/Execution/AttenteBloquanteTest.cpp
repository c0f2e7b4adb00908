/*
 * Tests the blocking wait, alone and then in its console application form, against a manual clock
 * that records the sleeps asked of it. Scripted conditions decide when a wait ends, from the
 * recorded sleeps or the tick, so the assertions compare whole sequences of sleeps. In these
 * sequences 0 is a sleep without limit, which needs a wake-up to end it; without one the clock
 * raises ESommeilSansFin. The console tests also log the flags passed to the condition, which
 * shows how checks, services, timers and sleeps follow one another.
 */
#include "CommunProduits/Execution/AttenteBloquante.h"

#include <sys/resource.h>

#include <functional>

#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Execution/ConditionAttenteDelai.h"
#include "CommunProduits/Execution/ReveilThreadPrincipal.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "tests/Support/ServicesScriptes.h"
#include "tests/Support/Support.h"

namespace {

using Sommeils = std::vector<int64_t>;
using Journal = std::vector<std::string>;

class TConditionScriptee : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
 public:
  KZ_CLASSE(TConditionScriptee, TObjetInterfacable)
  explicit TConditionScriptee(std::function<bool(bool, bool)> AScript)
      : TImplemente(true), FScript(std::move(AScript)) {}
  bool EstAtteinte(bool AArretDemande, bool AApresTraitements) override {
    return FScript(AArretDemande, AApresTraitements);
  }

 private:
  std::function<bool(bool, bool)> FScript;
};

IPtr<IConditionFinDAttente> Condition(std::function<bool(bool, bool)> AScript) {
  return CreerReference<IConditionFinDAttente, TConditionScriptee>(std::move(AScript));
}

// Counts the processing steps of the base wait.
class TAttenteComptee : public TAttenteBloquante {
 public:
  KZ_CLASSE(TAttenteComptee, TAttenteBloquante)
  int Etapes = 0;

 protected:
  void EtapeAttente(bool& AAttendre, bool& ATraitementsEffectues) override {
    ++Etapes;
    TAttenteBloquante::EtapeAttente(AAttendre, ATraitementsEffectues);
  }
};

class AttenteBloquante : public TEnvironnementServices {
 protected:
  // Holds once the test clock was asked ANombre sleeps.
  IPtr<IConditionFinDAttente> ApresSommeils(size_t ANombre) {
    // The count covers the whole test, not one wait: asked for 3 when one sleep is already
    // recorded, a wait ends after two more.
    return Condition([this, ANombre](bool, bool) { return FHorloge.Sommeils().size() >= ANombre; });
  }

  IPtr<TAttenteComptee> FAttente = CreerReference<TAttenteComptee>();
  // Same object as FAttente, seen through the interface; Etapes is read through the other. Being
  // initialised from FAttente, it must stay declared after it.
  const IPtr<IAttente> FIAttente{FAttente};
};

// A period of 0 sleeps the delay in one go, and 1000 with a period of 200 takes five sleeps. A
// period longer than the delay is not shortened: 5000 is slept for a delay of 1000.
TEST_F(AttenteBloquante, AttendreDelaiSleepsUntilTheTickHasPassedTheDeadline) {
  struct Cas {
    int64_t Delai;
    int64_t Periode;
    Sommeils Attendus;
  } const kCas[] = {
      {0, 500, {}},         {1, 0, {1}}, {1000, 0, {1000}}, {1000, 200, {200, 200, 200, 200, 200}},
      {1000, 5000, {5000}},
  };
  for (const Cas& c : kCas) {
    THorlogeManuelle horloge(kTickDepart, kUTCDepart);
    TSubstitutionHorloge substitution(horloge);
    AttendreDelai(FIAttente, c.Delai, c.Periode);
    EXPECT_EQ(horloge.Sommeils(), c.Attendus) << c.Delai << "/" << c.Periode;
    if (c.Delai > 0) {
      EXPECT_GT(horloge.Tick(), kTickDepart + c.Delai);
    }
  }
  // FAttente serves all five cases, so its steps add up: none for the zero delay, then one per
  // sleep, 8 in total.
  EXPECT_EQ(FAttente->Etapes, 1 + 1 + 5 + 1);
}

TEST_F(AttenteBloquante, ConditionAlreadyHoldingReturnsBeforeAnyStep) {
  FIAttente->Attendre(Condition([](bool, bool) { return true; }), 0);
  EXPECT_EQ(FAttente->Etapes, 0);
  EXPECT_TRUE(FHorloge.Sommeils().empty());
}

TEST_F(AttenteBloquante, DelayConditionIsStrictAndLatchesOnceStopWasAsked) {
  const auto condition = CreerReference<IConditionFinDAttente, TConditionAttenteDelai>(100);
  FHorloge.Avancer(100);
  EXPECT_FALSE(condition->EstAtteinte(false, true));
  EXPECT_TRUE(condition->EstAtteinte(true, false));
  // Created after the clock moved, so no time has elapsed for it: its second check, made without a
  // stop request, holds because the first one was remembered.
  const auto arretee = CreerReference<IConditionFinDAttente, TConditionAttenteDelai>(100);
  EXPECT_TRUE(arretee->EstAtteinte(true, false));
  EXPECT_TRUE(arretee->EstAtteinte(false, false));
  FHorloge.Avancer(1);
  EXPECT_TRUE(condition->EstAtteinte(false, false));
}

TEST_F(AttenteBloquante, LongInactivityWakeUpCapsTheSleepWhileRequested) {
  struct Cas {
    int64_t Limite;
    int64_t Attendu;
  } const kCas[] = {{0, 60000}, {500, 500}, {90000, 60000}};
  // Asked once, this stays in force for the three waits below: an unlimited sleep becomes 60000,
  // 500 is already shorter and is kept, and 90000 is cut to 60000.
  FIAttente->ActiverReveilSurInactiviteLongue();
  for (const Cas& c : kCas) {
    THorlogeManuelle horloge(kTickDepart, kUTCDepart);
    TSubstitutionHorloge substitution(horloge);
    FIAttente->Attendre(Condition([&](bool, bool) { return !horloge.Sommeils().empty(); }),
                        c.Limite);
    EXPECT_EQ(horloge.Sommeils(), Sommeils{c.Attendu}) << c.Limite;
  }
  FIAttente->DesactiverReveilSurInactiviteLongue();
  // Unlimited again: only a wake-up can end the sleep.
  FIAttente->Reveiller(nullptr);
  FIAttente->Attendre(ApresSommeils(1), 0);
  EXPECT_EQ(FHorloge.Sommeils(), Sommeils{0});
}

// The sleeps in order: 1000 by the outer wait; two of 300 by the first nested wait; 1000 outer;
// 1000 by the second nested one, whose 5000 is held down to the outer limit; 1000 outer; 100 by
// the third, which raises; a last 1000 outer, which brings the count to 8 and ends the wait.
TEST_F(AttenteBloquante, NestedWaitsMayOnlyShortenTheSleepAndRestoreTheOuterLimit) {
  enum { Court, Long, Leve } etape = Court;
  bool enCours = false;
  FIAttente->Attendre(Condition([&](bool, bool) {
                        // Overwritten at each outer check, so the value tested at the end was read
                        // after the three nested waits: leaving one, even by an exception, must
                        // not mark the outer wait as finished.
                        enCours = FIAttente->GetAttenteEnCours();
                        const size_t n = FHorloge.Sommeils().size();
                        if (etape == Court && n == 1) {
                          FIAttente->Attendre(ApresSommeils(3), 300);
                          etape = Long;
                        } else if (etape == Long && n == 4) {
                          FIAttente->Attendre(ApresSommeils(5), 5000);
                          etape = Leve;
                        } else if (etape == Leve && n == 6) {
                          EXPECT_THROW(FIAttente->Attendre(Condition([&](bool, bool) -> bool {
                                                             if (FHorloge.Sommeils().size() == 7)
                                                               throw Exception(u"échec");
                                                             return false;
                                                           }),
                                                           100),
                                       Exception);
                        }
                        // Counted again rather than taken from n, which a nested wait has made out
                        // of date.
                        return FHorloge.Sommeils().size() == 8;
                      }),
                      1000);
  EXPECT_TRUE(enCours);
  EXPECT_FALSE(FIAttente->GetAttenteEnCours());
  EXPECT_EQ(FHorloge.Sommeils(), (Sommeils{1000, 300, 300, 1000, 1000, 1000, 100, 1000}));
}

TEST_F(AttenteBloquante, ReveillerBeforeTheSleepIsNotLost) {
  FIAttente->Reveiller(nullptr);
  FIAttente->Reveiller(nullptr);
  FIAttente->Attendre(ApresSommeils(1), 0);
  EXPECT_EQ(FHorloge.Sommeils(), Sommeils{0});
  // Two wake-ups collapse into one: the next unlimited sleep has nothing to end it.
  EXPECT_THROW(FIAttente->Attendre(ApresSommeils(2), 0), ESommeilSansFin);
}

TEST_F(AttenteBloquante, RefusedEventRaisesTheCreateEventText) {
  // What opens files when first used (the locale settings, the sanitizers' checks of each
  // dynamic type) is used once before no file can be opened.
  ParametresRegionaux();
  CreerReference<IAttente, TAttenteBloquante>().Vider();
  try {
    throw CreerExceptionErreurWindows(u"%0:d %1:s", 4, u"");
  } catch (const Exception&) {
  }
  rlimit limite{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limite), 0);
  rlimit aucune = limite;
  // The hard limit stays as it was, which is what allows the process to raise the soft one again
  // below.
  aucune.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &aucune), 0);
  String message;
  try {
    CreerReference<TAttenteBloquante>();
  } catch (const Exception& e) {
    message = e.Message();
  }
  setrlimit(RLIMIT_NOFILE, &limite);
  EXPECT_EQ(message,
            u"Échec de la création d'un événement de synchronisation (CreateEvent, 0x00000004) : "
            u"Too many open files");
}

class AttenteApplicationConsole : public TEnvironnementServices {
 protected:
  ~AttenteApplicationConsole() override {
    // Destroying the wait stops dsiIdle, so the services are reset after it. Left to the member's
    // own destruction, the wait would go after this body, and so after the reset.
    FAttente.Vider();
    TServicesApplication::Reinitialiser();
  }

  IPtr<IAttente> FAttente{CreerReference<IAttente, TAttenteApplicationConsole>()};
  std::string FVerifications;  // "FF": plain check, "FT": check after processing
  IPtr<IConditionFinDAttente> Journalisee(std::function<bool()> AAtteinte) {
    return Condition([this, AAtteinte](bool AArret, bool AApres) {
      FVerifications += std::string(AArret ? "T" : "F") + (AApres ? "T " : "F ");
      return AAtteinte();
    });
  }
};

// A round begins with a plain check, then runs the services. "encore" returns false twice, which
// sends the loop round at once. Its third run returns true, and then come the check after
// processing, the sleep of 100 and the plain check that ends the wait.
TEST_F(AttenteApplicationConsole, ServiceAskingAgainMakesTheLoopGoRoundWithoutSleepOrCheck) {
  int executions = 0;
  AjouterScripte(FJournal, "encore", dsiIdle, psiIndifferent, [&] { return ++executions > 2; });
  AjouterScripte(FJournal, "boucle", dsiBouclePrincApp);
  FAttente->Attendre(Journalisee([&] { return !FHorloge.Sommeils().empty(); }), 100);
  EXPECT_EQ(FVerifications, "FF FF FF FT FF ");
  EXPECT_EQ(FHorloge.Sommeils(), Sommeils{100});
  EXPECT_EQ(FJournal, (Journal{"encore", "boucle", "encore", "boucle", "encore", "boucle"}));
}

// The first round finds nothing due and sleeps 300, the time left to the timer, although the wait
// has no limit. A firing then starts a new round without sleep, hence two FF before the next FT.
// The fourth sleep takes the tick past 1000, and the plain check ends the wait before a fourth
// firing.
TEST_F(AttenteApplicationConsole, DueTimersFireFirstCountAsWorkAndBoundTheSleep) {
  int declenchements = 0;
  TTimerBoucle timer([&] { ++declenchements; });
  timer.SetIntervalle(300);
  timer.SetActif(true);
  FAttente->Attendre(Journalisee([&] { return FHorloge.Tick() - kTickDepart > 1000; }), 0);
  EXPECT_EQ(declenchements, 3);
  EXPECT_EQ(FHorloge.Sommeils(), (Sommeils{300, 300, 300, 300}));
  EXPECT_EQ(FVerifications, "FF FT FF FF FT FF FF FT FF FF FT FF ");
}

TEST_F(AttenteApplicationConsole, IsTheWakeUpHookUntilDestroyedThenStopsIdleForGood) {
  ReveillerThreadPrincipal(nullptr);
  FAttente->Attendre(Journalisee([&] { return !FHorloge.Sommeils().empty(); }), 0);
  EXPECT_EQ(FHorloge.Sommeils(), Sommeils{0});

  AjouterScripte(FJournal, "s", dsiIdle);
  FAttente.Vider();
  EXPECT_EQ(FJournal, (Journal{"s.SetActif(False)", "s.détruit"}));
  EXPECT_TRUE(TServicesApplication::GetArretEnCours(dsiIdle));
  ReveillerThreadPrincipal(nullptr);  // must not reach the freed wait
}

}  // namespace
