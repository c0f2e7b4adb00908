/*
 * Starts a real helper program through the launch functions and checks what the child receives,
 * how its end is reported and that no zombie stays behind. A launch either waits for the child, by
 * blocking or through an IAttente object, or leaves it running, with its pidfd going to the
 * caller's holder or to a process-wide watcher. The fixture takes that watcher's place, collects
 * the pidfds and reaps the children at the end. The test's own wait moves a manual clock, so time
 * limits of seconds pass without real waiting.
 */
#include "CommunProduits/Application/ProcessusExternes.h"

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "CommunProduits/Execution/ArretApplication.h"
#include "CommunProduits/Plateforme/RecolteProcessus.h"
#include "tests/Support/BureauEssai.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/EssaiProcessus.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/Support.h"

namespace {

// Children of this process that ended and nobody reaped.
int ZombiesEnfants() {
  int zombies = 0;
  DIR* proc = opendir("/proc");
  while (const dirent* entree = readdir(proc)) {
    // Entries that are not processes have no such file, and a process may vanish after being
    // listed. In both cases the read fails and the entry is skipped.
    std::ifstream stat(std::string("/proc/") + entree->d_name + "/stat");
    std::string texte;
    if (!std::getline(stat, texte)) continue;
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    const size_t fin = texte.rfind(')');
    // The state letter sits two places after the last parenthesis and the parent two places
    // further. In "12 (a b) Z 7" the parenthesis is at 7, the state at 9 and the parent at 11; a
    // line too short for that is skipped.
    if (fin == std::string::npos || fin + 4 >= texte.size()) continue;
    char etat = 0;
    int parent = 0;
    if (std::sscanf(texte.c_str() + fin + 2, "%c %d", &etat, &parent) == 2 && etat == 'Z' &&
        parent == getpid())
      ++zombies;
  }
  closedir(proc);
  return zombies;
}

// The application's wait, played by the test: each check is one more step of the test clock
// (AArretDemande while the application stops), until the condition holds; a guard of 30 s of
// real time for children that end by themselves.
class TAttenteEssai : public TImplemente<TObjetInterfacable, IAttente> {
 public:
  KZ_CLASSE(TAttenteEssai, TObjetInterfacable)
  TAttenteEssai(THorlogeManuelle& AHorloge, bool AArretDemande)
      : TImplemente(true), FHorloge(AHorloge), FArretDemande(AArretDemande) {}

  void Attendre(const IPtr<IConditionFinDAttente>& ACondition,
                int64_t ADelaiMaxAvantVerif) override {
    // Kept so that a test can check the interval the launcher asked for.
    DelaiMaxAvantVerif = ADelaiMaxAvantVerif;
    const auto garde = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The condition is checked before the clock moves, so the first check happens at 0 ms. An
    // exception from it leaves the loop and reaches the launcher.
    while (!ACondition->EstAtteinte(FArretDemande, false)) {
      // A failed ASSERT returns from this method only; the launcher then goes on with the
      // condition unmet.
      ASSERT_LT(std::chrono::steady_clock::now(), garde);
      ++Verifications;
      FHorloge.Avancer(ADelaiMaxAvantVerif);
      std::this_thread::yield();
    }
  }
  bool GetAttenteEnCours() override { return false; }
  // Gives its own member's address as a token. The launcher must hand the same one back, which
  // shows that the windows were enabled again.
  void* DesactiverFenetres() override { return &Fenetres; }
  void ReactiverFenetres(void* AFenetres) override { FenetresReactivees = AFenetres; }
  void Reveiller(TObject*) override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}

  int64_t DelaiMaxAvantVerif = -1;
  int Verifications = 0;
  int Fenetres = 0;
  void* FenetresReactivees = nullptr;

 private:
  THorlogeManuelle& FHorloge;
  bool FArretDemande;
};

// Fixture that stands in for the reaper of children left running, so that tests can count them.
class ProcessusExternes : public TEnvironnementApplication {
 protected:
  ProcessusExternes() {
    std::filesystem::create_directories(RacineTests());
    // The callback captures this object, so it has to be removed before the fixture is gone; the
    // destructor does that last.
    DefinirSurveillantProcessus([this](int APidfd) { FConfies.push_back(APidfd); });
  }
  ~ProcessusExternes() override {
    // Children confided during the test are finished and reaped here. A test that reaps one itself
    // must take it out of the list first.
    for (int pidfd : FConfies) {
      FinEssai(pidfd);
      RecolterProcessusConfie(pidfd);
    }
    DefinirSurveillantProcessus({});
  }

