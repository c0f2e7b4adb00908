/*
 * Checks the base entity through a minimal subclass: what it attaches, when it refreshes, and in
 * which order it comes apart. The objects involved write to one journal owned by the fixture, and
 * each test compares that journal with the exact sequence expected. Refresh requests go through
 * the deferred-processing manager, so a test makes its request, then calls ServirApres to move the
 * manual clock and run one pass of the main-loop services. Releasing the last reference to the
 * entity sets off its end, which the journal records too.
 */
#include "console/application/EntiteAdministrable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/application/TraitementDiffereEntite.h"
#include "tests/Support/Support.h"
#include "tests/console/application/EntitesEssai.h"

namespace {

// The least entity: it writes the steps of its end to the journal.
class TEntiteEssai final : public TEntiteAdministrable {
 public:
  KZ_CLASSE(TEntiteEssai, TEntiteAdministrable)
  TEntiteEssai(TJournalEntite& AJournal, IPtr<IGestionTraitementDiffere> AGestion)
      : TEntiteAdministrable(nullptr, std::move(AGestion), u"Icone", u"IconeGrande"),
        FJournal(AJournal) {}

  uint8_t GetGenre() override { return 2; }
  bool EstAccessible() override { return true; }
  String GetMessageHTML() override { return {}; }
  bool Authentifier() override { return true; }
  void SetVerrouille(bool AValeur) override { FVerrouille = AValeur; }

 protected:
  // A virtual call made from the base constructor would not reach this override, so the collection
  // has to be made once construction is over; entities are therefore created through
  // CreerEntiteAdministrable and not with a plain new.
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
    return std::make_unique<TCollectionAffichage>(nullptr);
  }
  void TerminerEntite() override {
    // Written before the base class's own end runs, so the entry tells the state on entry. The
    // pages are still there at this point and gone when the subscribers are told.
    FJournal.push_back(GetCollectionAffichage() ? "fin, pages présentes" : "fin sans pages");
    TEntiteAdministrable::TerminerEntite();
  }

 private:
  // A reference to the fixture's journal, which must outlive the entity since the entity still
  // writes to it while ending.
  TJournalEntite& FJournal;
};

// An attached object that is not refreshable.
class TObjetAttacheEssai final : public TObject {
 public:
  KZ_CLASSE(TObjetAttacheEssai, TObject)
  explicit TObjetAttacheEssai(TJournalEntite& AJournal) : FJournal(AJournal) {}
  ~TObjetAttacheEssai() override { FJournal.push_back("~attaché"); }

 private:
  TJournalEntite& FJournal;
};

// Never attached to an entity, so that looking it up exercises the failure.
class TClasseAbsenteEssai final : public TObject {
 public:
  KZ_CLASSE(TClasseAbsenteEssai, TObject)
};

// Tells the journal whether the attached objects and the pages are still there when it is told.
class TAbonneAvantDestructionEssai final
    : public TImplemente<TObjetInterfacable, IAbonneAvantDestructionEntiteAdministrable> {
 public:
  // Freed at its last release, unlike TActualisableEssai: nothing but the references held on it
  // keeps it alive.
  TAbonneAvantDestructionEssai(TJournalEntite& AJournal, TEntiteEssai& AEntite)
      : TImplemente(true), FJournal(AJournal), FEntite(AEntite) {}

  void AvantDestructionEntite(const IPtr<IInterface>& AEntite) override {
    EXPECT_EQ(AEntite.get(), FEntite.CommeInterface());
    // Both lookups run inside the notice itself, so the journal tells what a subscriber can still
    // reach at that moment, not what is left afterwards.
    FJournal.push_back(std::string("avant destruction, objet ") +
                       (FEntite.GetObjet<TObjetAttacheEssai>() ? "présent" : "absent") +
                       (FEntite.GetCollectionAffichage() ? ", pages présentes" : ", sans pages"));
  }

 private:
  TJournalEntite& FJournal;
  // A plain reference on purpose: a counted one would form a cycle, entity to subscriber to
  // entity, and the entity's last release would never come.
  TEntiteEssai& FEntite;
};

// Classes that other refreshable objects are attached under: one object per class.
const TClasse kClasseActualisablePrioritaire{u"TActualisablePrioritaireEssai",
                                             &TActualisableEssai::Classe(),
                                             sizeof(TActualisableEssai), __FILE__};
