#include "CommunProduits/Plateforme/Processus.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "CommunProduits/Plateforme/Descripteurs.h"
#include "CommunProduits/Plateforme/Lancement.h"
#include "CommunProduits/Plateforme/RecolteProcessus.h"
#include "tests/Support/EssaiProcessus.h"
#include "tests/Support/RacineTests.h"

namespace {

// Whether the child APid is gone for good (reaped), not a zombie.
bool Recolte(int APid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(APid), &info, WEXITED | WNOHANG) < 0 && errno == ECHILD;
}

TEST(Processus, TheChildGetsItsArgumentsVerbatimAnEmptyMaskAndOnlyDescriptors0To2) {
  const std::filesystem::path sortie = RacineTests() / "arguments.txt";
  std::filesystem::create_directories(RacineTests());
  // What the program's threads hold: blocked stop signals, SIGPIPE ignored (and SIGHUP here), a
  // descriptor a library opened without close-on-exec.
  sigset_t bloques;
  sigemptyset(&bloques);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&bloques, signal);
  sigset_t ancien;
  pthread_sigmask(SIG_BLOCK, &bloques, &ancien);
  struct sigaction ignorer {};
  ignorer.sa_handler = SIG_IGN;
  struct sigaction ancienPipe {};
  struct sigaction ancienHup {};
  sigaction(SIGPIPE, &ignorer, &ancienPipe);
  sigaction(SIGHUP, &ignorer, &ancienHup);
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);

  const std::vector<String> arguments{CheminEssaiProcessus(),
                                      u"ecrire",
                                      DepuisUtf8(sortie.string()),
                                      u"a b",
                                      u"\"q\" 'r'",
                                      u"x; rm -rf y",
                                      u"$(id)",
                                      u"`id`",
                                      u"é"};
  const int pidfd = DemarrerProcessus(CheminEssaiProcessus(), arguments, u"", false);
  pthread_sigmask(SIG_SETMASK, &ancien, nullptr);
  sigaction(SIGPIPE, &ancienPipe, nullptr);
  sigaction(SIGHUP, &ancienHup, nullptr);
  FermerDescripteur(tube[0]);
  FermerDescripteur(tube[1]);
  ASSERT_GE(pidfd, 0);
  EXPECT_EQ(FinEssai(pidfd).CodeSortie, 0u);
  FermerDescripteur(pidfd);

  const std::vector<std::string> lignes = LignesFichier(sortie);
  ASSERT_EQ(lignes.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(lignes.begin(), lignes.begin() + 6),
            (std::vector<std::string>{"a b", "\"q\" 'r'", "x; rm -rf y", "$(id)", "`id`", "é"}));
  EXPECT_EQ(lignes[6], "SigBlk:\t0000000000000000");
  ASSERT_EQ(lignes[7].rfind("SigIgn:\t", 0), 0u);
  // glibc's own internal signals may stay ignored; the stop signals and SIGPIPE may not.
  const unsigned long long ignores = std::stoull(lignes[7].substr(8), nullptr, 16);
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
    EXPECT_EQ(ignores & (1ULL << (signal - 1)), 0u) << signal;
  EXPECT_EQ(lignes[8], "fd: 0 1 2");
}

TEST(Processus, ExitCodesAndKillsComeBackFromTheWait) {
  const int sortant =
      DemarrerProcessus(CheminEssaiProcessus(), {u"essai", u"sortir", u"259"}, u"", false);
  ASSERT_GE(sortant, 0);
  const TFinProcessus fin = FinEssai(sortant);
  EXPECT_TRUE(fin.Terminee);
  EXPECT_EQ(fin.CodeSortie, 259u % 256);
  FermerDescripteur(sortant);

  const int attendant =
      DemarrerProcessus(CheminEssaiProcessus(), {u"essai", u"attendre"}, u"", false);
  ASSERT_GE(attendant, 0);
  TFinProcessus enCours;
  EXPECT_EQ(RecolterProcessus(attendant, false, enCours), 0);
  EXPECT_FALSE(enCours.Terminee);
  EXPECT_FALSE(AttendreFinProcessus(attendant, 0));
  EXPECT_EQ(TuerProcessus(attendant), 0);
  EXPECT_EQ(FinEssai(attendant).CodeSortie, 128u + SIGKILL);
  // Reaped once: the pidfd no longer names a child to wait for.
  EXPECT_NE(RecolterProcessus(attendant, false, enCours), 0);
  EXPECT_EQ(TuerProcessus(attendant), ESRCH);
  FermerDescripteur(attendant);
}

TEST(Processus, AStartThatCannotHappenGivesItsErrno) {
  const struct {
    const char16_t* Programme;
    const char16_t* Dossier;
    int Errno;
  } cas[] = {
      {u"/chemin/inexistant", u"", ENOENT},
      {u"/etc/passwd", u"", EACCES},
      {u"/usr/bin/true", u"/dossier/inexistant", ENOENT},
  };
  for (const auto& c : cas) {
    errno = 0;
    EXPECT_EQ(DemarrerProcessus(c.Programme, {c.Programme}, c.Dossier, false), -1);
    EXPECT_EQ(errno, c.Errno) << EnUtf8(c.Programme);
  }
  errno = 0;
  EXPECT_EQ(DemarrerProcessus(u"/usr/bin/true", {String(u"a\0b", 3)}, u"", false), -1);
  EXPECT_EQ(errno, EINVAL);
}

