/*
 * Follows a service that owns a worker thread from registration to removal. While the worker runs,
 * invoking dsiIdle changes nothing; once it has ended, the next invocation calls TraiterFinThread
 * on the main thread, frees the worker, calls ApresTraitement and lets the service go. The two
 * hooks and the destructor write to the fixture's journal, which gives their order. Stopping
 * dsiIdle instead waits for the worker and skips both hooks.
 */
#include "CommunProduits/Execution/ServiceVeskGestionThreadSecondaire.h"

#include <atomic>
#include <latch>

#include "CommunProduits/Plateforme/ThreadPrincipal.h"
#include "tests/CommunProduits/Execution/ThreadsScriptes.h"
#include "tests/Support/ServicesScriptes.h"

namespace {

using Journal = std::vector<std::string>;

class TServiceLong : public TServiceTraitementLongBloquantThreadSecondaire {
 public:
  KZ_CLASSE(TServiceLong, TServiceTraitementLongBloquantThreadSecondaire)
  TServiceLong(Journal& AJournal, bool ALeverDansTraiterFinThread)
      : FJournal(AJournal), FLever(ALeverDansTraiterFinThread) {}

  TKzThread* ThreadEnCours() const { return Thread(); }

 protected:
  ~TServiceLong() override { FJournal.push_back("détruit"); }

  void TraiterFinThread() override {
    // The expected name is logged only on the main thread with the worker finished; the other text
    // makes the journal comparison fail.
    FJournal.push_back(EstThreadPrincipal() && Thread()->GetFini() ? "TraiterFinThread"
                                                                   : "TraiterFinThread trop tôt");
    if (FLever) throw Exception(u"échec");
  }
  void ApresTraitement() override {
    // The worker is still there in TraiterFinThread but must be freed by now, so a thread found
    // here is logged as an error.
    FJournal.push_back(Thread() ? "ApresTraitement avant libération" : "ApresTraitement");
  }

 private:
  Journal& FJournal;
  bool FLever;
};

class ServiceTraitementLong : public TEnvironnementServices {
 protected:
  // A registered service whose worker waits for FFinTravail; the registry holds the service.
  TServiceLong* Lancer(bool ALeverDansTraiterFinThread) {
    IPtr<TServiceLong> service = CreerReference<TServiceLong>(FJournal, ALeverDansTraiterFinThread);
    // release hands the thread over to the service. The raw pointer returned below is valid only
    // while something, here the registry, keeps the service.
    service->Enregistrer(
        DemarrerThread(nullptr, false, [this](TThreadScripte&) { FFinTravail.wait(); }).release());
    return service.get();
  }
  void TerminerTravail(TServiceLong* AService) {
    FFinTravail.count_down();
    // Waiting here makes the next Invoquer certain to find a finished worker, whatever the
    // scheduling.
    AService->ThreadEnCours()->AttendreFin();
  }

  std::latch FFinTravail{1};
};

TEST_F(ServiceTraitementLong, WhileTheWorkerRunsExecuterDoesNothingAndKeepsTheLoopAsleep) {
  TServiceLong* service = Lancer(false);
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_TRUE(FJournal.empty());
  EXPECT_TRUE(service->GetActif());
  // The worker is blocked on the latch, so it has to be let go before anything waits for its end.
  TerminerTravail(service);
}

TEST_F(ServiceTraitementLong, EndedWorkerIsHandledOnTheMainThreadThenFreedAndServiceLeaves) {
  TServiceLong* service = Lancer(false);
  TerminerTravail(service);
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  // The service was destroyed during Invoquer, so its pointer must not be used from here on.
  EXPECT_EQ(FJournal, (Journal{"TraiterFinThread", "ApresTraitement", "détruit"}));
  FJournal.clear();
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_TRUE(FJournal.empty());
}

TEST_F(ServiceTraitementLong, RaisingTraiterFinThreadStillFreesTheWorkerButSkipsApresTraitement) {
  TServiceLong* service = Lancer(true);
  // Keeps the service alive once the registry has dropped it, so that its state can be read below;
  // this is also why the journal shows no "détruit".
  const IPtr<IServiceVesk> garde(service);
  TerminerTravail(service);
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(FJournal, Journal{"TraiterFinThread"});
  EXPECT_EQ(service->ThreadEnCours(), nullptr);
  EXPECT_FALSE(service->GetActif());
  EXPECT_FALSE(TServicesApplication::Enlever(service));
}

TEST_F(ServiceTraitementLong, StoppingIdleWaitsForTheWorkerAndDropsItsResult) {
  std::atomic<bool> corpsTermine = false;
  IPtr<TServiceLong> service = CreerReference<TServiceLong>(FJournal, false);
  service->Enregistrer(DemarrerThread(nullptr, false, [&](TThreadScripte& AThread) {
                         while (!AThread.GetTerminated()) std::this_thread::yield();
                         corpsTermine = true;
                       }).release());
  service.Vider();  // the registry holds the only reference
  TServicesApplication::Arreter(dsiIdle);
  EXPECT_TRUE(corpsTermine);
  EXPECT_EQ(FJournal, Journal{"détruit"});
}

}  // namespace
