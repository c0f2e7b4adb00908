#include "CommunProduits/Execution/ReveilThreadPrincipal.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <thread>
#include <utility>
#include <vector>

#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Execution/ServiceVeskGestionThreadSecondaire.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "tests/CommunProduits/Execution/ThreadsScriptes.h"
#include "tests/Support/Support.h"

// Real events and the system clock: these tests end only if the wake-up arrives (CTest's time-out
// bounds them), and run under ThreadSanitizer too.

namespace {

class TConditionScriptee : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
 public:
  KZ_CLASSE(TConditionScriptee, TObjetInterfacable)
  explicit TConditionScriptee(std::function<bool()> AScript)
      : TImplemente(true), FScript(std::move(AScript)) {}
  bool EstAtteinte(bool, bool) override { return FScript(); }

 private:
  std::function<bool()> FScript;
};

IPtr<IConditionFinDAttente> Condition(std::function<bool()> AScript) {
  return CreerReference<IConditionFinDAttente, TConditionScriptee>(std::move(AScript));
}

// Holds once AFin does; its first check releases ADepart, so that the other thread acts while the
// wait is under way.
IPtr<IConditionFinDAttente> QuandFin(std::function<bool()> AFin, std::latch& ADepart) {
  return Condition([AFin = std::move(AFin), &ADepart, premiere = true]() mutable {
    if (std::exchange(premiere, false)) ADepart.count_down();
    return AFin();
  });
}

// Records who woke it; the worker calls it through the reference its thread holds.
class TReveilEspion : public TImplemente<TObjetInterfacable, IReveilThread> {
 public:
  KZ_CLASSE(TReveilEspion, TObjetInterfacable)
  TReveilEspion() : TImplemente(true) {}
  void Reveiller(TObject* ASender) override { Emetteur = ASender; }
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  std::atomic<TObject*> Emetteur = nullptr;
};

// Waits on AAttente until ACondition holds. Should the wake-up be lost, a second one 10 s later
// ends the sleep: the result is then false.
bool AttendreSansPerteDeReveil(IAttente& AAttente, const IPtr<IConditionFinDAttente>& ACondition) {
  std::atomic<bool> finie = false;
  std::atomic<bool> delaiDepasse = false;
  std::thread garde([&] {
    for (int i = 0; i < 1000 && !finie; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (finie) return;
    delaiDepasse = true;
    AAttente.Reveiller(nullptr);
  });
  AAttente.Attendre(ACondition, 0);
  finie = true;
  garde.join();
  return !delaiDepasse;
}

// Collects its worker's end at idle time, as the services of long blocking work do.
class TServiceTravailLong : public TServiceTraitementLongBloquantThreadSecondaire {
 public:
  KZ_CLASSE(TServiceTravailLong, TServiceTraitementLongBloquantThreadSecondaire)
  bool Traite = false;

 protected:
  void TraiterFinThread() override { Traite = true; }
};

class ReveilReel : public ::testing::Test {
 protected:
  ReveilReel() { TServicesApplication::Reinitialiser(); }
  ~ReveilReel() override { TServicesApplication::Reinitialiser(); }
};

TEST_F(ReveilReel, ReveillerFromAnotherThreadEndsAnUnlimitedSleep) {
  const auto attente = CreerReference<IAttente, TAttenteBloquante>();
  std::atomic<bool> fin = false;
  std::latch depart(1);
  std::thread reveilleur([&, cible = attente.get()] {
    depart.wait();
    fin = true;
    cible->Reveiller(nullptr);
  });
  EXPECT_TRUE(AttendreSansPerteDeReveil(*attente, QuandFin([&] { return fin.load(); }, depart)))
      << "the wake-up was lost";
  reveilleur.join();
}

TEST_F(ReveilReel, ReveillerBeforeTheWaitIsNotLost) {
  const auto attente = CreerReference<IAttente, TAttenteBloquante>();
  std::thread([cible = attente.get()] { cible->Reveiller(nullptr); }).join();
  // The first check fails: the wait sleeps without limit, on the wake-up already sent.
  int verifications = 0;
  attente->Attendre(Condition([&] { return ++verifications > 1; }), 0);
  EXPECT_EQ(verifications, 2);
}

TEST_F(ReveilReel, ThreadWithoutControllerWakesTheConsoleWaitThroughTheHook) {
  const auto attente = CreerReference<IAttente, TAttenteApplicationConsole>();
  std::atomic<bool> fin = false;
  std::latch depart(1);
  PtrThreadScripte thread = DemarrerThread(nullptr, false, [&](TThreadScripte& AThread) {
    depart.wait();
    fin = true;
    AThread.ReveillerThreadPrincipal();
  });
  attente->Attendre(QuandFin([&] { return fin.load(); }, depart), 0);
}

TEST_F(ReveilReel, ThreadWakesItsControllerWithItselfAsSender) {
  IPtr<TReveilEspion> espion = CreerReference<TReveilEspion>();
  const IPtr<IReveilThread> controleur(espion);
  PtrThreadScripte thread = DemarrerThread(
      controleur, false, [](TThreadScripte& AThread) { AThread.ReveillerThreadPrincipal(); });
  thread->AttendreFin();
  EXPECT_EQ(espion->Emetteur, thread.get());
}

// The body only returns: its end alone must wake the waiter, which sleeps without limit.
TEST_F(ReveilReel, EndOfTheBodyWakesTheController) {
  const auto attente = CreerReference<IAttente, TAttenteBloquante>();
  std::latch depart(1);
  PtrThreadScripte thread = DemarrerThread(attente, false, [&](TThreadScripte&) { depart.wait(); });
  EXPECT_TRUE(
      AttendreSansPerteDeReveil(*attente, QuandFin([&] { return thread->GetFini(); }, depart)))
      << "the end woke nobody";
}

TEST_F(ReveilReel, ConsoleWaitCollectsALongWorkServiceWhenItsWorkerEnds) {
  const auto attente = CreerReference<IAttente, TAttenteApplicationConsole>();
  std::latch depart(1);
  IPtr<TServiceTravailLong> service = CreerReference<TServiceTravailLong>();
  service->Enregistrer(
      DemarrerThread(nullptr, false, [&](TThreadScripte&) { depart.wait(); }).release());
  EXPECT_TRUE(
      AttendreSansPerteDeReveil(*attente, QuandFin([&] { return service->Traite; }, depart)))
      << "the end woke nobody";
  EXPECT_FALSE(service->GetActif());
}

TEST_F(ReveilReel, HookClearedWhileWorkersCallItNeverReachesAFreedWait) {
  std::atomic<bool> arret = false;
  std::vector<std::thread> reveilleurs;
  for (int i = 0; i < 2; ++i)
    reveilleurs.emplace_back([&] {
      while (!arret) ReveillerThreadPrincipal(nullptr);
    });
  for (int i = 0; i < 200; ++i) CreerReference<IAttente, TAttenteApplicationConsole>().Vider();
  arret = true;
  for (std::thread& t : reveilleurs) t.join();
}

}  // namespace
