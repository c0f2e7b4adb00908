/*
 * Runs the shared loop table on the headless loop, then tries that loop on the system's real
 * sources. The real cases check that a call posted by another thread ends the sleep and that a
 * child process handed to the loop is reaped.
 */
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

INSTANTIATE_TYPED_TEST_SUITE_P(SansFenetre, TableBouclePrincipale, TFabriqueBoucleSansFenetre);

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
    // Returns false only when 30 s pass without termine, so a normal end never sets expire.
    if (!fin.wait_for(attente, std::chrono::seconds(30), [&] { return termine; })) {
      expire = true;
      boucle.Reveiller();
    }
  });
  std::thread travailleur([&] { PosterAppelThreadPrincipal([&] { servi = true; }); });
  for (int tours = 0; !servi && !expire && tours < 4; ++tours)
    boucle.TraiterMessage(IPtr<IConditionFinDAttente>());
  // Both threads hold references to this function's locals and must be joined before it returns.
  travailleur.join();
  {
    std::lock_guard bloc(verrou);
    // Set under the lock, so the guard can't miss the change between testing termine and going to
    // sleep.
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
  // Failing with ECHILD proves the child was already collected; an unreaped one would give 0.
  EXPECT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG), -1) << "reaped";
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
