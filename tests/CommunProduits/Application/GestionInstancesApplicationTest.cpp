/*
 * Checks how many instances of an application may run on one machine, each instance holding a slot
 * through a lock on a file. Since the limit holds between processes, the tests fork real children
 * and learn through pipes and exit codes what happened there. Gestion builds a manager for a given
 * country and suffix, both part of the instance name and so of the lock file. The tests that take
 * slots use different countries, which keeps their locks apart.
 */
#include "CommunProduits/Application/GestionInstancesApplication.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

IPtr<IInformationApplication> Console(TypePaysDistribution APays) {
  return CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
      TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
      TypeVersion{2026, 2, 6}, TypePlateforme::win64, APays);
}

IPtr<TGestionInstancesApplication> Gestion(
    TypePaysDistribution APays = TypePaysDistribution::FRANCE, StringView ASuffixe = u"LOCAL") {
  return CreerReference<TGestionInstancesApplication>(*Console(APays), false, 4, ASuffixe);
}

// Runs AAction in a child process and gives its exit code.
template <class F>
int DansUnAutreProcessus(F AAction) {
  const pid_t pid = fork();
  // _exit ends the child at once, without running the test program's exit handlers or flushing the
  // output buffers it copied from the parent.
  if (pid == 0) _exit(AAction());
  int etat = 0;
  waitpid(pid, &etat, 0);
  // A child ended by a signal has no exit code; -1 then differs from any code it could return.
  return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

TEST(GestionInstancesApplication, NamesOfTheConsoleAndOfTheRelay) {
  // The version is written with four numbers, so 2026.2.6 becomes 2026.2.6.0, followed by the
  // country code FR and the suffix LOCAL. The relay's name below keeps only the year and adds the
  // context's identifier.
  EXPECT_EQ(Gestion()->GetNomInstance(), u"Local\\Administration Vevezo QOV2026.2.6.0FRLOCAL");
  auto relais = CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
      TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, TypeVersion{2026, 2, 6},
      TypePlateforme::win64, TypePaysDistribution::FRANCE);
  auto contexte = CreerReference<IContexteExecution, TContexteExecution>(0, u"{C1}");
  auto gestion = CreerReference<IGestionInstancesApplication, TGestionInstancesApplication>(
      *relais, *contexte, true, 1, u"");
  EXPECT_EQ(gestion->GetNomInstance(), u"Global\\Vevezo QOV 2026 {C1}");
}

TEST(GestionInstancesApplication, TwoSlotsAcrossThreeProcesses) {
  IPtr<TGestionInstancesApplication> premiere = Gestion();
  ASSERT_TRUE(premiere->AcquerirInstance(2));
  EXPECT_TRUE(premiere->InstanceEnCours(2)) << "a slot held by this process is taken";
  EXPECT_TRUE(premiere->InstanceEnCours(2)) << "the probe holds nothing";

  int tube[2];
  // The pipe tells the parent when the second process has tried to take its slot, so no delay has
  // to be guessed.
  ASSERT_EQ(pipe(tube), 0);
  const pid_t deuxieme = fork();
  if (deuxieme == 0) {
    IPtr<TGestionInstancesApplication> gestion = Gestion();
    String message;
    const char octet = gestion->VerifierInstanceUnique(2, message, false) ? 1 : 0;
    if (write(tube[1], &octet, 1) != 1) _exit(2);
    pause();  // holds the slot until killed
    _exit(0);
  }
  char octet = 0;
  // Blocks until the child has written; 1 means that it got a slot.
  ASSERT_EQ(read(tube[0], &octet, 1), 1);
  EXPECT_EQ(octet, 1);
  // The second slot's file is named after the instance name with "2" added. Opening it for reading
  // is enough, as flock does not need write access.
  const int creneau2 =
      open(EnUtf8(premiere->FichierVerrou(premiere->GetNomInstance() + u"2")).c_str(), O_RDONLY);
  ASSERT_GE(creneau2, 0);
  // LOCK_NB makes the attempt fail at once instead of waiting for the holder.
  EXPECT_NE(flock(creneau2, LOCK_EX | LOCK_NB), 0) << "the second process holds the slot \"2\"";
  close(creneau2);

  // Both slots are taken by now, so a third process must be refused, with the limit quoted in the
  // message.
  EXPECT_EQ(DansUnAutreProcessus([] {
              String message;
              const bool acquise = Gestion()->VerifierInstanceUnique(2, message, true);
              return !acquise &&
                             message ==
                                 u"Cette application ne peut être lancée que 2 fois sur ce poste."
                         ? 0
                         : 1;
            }),
            0);
  // A limit of one has its own wording rather than "1 fois".
  EXPECT_EQ(
      DansUnAutreProcessus([] {
        String message;
        Gestion()->VerifierInstanceUnique(1, message, false);
        return message == u"Cette application ne peut être lancée qu'une seule fois sur ce poste."
                   ? 0
                   : 1;
      }),
      0);
  EXPECT_EQ(DansUnAutreProcessus([] {
              return Gestion(TypePaysDistribution::ITALIE)->AcquerirInstance(1) &&
                             Gestion(TypePaysDistribution::FRANCE, u"DISTANT")->AcquerirInstance(1)
                         ? 0
                         : 1;
            }),
            0)
      << "other countries and the distant console have slots of their own";
  close(tube[1]);
  kill(deuxieme, SIGTERM);
  // Waits for the killed child, so that it is really gone and leaves no zombie.
  waitpid(deuxieme, nullptr, 0);
  close(tube[0]);
}

TEST(GestionInstancesApplication, TheSlotIsFreeOnceItsHolderEndsDespiteItsChild) {
  pid_t enfant = -1;
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  // The codes 1, 2 and 3 tell which step failed: taking the slot, starting the program or sending
  // its number.
  const int code = DansUnAutreProcessus([&] {
    IPtr<TGestionInstancesApplication> gestion = Gestion(TypePaysDistribution::MAROC);
    if (!gestion->AcquerirInstance(1)) return 1;
    char* const arguments[] = {const_cast<char*>("sleep"), const_cast<char*>("30"), nullptr};
    pid_t pid = -1;
    // A flock lock lasts as long as any copy of its descriptor stays open. The slot can only come
    // free if the started program, still running at the check, did not inherit that descriptor.
    if (posix_spawn(&pid, "/bin/sleep", nullptr, nullptr, arguments, environ) != 0) return 2;
    if (write(tube[1], &pid, sizeof pid) != sizeof pid) return 3;
    _exit(0);  // ends holding the slot: only the system releases it
  });
  ASSERT_EQ(code, 0);
  // The program is a grandchild, so its process number has to come through the pipe.
  ASSERT_EQ(read(tube[0], &enfant, sizeof enfant), static_cast<ssize_t>(sizeof enfant));
  EXPECT_FALSE(Gestion(TypePaysDistribution::MAROC)->InstanceEnCours(1));
  // Ends the sleeping program now instead of leaving it to run out its 30 seconds.
  kill(enfant, SIGKILL);
  close(tube[0]);
  close(tube[1]);
}

TEST(GestionInstancesApplication, LockFilesAreNotWritableByOthers) {
  IPtr<TGestionInstancesApplication> gestion = Gestion(TypePaysDistribution::CANADA);
  ASSERT_TRUE(gestion->AcquerirInstance(1));
  struct stat etat {};
  // With a limit of one, the lock file bears the plain instance name, with no slot number added.
  ASSERT_EQ(stat(EnUtf8(gestion->FichierVerrou(gestion->GetNomInstance())).c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
}

}  // namespace
