#include "CommunProduits/Application/BouclePrincipaleSansFenetre.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "CommunProduits/Application/AppelsThreadPrincipal.h"
#include "CommunProduits/Application/AttenteApplicationVcl.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/Plateforme/RecolteProcessus.h"
#include "tests/CommunProduits/Application/BoucleMemoireEssai.h"

namespace {

// A condition that holds from a tick on, and writes each check.
class TConditionEcheance final : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
 public:
  TConditionEcheance(std::vector<std::string>& AJournal, int64_t AEcheance)
      : TImplemente(true), FJournal(AJournal), FEcheance(AEcheance) {}
  bool EstAtteinte(bool AArretDemande, bool AApresTraitements) override {
    (void)AApresTraitements;
    if (AArretDemande) {
      FJournal.push_back("arrêt demandé");
      return true;
    }
    return Horloge().Tick() >= FEcheance;
  }

 private:
  std::vector<std::string>& FJournal;
  int64_t FEcheance;
};

using BouclePrincipaleTest = TBoucleMemoireEssai;

using Journal = std::vector<std::string>;

TEST_F(BouclePrincipaleTest, IdleFalseKeepsLoopAwakeAndMainLoopServicesOutOfThatStep) {
  Service("idle", dsiIdle, 2);
  Service("boucle", dsiBouclePrincApp);
  for (int i = 0; i < 3; ++i) Passe();
  EXPECT_EQ(FJournal, (Journal{"idle", "idle", "idle", "boucle", "sommeil"}));
}

TEST_F(BouclePrincipaleTest, MainLoopFalseMakesTheLoopPollUntilTrue) {
  Service("idle", dsiIdle);
  Service("boucle", dsiBouclePrincApp, 1);
  Passe();
  Passe();
  EXPECT_EQ(FJournal, (Journal{"idle", "boucle", "idle", "boucle", "sommeil"}));
  EXPECT_EQ(FSources->Sommeils(), std::vector<int64_t>{0}) << "no timer: no limit";
}

TEST_F(BouclePrincipaleTest, QueuedThreadCallServedInStepSkipsItsMainLoopPass) {
  Service("idle", dsiIdle);
  Service("boucle", dsiBouclePrincApp);
  std::thread([this] {
    PosterAppelThreadPrincipal([this] { FJournal.push_back("appel"); });
  }).join();
  Passe();
  Passe();
  EXPECT_EQ(FJournal, (Journal{"idle", "appel", "idle", "boucle", "sommeil"}));
}

TEST_F(BouclePrincipaleTest, LateTimerFiresOnceAsOneMessageThenSleepsToItsNextDeadline) {
  Service("idle", dsiIdle);
  TTimerBoucle timer([this] { FJournal.push_back("timer"); });
  timer.SetIntervalle(1000);
  timer.SetActif(true);
  FHorloge.Avancer(3500);
  Passe();  // the timer's message: no idle step
  Passe();  // idle step, then a sleep until the next deadline
  Passe();
  EXPECT_EQ(FJournal, (Journal{"timer", "idle", "timer"}));
  EXPECT_EQ(FSources->Sommeils(), std::vector<int64_t>{1000});
}

TEST_F(BouclePrincipaleTest, WaitWithLimitChecksAtLeastEveryLimitWithoutMainLoopServices) {
  Service("boucle", dsiBouclePrincApp);
  auto attente = CreerReference<IAttente, TAttenteApplicationVcl>(*FBoucle);
  const int64_t depart = FHorloge.Tick();
  attente->Attendre(
      CreerReference<IConditionFinDAttente, TConditionEcheance>(FJournal, depart + 1600), 500);
  EXPECT_EQ(FSources->Sommeils(), (std::vector<int64_t>{500, 500, 500, 500}));
  EXPECT_EQ(FJournal, Journal{});
  EXPECT_FALSE(attente->GetAttenteEnCours());
}