  bool Lancer(std::vector<String> AParametres, uint32_t& ACode, const IPtr<IAttente>& AAttente,
              int64_t ADelaiMax, bool AAvecParametres = true) {
    // A failed start raises through this helper, since the flag before the null pointer is true.
    // The limit comes last; tests whose child ends by itself pass 0.
    return LancerProcessusExterneEtAttendre(CheminEssaiProcessus(), AParametres, u"", u"open",
                                            AAvecParametres, 1, true, nullptr, ACode, AAttente,
                                            ADelaiMax);
  }

  std::vector<int> FConfies;
};

TEST_F(ProcessusExternes, ArgumentsReachTheChildVerbatimInItsFolderAndItsExitCodeComesBack) {
  const std::filesystem::path dossier = RacineTests() / "travail";
  std::filesystem::create_directories(dossier);
  uint32_t code = 99;
  // Blanks, quotes, shell characters and an empty argument must arrive as given, which rules out a
  // shell in between. The output name is relative, so finding the file in the folder also proves
  // the child's working directory.
  ASSERT_TRUE(LancerProcessusExterneEtAttendre(
      CheminEssaiProcessus(),
      {u"ecrire", u"sortie.txt", u"a b", u"\"q\"", u"x; id", u"$(id)", u"", u"|&>"},
      DepuisUtf8(dossier.string()), u"", true, 1, true, nullptr, code, {}, 0));
  EXPECT_EQ(code, 0u);
  const std::vector<std::string> lignes = LignesFichier(dossier / "sortie.txt");
  ASSERT_GE(lignes.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(lignes.begin(), lignes.begin() + 6),
            (std::vector<std::string>{"a b", "\"q\"", "x; id", "$(id)", "", "|&>"}));
  // The helper's last line lists its open descriptors: only the three standard ones, so none of
  // this process's others were inherited.
  EXPECT_EQ(lignes.back(), "fd: 0 1 2");

  EXPECT_TRUE(Lancer({u"sortir", u"3"}, code, {}, 0));
  EXPECT_EQ(code, 3u);
  // Without the flag the parameters stay behind: the program sees no mode.
  EXPECT_TRUE(Lancer({u"sortir", u"3"}, code, {}, 0, false));
  EXPECT_EQ(code, 64u);
  EXPECT_EQ(ZombiesEnfants(), 0);
}

TEST_F(ProcessusExternes, AStartThatFailsRaisesTheErrorTablesCodeAndTheSystemsText) {
  EXPECT_RAISES_MESSAGE(LancerProcessusExterne(u"/chemin/inexistant", {}, u"", u"open", true, 1,
                                               true, nullptr, nullptr),
                        Exception,
                        u"Impossible de lancer /chemin/inexistant (2 - No such file or "
                        u"directory).");
  EXPECT_RAISES_MESSAGE(
      LancerProcessusExterne(CheminEssaiProcessus(), {}, u"", u"runas", true, 1, true, nullptr,
                             nullptr),
      Exception, u"Impossible de lancer " + CheminEssaiProcessus() + u" (87 - Invalid argument).");
  // The same missing program with the raising flag off: the failure is only the returned false.
  EXPECT_FALSE(LancerProcessusExterne(u"/chemin/inexistant", {}, u"", u"open", true, 1, false,
                                      nullptr, nullptr));
  uint32_t code = 99;
  EXPECT_FALSE(LancerProcessusExterneEtAttendre(u"/chemin/inexistant", {}, u"", u"", true, 1, false,
                                                nullptr, code, {}, 0));
  // The 99 became 0: a start that fails still sets the exit code.
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(FConfies.empty());
}

TEST_F(ProcessusExternes, TheHolderGetsThePidfdWithoutHolderTheChildIsConfidedToTheReaper) {
  // Starts without a descriptor. The launch fills it in, and the child then belongs to the caller
  // and is not confided to the watcher.
  const IPtr<IHandle> processus = CreerHandle(kDescripteurInvalide);
  ASSERT_TRUE(LancerProcessusExterne(CheminEssaiProcessus(), {u"sortir", u"4"}, u"", u"open", true,
                                     1, true, nullptr, processus.get()));
  ASSERT_GE(processus->GetHandle(), 0);
  EXPECT_EQ(FinEssai(processus->GetHandle()).CodeSortie, 4u);
  EXPECT_TRUE(FConfies.empty());

  ASSERT_TRUE(LancerProcessusExterne(CheminEssaiProcessus(), {u"sortir", u"0"}, u"", u"open", true,
                                     1, true, nullptr, nullptr));
  EXPECT_EQ(FConfies.size(), 1u);
}

