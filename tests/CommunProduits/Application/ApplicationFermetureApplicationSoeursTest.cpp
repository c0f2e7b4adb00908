#include "CommunProduits/Application/ApplicationFermetureApplicationSoeurs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CommunProduits/Plateforme/Descripteurs.h"
#include "tests/Support/EssaiProcessus.h"
#include "tests/Support/RacineTests.h"

extern char** environ;

namespace {

// A sibling instance: AProgramme waiting for a signal ("attendre", or "ignorer" SIGTERM), started
// with default signals and returned once it said it is ready.
pid_t LancerSoeur(const std::filesystem::path& AProgramme, const char* AMode) {
  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  posix_spawnattr_t attributs;
  posix_spawnattr_init(&attributs);
  sigset_t signaux;
  sigemptyset(&signaux);
  posix_spawnattr_setsigmask(&attributs, &signaux);
  posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSIGMASK);
  const std::string programme = AProgramme.string();
  char* argv[] = {const_cast<char*>(programme.c_str()), const_cast<char*>(AMode), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, programme.c_str(), &actions, &attributs, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributs);
  FermerDescripteur(tube[1]);
  char pret[5] = {};
  if (pid > 0 && read(tube[0], pret, 5) != 5) pid = -1;
  FermerDescripteur(tube[0]);
  return pid;
}

// The signal that ended the sibling, 0 while it runs (it is then killed and reaped). A signal
// sent to it takes effect on the system's time: AEnFin waits up to 10 s for its end.
int SignalDeFin(pid_t APid, bool AEnFin = false) {
  int etat = 0;
  pid_t fini = waitpid(APid, &etat, WNOHANG);
  for (int i = 0; AEnFin && fini == 0 && i < 1000; ++i) {
    usleep(10000);
    fini = waitpid(APid, &etat, WNOHANG);
  }
  if (fini == 0) {
    kill(APid, SIGKILL);
    waitpid(APid, &etat, 0);
    return 0;
  }
  return WIFSIGNALED(etat) ? WTERMSIG(etat) : -1;
}

// Runs the closing mode from AProgramme with its arguments; its process status.
uint32_t StatutMode(const std::filesystem::path& AProgramme, std::vector<String> AArguments) {
  AArguments.insert(AArguments.begin(), {u"essai", u"fermer"});
  const int pidfd = DemarrerProcessus(DepuisUtf8(AProgramme.string()), AArguments, u"", false);
  EXPECT_GE(pidfd, 0);
  const uint32_t statut = FinEssai(pidfd).CodeSortie;
  FermerDescripteur(pidfd);
  return statut;
}

TEST(FermetureApplicationSoeurs, SearchOnlyExits1AloneAnd2BesideASiblingItLeavesRunning) {
  const std::filesystem::path programme = CopierEssaiProcessus(RacineTests() / "recherche");
  EXPECT_EQ(StatutMode(programme, {u"-RechercherUniquement"}), 1u);
  const pid_t soeur = LancerSoeur(programme, "attendre");
  ASSERT_GT(soeur, 0);
  EXPECT_EQ(StatutMode(programme, {u"-RechercherUniquement"}), 2u);
  EXPECT_EQ(SignalDeFin(soeur), 0);
}

TEST(FermetureApplicationSoeurs, ClosingStopsAnHonouringSiblingKillsAnIgnoringOneSparesOtherFiles) {
  const std::filesystem::path programme = CopierEssaiProcessus(RacineTests() / "fermeture");
  const std::filesystem::path copie = CopierEssaiProcessus(RacineTests() / "copie");
  const pid_t docile = LancerSoeur(programme, "attendre");
  const pid_t sourde = LancerSoeur(programme, "ignorer");
  const pid_t ailleurs = LancerSoeur(copie, "attendre");
  ASSERT_GT(docile, 0);
  ASSERT_GT(sourde, 0);
  ASSERT_GT(ailleurs, 0);
  // The mode runs from the same file and never stops itself.
  EXPECT_EQ(StatutMode(programme, {}), 1u);
  EXPECT_EQ(SignalDeFin(docile, true), SIGTERM);
  EXPECT_EQ(SignalDeFin(sourde, true), SIGKILL);
  EXPECT_EQ(SignalDeFin(ailleurs), 0);
  EXPECT_EQ(StatutMode(programme, {}), 1u);
}

TEST(FermetureApplicationSoeurs, AFailingStepEndsWithItsStatus) {
  const std::filesystem::path programme = CopierEssaiProcessus(RacineTests() / "echecs");
  EXPECT_EQ(StatutMode(programme, {u"echec=1"}), 120u);
  EXPECT_EQ(StatutMode(programme, {u"echec=2"}), 121u);
  EXPECT_EQ(StatutMode(programme, {u"echec=3"}), 122u);
}

TEST(FermetureApplicationSoeurs, NoOtherInstanceOfAFileCountsNothing) {
  const std::filesystem::path programme = CopierEssaiProcessus(RacineTests() / "seul");
  EXPECT_EQ(RechercherOuFermerInstances(DepuisUtf8(programme.string()), false, 0), 0);
  EXPECT_EQ(RechercherOuFermerInstances(u"/fichier/inexistant", true, 0), 0);
}

}  // namespace