TEST(Processus, TheProgramsProcessesAreTheSameFileOnlyAndNeverThisOne) {
  const std::filesystem::path ici = CopierEssaiProcessus(RacineTests() / "ici");
  const std::filesystem::path ailleurs = CopierEssaiProcessus(RacineTests() / "ailleurs");
  const String cheminIci = DepuisUtf8(ici.string());
  std::vector<int> lances;
  for (const std::filesystem::path& programme : {ici, ici, ailleurs})
    lances.push_back(
        DemarrerProcessus(DepuisUtf8(programme.string()), {u"essai", u"attendre"}, u"", false));
  // Replaced on disk since it started: still one of them.
  const std::filesystem::path remplacant = RacineTests() / "remplacant";
  std::filesystem::copy_file(ici, remplacant);
  std::filesystem::rename(remplacant, ici);
  lances.push_back(DemarrerProcessus(cheminIci, {u"essai", u"attendre"}, u"", false));
  for (int pidfd : lances) ASSERT_GE(pidfd, 0);

  std::vector<int> attendus{NumeroProcessus(lances[0]), NumeroProcessus(lances[1]),
                            NumeroProcessus(lances[3])};
  std::vector<int> trouves;
  for (int pidfd : OuvrirProcessusDuProgramme(cheminIci)) {
    trouves.push_back(NumeroProcessus(pidfd));
    FermerDescripteur(pidfd);
  }
  std::sort(attendus.begin(), attendus.end());
  std::sort(trouves.begin(), trouves.end());
  EXPECT_EQ(trouves, attendus);

  // Run from the same file, the search leaves its own process out.
  const std::filesystem::path compte = RacineTests() / "compte.txt";
  const int compteur =
      DemarrerProcessus(cheminIci, {u"essai", u"compter", DepuisUtf8(compte.string())}, u"", false);
  ASSERT_GE(compteur, 0);
  EXPECT_EQ(FinEssai(compteur).CodeSortie, 0u);
  FermerDescripteur(compteur);
  EXPECT_EQ(LignesFichier(compte), std::vector<std::string>{"3"});

  for (int pidfd : lances) {
    TuerProcessus(pidfd);
    FinEssai(pidfd);
    FermerDescripteur(pidfd);
  }
  // Ended and not yet reaped: a zombie is no instance.
  const int zombie = DemarrerProcessus(cheminIci, {u"essai", u"sortir", u"0"}, u"", false);
  ASSERT_TRUE(AttendreFinProcessus(zombie, 30000));
  EXPECT_TRUE(OuvrirProcessusDuProgramme(cheminIci).empty());
  FinEssai(zombie);
  FermerDescripteur(zombie);
  EXPECT_TRUE(OuvrirProcessusDuProgramme(u"/fichier/inexistant").empty());
}

// The main loop's part, played by the test: watch the confided pidfds, reap the readable ones.
class RecolteProcessus : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirSurveillantProcessus([this](int APidfd) { FSurveilles.push_back(APidfd); });
  }
  void TearDown() override { DefinirSurveillantProcessus({}); }

  std::vector<int> FSurveilles;
};

TEST_F(RecolteProcessus, AChildWithoutHolderIsReapedWhenTheLoopSeesItsEnd) {
  ASSERT_TRUE(LancerProgramme(CheminEssaiProcessus(), {u"sortir", u"0"}, u""));
  ASSERT_EQ(FSurveilles.size(), 1u);
  const int pidfd = FSurveilles[0];
  const int pid = NumeroProcessus(pidfd);
  ASSERT_TRUE(AttendreFinProcessus(pidfd, 30000));
  EXPECT_FALSE(Recolte(pid));
  RecolterProcessusConfie(pidfd);
  EXPECT_TRUE(Recolte(pid));
  EXPECT_EQ(fcntl(pidfd, F_GETFD), -1);
}

TEST_F(RecolteProcessus, ANewWatcherReceivesThePidfdsAlreadyWatched) {
  ASSERT_TRUE(LancerProgramme(CheminEssaiProcessus(), {u"attendre"}, u""));
  ASSERT_EQ(FSurveilles.size(), 1u);
  std::vector<int> recus;
  DefinirSurveillantProcessus([&recus](int APidfd) { recus.push_back(APidfd); });
  EXPECT_EQ(recus, FSurveilles);
  EXPECT_EQ(TuerProcessus(FSurveilles[0]), 0);
  ASSERT_TRUE(AttendreFinProcessus(FSurveilles[0], 30000));
  const int pid = NumeroProcessus(FSurveilles[0]);
  RecolterProcessusConfie(FSurveilles[0]);
  EXPECT_TRUE(Recolte(pid));
}

}  // namespace