TEST_F(BouclePrincipaleTest, LongInactivityRequestCapsUnlimitedSleepsAt60000) {
  auto attente = CreerReference<IAttente, TAttenteApplicationVcl>(*FBoucle);
  attente->ActiverReveilSurInactiviteLongue();
  const int64_t depart = FHorloge.Tick();
  attente->Attendre(
      CreerReference<IConditionFinDAttente, TConditionEcheance>(FJournal, depart + 120000), 0);
  EXPECT_EQ(FSources->Sommeils(), (std::vector<int64_t>{60000, 60000}));
  attente->DesactiverReveilSurInactiviteLongue();
  // Once the wait is over and no request remains, the loop sleeps without limit again.
  Passe();
  EXPECT_EQ(FSources->Sommeils().back(), 0);
}

TEST_F(BouclePrincipaleTest, SignalInsideNestedWaitEndsItAndQuitHookRunsOnce) {
  auto attente = CreerReference<IAttente, TAttenteApplicationVcl>(*FBoucle);
  FSources->SimulerSignal(SIGTERM);
  attente->Attendre(CreerReference<IConditionFinDAttente, TConditionEcheance>(FJournal, INT64_MAX),
                    0);
  EXPECT_TRUE(FBoucle->GetTerminaisonEnCours());
  FSources->SimulerSignal(SIGHUP);
  FBoucle->Executer(FCondition);
  FBoucle->Terminer();
  FSources->SimulerSignal(SIGINT);
  Passe();
  Passe();
  EXPECT_EQ(FJournal, (Journal{"arrêt demandé", "quitter"}));
  EXPECT_TRUE(FBoucle->GetTerminee());
}

TEST(BouclePrincipaleReelle, WakeUpFromWorkerThreadEndsRealSleep) {
  TServicesApplication::Reinitialiser();
  std::unique_ptr<ISourcesBouclePrincipale> sources;
  ASSERT_EQ(CreerSourcesBouclePrincipale(sources), 0u);
  TBouclePrincipaleSansFenetre boucle(std::move(sources));
  bool servi = false;
  std::mutex verrou;
  std::condition_variable fin;
  bool termine = false, expire = false;
  // Guard only: ends a loop that never wakes, and says so.
  std::thread garde([&] {
    std::unique_lock attente(verrou);
    if (!fin.wait_for(attente, std::chrono::seconds(30), [&] { return termine; })) {
      expire = true;
      boucle.Reveiller();
    }
  });
  std::thread travailleur([&] { PosterAppelThreadPrincipal([&] { servi = true; }); });
  for (int tours = 0; !servi && !expire && tours < 4; ++tours)
    boucle.TraiterMessage(IPtr<IConditionFinDAttente>());
  travailleur.join();
  {
    std::lock_guard bloc(verrou);
    termine = true;
  }
  fin.notify_one();
  garde.join();
  EXPECT_TRUE(servi);
  EXPECT_FALSE(expire);
}

TEST(BouclePrincipaleReelle, ChildConfidedToTheLoopIsReapedWhenItEnds) {
  TServicesApplication::Reinitialiser();
  std::unique_ptr<ISourcesBouclePrincipale> sources;
  ASSERT_EQ(CreerSourcesBouclePrincipale(sources), 0u);
  TBouclePrincipaleSansFenetre boucle(std::move(sources));
  pid_t pid;
  char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
  ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ), 0);
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  ASSERT_GE(pidfd, 0);
  ConfierProcessus(pidfd);
  // Each pass sleeps until the pidfd is readable, then reaps: two passes at most.
  for (int tours = 0; tours < 2 && waitid(P_PID, static_cast<id_t>(pid), nullptr,
                                          WEXITED | WNOHANG | WNOWAIT) == 0;
       ++tours)
    boucle.TraiterMessage(IPtr<IConditionFinDAttente>());
  siginfo_t info{};
  EXPECT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG), -1) << "reaped";
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
