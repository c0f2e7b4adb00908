#include "CommunProduits/Execution/ReveilThreadPrincipal.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <thread>
#include <utility>
#include <vector>

#include "CommunProduits/Execution/AttenteApplicationConsole.h"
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

// Holds once AFin is set; its first check releases ADepart, so that the other thread acts while
// the wait is under way.
IPtr<IConditionFinDAttente> QuandFin(std::atomic<bool>& AFin, std::latch& ADepart) {
  return Condition([&AFin, &ADepart, premiere = true]() mutable {
    if (std::exchange(premiere, false)) ADepart.count_down();
    return AFin.load();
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
  // Should the wake-up be lost, a second one 10 s later ends the sleep and fails the test.
  std::atomic<bool> finie = false;
  std::atomic<bool> delaiDepasse = false;
  std::thread garde([&, cible = attente.get()] {
    for (int i = 0; i < 1000 && !finie; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (finie) return;
    delaiDepasse = true;
    cible->Reveiller(nullptr);
  });
  attente->Attendre(QuandFin(fin, depart), 0);
  finie = true;
  reveilleur.join();
  garde.join();
  EXPECT_FALSE(delaiDepasse) << "the wake-up was lost";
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
  attente->Attendre(QuandFin(fin, depart), 0);
}

TEST_F(ReveilReel, ThreadWakesItsControllerWithItselfAsSender) {
  IPtr<TReveilEspion> espion = CreerReference<TReveilEspion>();
  const IPtr<IReveilThread> controleur(espion);
  PtrThreadScripte thread = DemarrerThread(
      controleur, false, [](TThreadScripte& AThread) { AThread.ReveillerThreadPrincipal(); });
  thread->AttendreFin();
  EXPECT_EQ(espion->Emetteur, thread.get());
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