TEST_F(ProcessusExternes, ThroughTheWaitTheChildsEndIsCheckedAtLeastEverySecond) {
  const auto attente = CreerReference<TAttenteEssai>(FHorloge, false);
  uint32_t code = 99;
  EXPECT_TRUE(Lancer({u"sortir", u"5"}, code, attente, 0));
  EXPECT_EQ(code, 5u);
  // The limit is 0 here, yet the interval is 1000 ms: an absent limit does not stretch the checks.
  EXPECT_EQ(attente->DelaiMaxAvantVerif, 1000);
  EXPECT_EQ(attente->FenetresReactivees, &attente->Fenetres);
  EXPECT_EQ(ZombiesEnfants(), 0);
}

TEST_F(ProcessusExternes, TheTimeLimitKillsTheChildAndGivesFalseAnd1460) {
  const auto attente = CreerReference<TAttenteEssai>(FHorloge, false);
  uint32_t code = 0;
  EXPECT_FALSE(Lancer({u"attendre"}, code, attente, 5000));
  EXPECT_EQ(code, 1460u);
  // Checked at 0, 1000 ... 5000 ms of the test clock, killed at the first check past 5000.
  EXPECT_EQ(attente->Verifications, 6);
  EXPECT_EQ(ZombiesEnfants(), 0);

  // Blocking, without the wait: a real limit, short.
  EXPECT_FALSE(Lancer({u"attendre"}, code = 0, {}, 50));
  // The code was set back to 0 in the call itself, so this 1460 comes from the second launch.
  EXPECT_EQ(code, 1460u);
  EXPECT_EQ(ZombiesEnfants(), 0);
}

TEST_F(ProcessusExternes, TheApplicationsStopKillsTheChildAndRaisesTheStopException) {
  // The wait reports a stop request from its first check, and the child would otherwise not end by
  // itself.
  const auto attente = CreerReference<TAttenteEssai>(FHorloge, true);
  uint32_t code = 0;
  EXPECT_RAISES_MESSAGE(Lancer({u"attendre"}, code, attente, 0), EAbort,
                        u"Arrêt de l'application en cours...");
  // The windows are enabled again even though the call ends by an exception.
  EXPECT_EQ(attente->FenetresReactivees, &attente->Fenetres);
  EXPECT_EQ(ZombiesEnfants(), 0);
}

TEST_F(ProcessusExternes, AFoldersPathOrAFilesFolderGoesToTheDesktopsOpener) {
  const TBureauEssai bureau;
  const std::filesystem::path dossier = RacineTests() / "à ouvrir";
  std::filesystem::create_directories(dossier);
  const String texteDossier = DepuisUtf8(dossier.string()) + u"/";
  // A file that does not exist and the folder itself must both lead to the folder, with its final
  // slash.
  for (const String& chemin : {texteDossier + u"absent.txt", texteDossier}) {
    // Emptied so that the size check counts this round alone, and so that the destructor does not
    // meet a pidfd reaped below.
    FConfies.clear();
    // Output left by the first round would let the second pass without an opener.
    std::filesystem::remove(TBureauEssai::Sortie());
    OuvrirDossierDansExplorateur(chemin);
    ASSERT_EQ(FConfies.size(), 1u);
    // The opener runs on its own, so its output can only be read once it has ended.
    ASSERT_TRUE(AttendreFinProcessus(FConfies[0], 30000));
    RecolterProcessusConfie(FConfies[0]);
    EXPECT_EQ(LignesFichier(TBureauEssai::Sortie()),
              std::vector<std::string>{EnUtf8(texteDossier)});
  }
  FConfies.clear();
  OuvrirDossierDansExplorateur(u"");
  // An empty path starts nothing and raises nothing.
  EXPECT_TRUE(FConfies.empty());
  // The error names the folder, not the file asked for, because the folder is what gets opened.
  EXPECT_RAISES_MESSAGE(OuvrirDossierDansExplorateur(u"/dossier/absent/fichier"), Exception,
                        u"Impossible de lancer /dossier/absent/ (2 - No such file or directory).");
}

}  // namespace
