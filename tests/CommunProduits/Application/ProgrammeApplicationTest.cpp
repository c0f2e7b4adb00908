// The application test program (tests/Programmes/ProgrammeApplication.cpp) run as a real process:
// real signals, real loop, real exit statuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. posix_spawn receives it below, so the child runs
// with the same environment as the test process.
extern char** environ;

// Defined by the build beside the program's target; other builds skip these tests, visibly.
#ifndef KZ_PROGRAMME_APPLICATION
#define KZ_PROGRAMME_APPLICATION ""
#endif

namespace {

using Lignes = std::vector<std::string>;

// A running copy of the program with its standard streams in pipes.
class TProgramme {
 public:
  // Starts the child with the program path as argv[0], followed by AArguments. Every pipe end is
  // opened close-on-exec and dup2 clears that flag on the copies, so the child keeps just
  // descriptors 0, 1 and 2. If it also inherited the write end of its own input, closing FEntree
  // here would not give it an end of file.
  explicit TProgramme(std::vector<std::string> AArguments) {
    int entree[2], sortie[2], erreur[2];
    EXPECT_EQ(pipe2(entree, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(sortie, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(erreur, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, entree[0], 0);
    posix_spawn_file_actions_adddup2(&actions, sortie[1], 1);
    posix_spawn_file_actions_adddup2(&actions, erreur[1], 2);
    AArguments.insert(AArguments.begin(), KZ_PROGRAMME_APPLICATION);
    // The pointers are taken after the insert above, which may move the strings. posix_spawn needs
    // the array to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& argument : AArguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&FPid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends must be closed here too: while this process held a write end of the output
    // or error pipe, read would not report the end after the child exits.
    close(entree[0]);
    close(sortie[1]);
    close(erreur[1]);
    FEntree = entree[1];
    FSortie = sortie[0];
    FErreur = erreur[0];
  }
  // Covers a test that leaves early through a failed ASSERT, with the child still running. The
  // kill comes first because Fin reads to the end of the output and then waits, which could block
  // on a live child. After a normal Fin, FPid is -1 and no signal is sent to a process number that
  // may have been reused.
  ~TProgramme() {
    if (FPid > 0) {
      kill(FPid, SIGKILL);
      Fin();
    }
    for (const int descripteur : {FEntree, FSortie, FErreur})
      if (descripteur >= 0) close(descripteur);
  }

  // The next line of standard output; empty at its end or after a guard of 30 s.
  std::string Ligne() {
    // Serves buffered text before reading more, as one read may bring several lines or part of
    // one. From "pret\nti" it returns "pret" and keeps "ti" until the rest of that line arrives.
    for (;;) {
      const size_t fin = FTampon.find('\n');
      if (fin != std::string::npos) {
        std::string ligne = FTampon.substr(0, fin);
        FTampon.erase(0, fin + 1);
        // Each line handed out is also recorded, so Lues and Depuis can compare the whole run
        // later, including lines that Jusqua skipped.
        FLues.push_back(ligne);
        return ligne;
      }
      pollfd attente{FSortie, POLLIN, 0};
      char bloc[4096];
      ssize_t lus = 0;
      // poll gives 0 on timeout and -1 on error. When the child has closed its end, poll still
      // gives 1 and read then returns 0.
      if (poll(&attente, 1, 30000) != 1 || (lus = read(FSortie, bloc, sizeof bloc)) <= 0) return {};
      FTampon.append(bloc, static_cast<size_t>(lus));
    }
  }
  // Reads until ALigne (true) or the end of standard output.
  bool Jusqua(const std::string& ALigne) {
    // Matching consumes the lines, so successive calls check an order: a line that came before the
    // last match is not found again.
    for (std::string ligne = Ligne(); !ligne.empty() || !FTampon.empty(); ligne = Ligne())
      if (ligne == ALigne) return true;
    return false;
  }
  void Ecrire(const std::string& ATexte) {
    // Expects the text to go out in a single write, which holds for the few bytes the tests send.
    EXPECT_EQ(write(FEntree, ATexte.data(), ATexte.size()), static_cast<ssize_t>(ATexte.size()));
  }
  void Signaler(int ASignal) { kill(FPid, ASignal); }

  // Every line of standard output (the rest is read to its end), then the exit status.
  int Fin() {
    // Gives the child an end of file on its input. Its output is then drained before waitpid,
    // because a child blocked on a full pipe would not exit and the wait would not return.
    close(FEntree);
    FEntree = -1;
    while (!Ligne().empty() || !FTampon.empty()) {
    }
    int etat = 0;
    waitpid(FPid, &etat, 0);
    // Marks the child as reaped, which the destructor relies on.
    FPid = -1;
    // Death by a signal maps to 128 plus its number, as shells do: SIGKILL (9) gives 137, which
    // cannot pass for one of the statuses expected below.
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
  }
  // Returns once the child's side of the pipe is closed, so the tests call it after Fin.
  std::string Erreurs() {
    std::string texte;
    char bloc[4096];
    for (ssize_t lus; (lus = read(FErreur, bloc, sizeof bloc)) > 0;)
      texte.append(bloc, static_cast<size_t>(lus));
    return texte;
  }
  const Lignes& Lues() const { return FLues; }
  // The lines from the first one equal to ADepuis on.
  Lignes Depuis(const std::string& ADepuis) const {
    // Without such a line the result is empty, and the comparison in the test fails.
    return Lignes(std::find(FLues.begin(), FLues.end(), ADepuis), FLues.end());
  }

 private:
  // -1 stands for no process here and for a closed or unopened descriptor in the next line.
  pid_t FPid = -1;
  int FEntree = -1, FSortie = -1, FErreur = -1;
  std::string FTampon;
  Lignes FLues;
};

// Expected as the first lines of the output, in this order. kArret lists the same names exactly
// reversed, with "fermeture" in between, so a service added here needs its counterpart there.
const Lignes kEnregistrements = {
    "+ IInformationApplication",
    "+ IContexteExecution",
    "+ ISurchargeRepertoiresWindows",
    "+ IGestionIcu",
    "+ IGestionGlobaleEvenements",
    "+ IDossierSpecial",
    "+ IListePersistanceParametresApplicatif",
    "+ IAttente",
    "+ IGestionnaireInterlocuteurs",
    "+ IAdminJournalEvenement",
    "+ IJournalEvenements",
    "+ IServiceEssaiA",
    "+ IServiceEssaiB",
    "+ IServiceEssaiC",
};

// From the stop of the services on: the same after a signal and after a stopped start.
const Lignes kArret = {
    "boucle arrêté",
    "Arreter BouclePrincipaleActive=0",
    "Ajouter boucle : Arrêt de l'application en cours...",
    "idle arrêté",
    "Ajouter idle : Arrêt de l'application en cours...",
    "- IServiceEssaiC",
    "- IServiceEssaiB",
    "- IServiceEssaiA",
    "- IJournalEvenements",
    "- IAdminJournalEvenement",
    "- IGestionnaireInterlocuteurs",
    "- IAttente",
    "- IListePersistanceParametresApplicatif",
    "- IDossierSpecial",
    "fermeture",
    "- IGestionGlobaleEvenements",
    "- IGestionIcu",
    "- ISurchargeRepertoiresWindows",
    "- IContexteExecution",
    "- IInformationApplication",
};

// A is taken by value, so the caller's list is left unchanged.
Lignes Concatener(Lignes A, const Lignes& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

// Lets the plain and the parameterised fixture share one skip rule. A skip in SetUp keeps the test
// body from running, so no process is spawned with an empty path.
template <class Base>
class TAvecProgramme : public Base {
 protected:
  void SetUp() override {
    if (std::string(KZ_PROGRAMME_APPLICATION).empty())
      GTEST_SKIP() << "programme_application is not part of this build";
  }
};

using ProgrammeApplication = TAvecProgramme<testing::Test>;
using ProgrammeApplicationSignal = TAvecProgramme<testing::TestWithParam<int>>;

// Waits for "pret" so that the signal meets a started program, not one still registering its
// services.
TEST_P(ProgrammeApplicationSignal, StopSignalStopsInOrderWithStatusZero) {
  TProgramme programme({});
  ASSERT_TRUE(programme.Jusqua("pret"));
  programme.Signaler(GetParam());
  EXPECT_EQ(programme.Fin(), 0);
  const Lignes& lues = programme.Lues();
  EXPECT_EQ(Lignes(lues.begin(), lues.begin() + kEnregistrements.size()), kEnregistrements);
  // Comparing from "quitter" on leaves out the loop output before it, whose length depends on when
  // the signal lands. One more "boucle" pass is expected between the request to quit and the
  // shutdown.
  EXPECT_EQ(programme.Depuis("quitter"), Concatener({"quitter", "boucle"}, kArret));
  EXPECT_EQ(programme.Erreurs(), "");
}

INSTANTIATE_TEST_SUITE_P(Signaux, ProgrammeApplicationSignal,
                         testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST_F(ProgrammeApplication, IdleAndMainLoopServicesRunAndTimerTicksBeforeTheStop) {
  TProgramme programme({});
  ASSERT_TRUE(programme.Jusqua("pret"));
  ASSERT_TRUE(programme.Jusqua("timer"));
  programme.Signaler(SIGTERM);
  programme.Fin();
  // The search stops at "quitter" because the shutdown logs a "boucle" of its own, which would
  // satisfy the check even if the loop service had not run before.
  const Lignes avant(programme.Lues().begin(),
                     std::find(programme.Lues().begin(), programme.Lues().end(), "quitter"));
  EXPECT_NE(std::find(avant.begin(), avant.end(), "idle"), avant.end());
  EXPECT_NE(std::find(avant.begin(), avant.end(), "boucle"), avant.end());
}

TEST_F(ProgrammeApplication, SignalDuringWaitingDemarrerEndsWaitAndProgramInOrder) {
  TProgramme programme({"attente"});
  // The wait runs the idle service once before it sleeps: the signal comes after that.
  ASSERT_TRUE(programme.Jusqua("attente"));
  ASSERT_TRUE(programme.Jusqua("idle"));
  programme.Signaler(SIGTERM);
  EXPECT_EQ(programme.Fin(), 0);
  // Unlike a stop after "pret", no "quitter" and no further loop pass are expected: the shutdown
  // follows the "idle" line directly.
  EXPECT_EQ(programme.Depuis("attente"), Concatener({"attente", "idle"}, kArret));
  EXPECT_EQ(programme.Erreurs(), "") << "EAbort is silent";
}

// The second exchange shows that the loop can be woken again after it has handled a first call.
TEST_F(ProgrammeApplication, CallPostedByWorkerThreadWakesSleepingLoop) {
  TProgramme programme({"appel"});
  ASSERT_TRUE(programme.Jusqua("pret"));
  programme.Ecrire("1\n");
  EXPECT_TRUE(programme.Jusqua("appel 1"));
  programme.Ecrire("2\n");
  EXPECT_TRUE(programme.Jusqua("appel 2"));
  programme.Signaler(SIGTERM);
  EXPECT_EQ(programme.Fin(), 0);
}

TEST_F(ProgrammeApplication, FailedStepsEndWithTheirStatus) {
  struct Cas {
    std::vector<std::string> Arguments;
    int Statut;
    std::string Sortie;   // a line expected on standard output
    std::string Erreurs;  // standard error, whole
  };
  // An empty Sortie means no check on standard output, while an empty Erreurs demands silence on
  // standard error. With "console" the message is expected on standard output, otherwise on
  // standard error. Failing both initialisation and finalisation gives 3, and "code=64" keeps its
  // 64 although finalisation fails.
  const Cas cas[] = {
      {{"console", "echec=initialisation"},
       1,
       "Échec à l'initialisation - [EConvertError] échec initialisation",
       ""},
      {{"console", "echec=execution"}, 2, "Échec - [EConvertError] échec execution", ""},
      {{"console", "echec=initialisation+finalisation"}, 3, "", ""},
      {{"echec=initialisation"},
       1,
       "",
       "Échec à l'initialisation - [EConvertError] échec initialisation\n"},
      {{"echec=demarrer"}, 2, "", "Échec - [EConvertError] échec demarrer\n"},
      {{"echec=abandon"}, 0, "", ""},
      {{"echec=finalisation", "code=64", "attente"},
       64,
       "",
       "Échec à la finalisation - [EConvertError] échec finalisation\n"},
      {{"distrib"}, 1, "", "Échec à l'initialisation - [Exception] Installation incorrecte.\n"},
  };
  for (const Cas& c : cas) {
    TProgramme programme(c.Arguments);
    // A program that reaches its wait is stopped as systemd would.
    if (std::find(c.Arguments.begin(), c.Arguments.end(), "attente") != c.Arguments.end() &&
        programme.Jusqua("attente"))
      programme.Signaler(SIGTERM);
    // Must come before the checks below: Fin collects the remaining output into Lues and lets
    // Erreurs reach its end.
    EXPECT_EQ(programme.Fin(), c.Statut) << c.Arguments.back();
    if (!c.Sortie.empty()) {
      EXPECT_NE(std::find(programme.Lues().begin(), programme.Lues().end(), c.Sortie),
                programme.Lues().end())
          << c.Sortie;
    }
    EXPECT_EQ(programme.Erreurs(), c.Erreurs) << c.Arguments.back();
  }
}

}  // namespace
