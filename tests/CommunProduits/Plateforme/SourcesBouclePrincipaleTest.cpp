#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <thread>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Plateforme/CodesSortie.h"

namespace {

std::unique_ptr<ISourcesBouclePrincipale> SourcesLinux() {
  std::unique_ptr<ISourcesBouclePrincipale> sources;
  EXPECT_EQ(CreerSourcesBouclePrincipale(sources), 0u);
  return sources;
}

TEST(CodesSortie, MapsDocumentedCodesAndKeepsTheByteRange) {
  const std::pair<int32_t, int> table[] = {{0, 0},      {2, 2},      {64, 64},    {255, 255},
                                           {1000, 100}, {1001, 101}, {1002, 102}, {-500, 120},
                                           {-501, 121}, {-502, 122}};
  for (const auto& [code, statut] : table) EXPECT_EQ(StatutSortieProcessus(code), statut) << code;
}

TEST(SourcesBouclePrincipale, WakeUpFromAnotherThreadEndsTheSleep) {
  auto sources = SourcesLinux();
  std::thread reveil([&] { sources->Reveiller(); });
  const TypeSourcesPretes prets = sources->Attendre(true);
  reveil.join();
  EXPECT_TRUE(prets.Reveil);
  EXPECT_TRUE(sources->Attendre(false).Vide()) << "a wake-up is consumed once";
}

TEST(SourcesBouclePrincipale, DeadlineOnTheTickEndsTheSleep) {
  auto sources = SourcesLinux();
  sources->ArmerEcheance(Horloge().Tick() + 5);
  EXPECT_TRUE(sources->Attendre(true).Echeance);
  sources->ArmerEcheance(std::nullopt);
  EXPECT_TRUE(sources->Attendre(false).Vide());
}

TEST(SourcesBouclePrincipale, StopSignalsAreReadNotDelivered) {
  // In a thread of its own that blocks them, as main does for the programs: the test process
  // keeps its default dispositions.
  std::vector<int> signaux;
  std::thread fil([&] {
    sigset_t masque;
    sigemptyset(&masque);
    sigaddset(&masque, SIGHUP);
    sigaddset(&masque, SIGINT);
    pthread_sigmask(SIG_BLOCK, &masque, nullptr);
    auto sources = SourcesLinux();
    pthread_kill(pthread_self(), SIGHUP);
    pthread_kill(pthread_self(), SIGINT);
    while (signaux.size() < 2) {
      const TypeSourcesPretes prets = sources->Attendre(true);
      signaux.insert(signaux.end(), prets.Signaux.begin(), prets.Signaux.end());
    }
  });
  fil.join();
  EXPECT_EQ(signaux, (std::vector<int>{SIGHUP, SIGINT}));
}

TEST(SourcesBouclePrincipale, WatchedDescriptorIsReportedUntilDropped) {
  auto sources = SourcesLinux();
  int tube[2];
  ASSERT_EQ(pipe2(tube, O_CLOEXEC), 0);
  sources->Surveiller(tube[0]);
  ASSERT_EQ(write(tube[1], "x", 1), 1);
  EXPECT_EQ(sources->Attendre(true).Descripteurs, std::vector<int>{tube[0]});
  sources->NePlusSurveiller(tube[0]);
  EXPECT_TRUE(sources->Attendre(false).Vide());
  close(tube[0]);
  close(tube[1]);
}

TEST(SourcesBouclePrincipale, ADescriptorThatCannotBeWatchedRaisesAtTheCall) {
  auto sources = SourcesLinux();
  int tube[2];
  ASSERT_EQ(pipe2(tube, O_CLOEXEC), 0);
  const int fichier = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fichier, 0);
  sources->Surveiller(tube[0]);
  const std::pair<const char*, std::function<void()>> cas[] = {
      {"a regular file", [&] { sources->Surveiller(fichier); }},
      {"a closed descriptor", [&] { sources->Surveiller(1 << 20); }},
      {"one already watched", [&] { sources->Surveiller(tube[0]); }},
      {"dropping one not watched", [&] { sources->NePlusSurveiller(tube[1]); }},
  };
  for (const auto& [nom, appel] : cas) EXPECT_THROW(appel(), EOSError) << nom;
  sources->NePlusSurveiller(tube[0]);
  close(fichier);
  close(tube[0]);
  close(tube[1]);
}

TEST(SourcesBouclePrincipaleMemoire, SleepRecordsItsLimitAndMovesTheClockToTheDeadline) {
  THorlogeManuelle horloge(1000, 0);
  TSourcesBouclePrincipaleMemoire sources(horloge);
  sources.ArmerEcheance(1250);
  EXPECT_TRUE(sources.Attendre(true).Echeance);
  EXPECT_EQ(horloge.Tick(), 1250);
  sources.ArmerEcheance(std::nullopt);
  EXPECT_THROW(sources.Attendre(true), ESommeilSansFin);
  sources.SetSurSommeilSansFin([&] { sources.SimulerSignal(SIGTERM); });
  EXPECT_EQ(sources.Attendre(true).Signaux, std::vector<int>{SIGTERM});
  EXPECT_EQ(sources.Sommeils(), (std::vector<int64_t>{250, 0, 0}));
}

}  // namespace

// In a child process: the limits are the process's.
TEST(LimiteDescripteurs, TheSoftLimitRisesToTheHardOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto executer = []() -> int {
    rlimit limite{};
    getrlimit(RLIMIT_NOFILE, &limite);
    if (limite.rlim_max == RLIM_INFINITY) limite.rlim_max = 4096;
    limite.rlim_max = std::min<rlim_t>(limite.rlim_max, 1100);
    limite.rlim_cur = 64;
    if (setrlimit(RLIMIT_NOFILE, &limite) != 0) return 10;
    for (int fois = 0; fois < 2; ++fois) {  // the second finds nothing to do
      if (EleverLimiteDescripteurs() != 0) return 11;
      rlimit apres{};
      getrlimit(RLIMIT_NOFILE, &apres);
      if (apres.rlim_cur != limite.rlim_max || apres.rlim_max != limite.rlim_max) return 12;
    }
    return 0;
  };
  EXPECT_EXIT(std::_Exit(executer()), testing::ExitedWithCode(0), "");
}