// An entity takes one object per class. These two descriptors and the class's own give three
// distinct keys, so three TActualisableEssai can be attached to the same entity.
const TClasse kClasseNonActualisee{u"TNonActualiseEssai", &TActualisableEssai::Classe(),
                                   sizeof(TActualisableEssai), __FILE__};

class EntiteAdministrable : public EntitesEssai {
 protected:
  IPtr<TEntiteEssai> Creer() { return CreerEntiteAdministrable<TEntiteEssai>(FJournal, FGestion); }
  // Attaches a refreshable object, owned, in the list APrioritaire says.
  void Attacher(TEntiteEssai& AEntite, const std::string& ANom, bool APrioritaire,
                bool ALever = false) {
    // The three flags at the end of EnregistrerObjet are, in order: put the object in a refresh
    // list, make that the priority list, and hand its ownership to the entity. Here the entity
    // frees the object, which writes "~" and its name.
    auto* objet = ::Creer<TActualisableEssai>(FJournal, ANom, ALever);
    AEntite.EnregistrerObjet(APrioritaire ? kClasseActualisablePrioritaire
                                          : TActualisableEssai::Classe(),
                             objet, true, APrioritaire, true);
  }
};

TEST_F(EntiteAdministrable, AttachedObjectsAreOnePerClassAndOutliveTheSubscribersNotice) {
  IPtr<TEntiteEssai> entite = Creer();
  ASSERT_NE(entite->GetCollectionAffichage(), nullptr) << "pages made after construction";
  entite->EnregistrerObjet(new TObjetAttacheEssai(FJournal), false, false, true);
  Attacher(*entite, "actualisable", false);
  EXPECT_NE(entite->GetObjet<TObjetAttacheEssai>(), nullptr);

  // On the stack, hence attached without ownership. Its class is already taken, so it is refused,
  // and its own "~attaché" is written only when the test returns, after the journal has been
  // compared.
  TObjetAttacheEssai second(FJournal);
  EXPECT_THROW(entite->EnregistrerObjet(&second, false, false, false), EListError);
  // A class that was not attached raises with its name in the message; the lookup does not return
  // null.
  EXPECT_RAISES_MESSAGE(entite->GetObjet<TClasseAbsenteEssai>(), Exception,
                        u"Classe non recensée TClasseAbsenteEssai");

  entite->GetInvocateurAvantDestruction()->Ajouter(
      CreerReference<IAbonneAvantDestructionEntiteAdministrable, TAbonneAvantDestructionEssai>(
          FJournal, *entite));
  // The last reference goes here and the whole end runs before the next line, so the journal is
  // complete when it is read.
  entite = nullptr;
  EXPECT_EQ(FJournal, (TJournalEntite{"fin, pages présentes",
                                      "avant destruction, objet présent, sans pages",
                                      "~actualisable", "~attaché"}))
      << "pages freed first, subscribers told while the objects live, the last attached freed "
         "first";
}

TEST_F(EntiteAdministrable, AForcedRefreshRunsPriorityThenOrdinaryObjectsOnceAndOnlyWhenActive) {
  IPtr<TEntiteEssai> entite = Creer();
  // Attached first and raising, yet expected second: the order comes from the priority list, not
  // from the order of attachment, and the object after it must still be refreshed.
  Attacher(*entite, "ordinaire", false, true);
  Attacher(*entite, "prioritaire", true);
  auto* nonActualise = ::Creer<TActualisableEssai>(FJournal, "non actualisé");
  // With all three flags false the entity neither refreshes nor owns this object. Only
  // AjouterActualisable below gets it refreshed, and the test has to free it.
  entite->EnregistrerObjet(kClasseNonActualisee, nonActualise, false, false, false);
  entite->AjouterActualisable(IPtr<IActualisable>(nonActualise), false);
  entite->AjouterActualisable(IPtr<IActualisable>(nonActualise), false);

  // A request made while refreshing is off is not kept for later: nothing is left waiting in the
  // manager.
  entite->Actualiser();
  ServirApres(0);
  EXPECT_EQ(FJournal, TJournalEntite{}) << "refreshing is off at creation: dropped";
  EXPECT_FALSE(FGestion->GetTraitementsEnAttente());

  entite->SetActualisationActive(true);
  entite->Actualiser();
  ServirApres(0);
  // The exchange empties the journal as it reads it, so the next check sees only what happens from
  // here on.
  EXPECT_EQ(std::exchange(FJournal, {}),
            (TJournalEntite{"prioritaire", "ordinaire", "non actualisé"}))
      << "an exception of one object is swallowed, an object added twice refreshed once";
  ServirApres(10000);
  EXPECT_EQ(FJournal, TJournalEntite{}) << "once, nothing queued again";
  EXPECT_FALSE(FGestion->GetTraitementsEnAttente());

  // One removal undoes both additions, and the second removal, of an object no longer there, does
  // nothing.
  entite->EnleverActualisable(nonActualise, false);
  entite->EnleverActualisable(nonActualise, false);
  // With false as first argument the priority list is left out: "prioritaire" does not appear
  // although its object is still attached.
  entite->ForcerActualisation(false, 0, 0);
  ServirApres(0);
  EXPECT_EQ(std::exchange(FJournal, {}), TJournalEntite{"ordinaire"});
  // The entity goes first, because it still holds this object under its class even though the
  // object left the refresh list.
  entite = nullptr;
  Detruire(nonActualise);
}

