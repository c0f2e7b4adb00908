/*
 * Checks the queues of deferred processings on a loop kept in memory, with a test clock and
 * recorded sleeps, so no real time passes. Each test queues scripted processings, steps the loop
 * with Passe, then compares the journal. Processings write their names and errors there, and the
 * loop adds its own "sommeil" and "quitter", so a single list shows what ran, in which order and
 * when the loop slept.
 */
#include "CommunProduits/Application/GestionTraitementDiffere.h"

#include <gtest/gtest.h>

#include "tests/CommunProduits/Application/BoucleMemoireEssai.h"

namespace {

// Writes its runs and errors into the journal; Etat and Executer do what the test scripts.
class TTraitementEssai final : public TTraitementDiffere {
 public:
  // Without AEtat the base class decides whether the processing is ready; without AExecuter a run
  // only writes its name.
  TTraitementEssai(std::vector<std::string>& AJournal, std::string ANom,
                   std::function<uint8_t(bool)> AEtat = nullptr,
                   std::function<void()> AExecuter = nullptr, bool AGereErreur = true)
      : FJournal(AJournal),
        FEtat(std::move(AEtat)),
        FExecuter(std::move(AExecuter)),
        FGereErreur(AGereErreur) {
    FNom = DepuisUtf8(ANom);
  }

  void Executer() override {
    FJournal.push_back(EnUtf8(FNom));
    if (FExecuter) FExecuter();
  }
  uint8_t Etat(bool AArretEnCours) override {
    return FEtat ? FEtat(AArretEnCours) : TTraitementDiffere::Etat(AArretEnCours);
  }
  bool SurErreur(bool AEnExecution, const std::exception& AException) override {
    FJournal.push_back(EnUtf8(FNom) + (AEnExecution ? " erreur exécution " : " erreur état ") +
                       AException.what());
    // The answer is scripted so that a test can also play a processing that does not deal with its
    // own error.
    return FGereErreur;
  }

 private:
  std::vector<std::string>& FJournal;
  std::function<uint8_t(bool)> FEtat;
  std::function<void()> FExecuter;
  bool FGereErreur;
};

class GestionTraitementDiffereTest : public TBoucleMemoireEssai {
 protected:
  // The manager receives a function, not a value, so it sees the loop's termination state as it is
  // at each call.
  GestionTraitementDiffereTest()
      : FGestion(CreerReference<TGestionTraitementDiffere>(
            [this] { return FBoucle->GetTerminaisonEnCours(); })) {}
  // Stops the manager while the loop, owned by the base class, still exists.
  ~GestionTraitementDiffereTest() override { FGestion->Arreter(); }

  template <class... A>
  void Ajouter(bool ABouclePrincipale, A&&... AArguments) {
    // The remaining arguments go on to the TTraitementEssai constructor, after the shared journal.
    FGestion->Ajouter(CreerReference<ITraitementDiffere, TTraitementEssai>(
                          FJournal, std::forward<A>(AArguments)...),
                      ABouclePrincipale);
  }

  IPtr<TGestionTraitementDiffere> FGestion;
};

using Journal = std::vector<std::string>;

TEST_F(GestionTraitementDiffereTest, QueuedProcessingsRunOnePerPassInOrderWithoutSleeping) {
  Ajouter(false, "A");
  Ajouter(false, "B");
  Ajouter(true, "C");
  EXPECT_TRUE(FGestion->GetTimerActif());
  // The idle queue keeps the loop awake; the main-loop queue runs once the idle one is done.
  Passe();
  Passe();
  EXPECT_EQ(FJournal, (Journal{"A", "B", "C", "sommeil"}));
  EXPECT_FALSE(FGestion->GetTimerActif()) << "both queues are empty";
  // A recorded sleep of 0 stands for one without a limit: with nothing left to do, the loop only
  // waits for events.
  EXPECT_EQ(FSources->Sommeils(), std::vector<int64_t>{0});
}

TEST_F(GestionTraitementDiffereTest, NotReadyProcessingLetsLoopSleepOnTimerUntilItIsReady) {
  // Ready after 1200 ticks while each sleep lasts at most 500: two sleeps reach 1000, too early,
  // and the third reaches 1500. The processing then runs and the fourth sleep has no limit.
  const int64_t pret = FHorloge.Tick() + 1200;
  // 0 says ready to run, 1 says wait.
  Ajouter(false, "A", [this, pret](bool) -> uint8_t { return FHorloge.Tick() >= pret ? 0 : 1; });
  // The bound of seven passes ends the loop even if the processing never runs.
  for (int i = 0; i < 7 && FJournal.empty(); ++i) Passe();
  // Once it ran, the timer is off: the next sleep has no limit.
  EXPECT_EQ(FJournal, (Journal{"A", "sommeil"}));
  EXPECT_EQ(FSources->Sommeils(), (std::vector<int64_t>{500, 500, 500, 0}));
  EXPECT_FALSE(FGestion->GetTimerActif());
}

TEST_F(GestionTraitementDiffereTest, WhileTerminatingBaseProcessingsAreDroppedUnrun) {
  Ajouter(false, "A");
  // Termination is asked for before any pass, so "A" is still queued when the loop begins to end;
  // it must be dropped without writing its name.
  FBoucle->Terminer();
  Passe();  // the quit message
  Passe();
  EXPECT_EQ(FJournal, Journal{"quitter"});
  EXPECT_FALSE(FGestion->GetTraitementsEnAttente());
}

TEST_F(GestionTraitementDiffereTest, ErrorsNeverStopTheQueueAndEAbortIsSilent) {
  // An error while the state is read means the processing is not run: the journal gets the error
  // line but no plain "etat".
  Ajouter(false, "etat", [](bool) -> uint8_t { throw Exception(u"e"); });
  // EAbort leaves only the name of the run, with no error line after it.
  Ajouter(false, "abandon", nullptr, [] { throw EAbort(u""); });
  Ajouter(false, "erreur", nullptr, [] { throw Exception(u"x"); });
  // SurErreur answers false here, and "dernier" must still run after it.
  Ajouter(
      false, "etat-non-gere", [](bool) -> uint8_t { throw Exception(u"f"); }, nullptr, false);
  Ajouter(false, "dernier");
  for (int i = 0; i < 5; ++i) Passe();
  EXPECT_EQ(FJournal,
            (Journal{"etat erreur état e", "abandon", "erreur", "erreur erreur exécution x",
                     "etat-non-gere erreur état f", "dernier", "sommeil"}));
}

TEST_F(GestionTraitementDiffereTest, ArreterDropsBothQueuesAndLeavesTheServices) {
  Ajouter(false, "A");
  Ajouter(true, "B");
  EXPECT_TRUE(FGestion->ContientTraitement(u"B"));
  // Names are compared with their case.
  EXPECT_FALSE(FGestion->ContientTraitement(u"b"));
  FGestion->Arreter();
  EXPECT_FALSE(FGestion->GetTraitementsEnAttente());
  EXPECT_FALSE(FGestion->GetTimerActif());
  // A further pass shows that nothing dropped by Arreter still runs: the loop just sleeps.
  Passe();
  EXPECT_EQ(FJournal, Journal{"sommeil"});
  EXPECT_FALSE(FGestion->AjouterMenu(u"mnuQuitter", nullptr, true, false));
}

}  // namespace