// Refreshes at once, then every 400 ms until the deadline, 4 s later; a failing object does not
// stop the repetition, and the processings leave no subscription behind.
TEST_F(EntiteAdministrable, AForcedRefreshDuringFourSecondsRepeatsEvery400MsUntilItsDeadline) {
  IPtr<TEntiteEssai> entite = Creer();
  Attacher(*entite, "x", true, true);
  entite->SetActualisationActive(true);
  const int64_t debut = MaintenantTick();
  entite->ForcerActualisationPendant(4000, 400);
  std::vector<int64_t> instants;
  // The first pass does not move the clock, so a refresh made at once is recorded at 0. The loop
  // runs on to 5000 ms, far enough to catch a repetition at 4400 that should not happen.
  for (int64_t pas = 0; pas <= 5000; pas += 100) {
    ServirApres(pas == 0 ? 0 : 100);
    if (!FJournal.empty()) instants.push_back(MaintenantTick() - debut);
    FJournal.clear();
  }
  // One refresh at once and 4000 / 400 = 10 repetitions give 11 instants; the one that falls
  // exactly on the deadline still counts.
  EXPECT_EQ(instants, (std::vector<int64_t>{0, 400, 800, 1200, 1600, 2000, 2400, 2800, 3200, 3600,
                                            4000}));
  EXPECT_FALSE(FGestion->GetTraitementsEnAttente());
  EXPECT_EQ(entite->GetInvocateurAvantDestruction()->Nombre(), 0);
}

TEST_F(EntiteAdministrable, SwitchingRefreshingOffDropsThePendingRepetition) {
  IPtr<TEntiteEssai> entite = Creer();
  Attacher(*entite, "x", true);
  entite->SetActualisationActive(true);
  entite->ForcerActualisationPendant(4000, 400);
  ServirApres(0);
  ASSERT_EQ(std::exchange(FJournal, {}), TJournalEntite{"x"});
  ASSERT_TRUE(FGestion->GetTraitementsEnAttente());
  entite->SetActualisationActive(false);
  ServirApres(400);
  EXPECT_FALSE(FGestion->GetTraitementsEnAttente());
  // Switching on again must not revive the dropped repetition. Only 800 ms have passed by the
  // final check, well before the 4000 ms deadline, so the silence cannot be put down to its
  // expiry.
  entite->SetActualisationActive(true);
  ServirApres(400);
  EXPECT_EQ(FJournal, TJournalEntite{});
}

// The processing forgets its entity when told, and is dropped without touching it (ASan watches
// the entity's memory): queued and never run, or queued again after a first refresh.
TEST_F(EntiteAdministrable, AnEntityDestroyedWithForcedRefreshesQueuedLeavesThemInert) {
  for (const bool dejaExecute : {false, true}) {
    SCOPED_TRACE(dejaExecute ? "queued again" : "never run");
    IPtr<TEntiteEssai> entite = Creer();
    Attacher(*entite, "x", true);
    entite->SetActualisationActive(true);
    entite->ForcerActualisationPendant(4000, 400);
    // This pass runs the first refresh and leaves the next one due 400 ms later; without it the
    // very first processing is still waiting when the entity goes.
    if (dejaExecute) ServirApres(0);
    ASSERT_TRUE(FGestion->GetTraitementsEnAttente());
    entite = nullptr;
    // The entity's end has just written its own entries; clearing them leaves room only for a
    // refresh that came too late.
    FJournal.clear();
    ServirApres(400);
    EXPECT_FALSE(FGestion->GetTraitementsEnAttente());
    EXPECT_EQ(FJournal, TJournalEntite{});
  }
}

}  // namespace
