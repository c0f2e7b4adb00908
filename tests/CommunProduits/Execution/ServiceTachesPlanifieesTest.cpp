/*
 * Checks the scheduled tasks attached to the application's service triggers: invoking a trigger
 * checks the tasks added to it, in the order they were added. A task writes its name to the
 * fixture's journal when checked, so the journal shows which ones were reached, how often and in
 * what order.
 */
#include "CommunProduits/Execution/ServiceTachesPlanifiees.h"

#include <functional>
#include <stdexcept>

#include "tests/Support/ServicesScriptes.h"
#include "tests/Support/Support.h"

namespace {

using Journal = std::vector<std::string>;

class TTacheComptee : public TImplemente<TObjetInterfacable, ITachePlanifieeMin> {
 public:
  KZ_CLASSE(TTacheComptee, TObjetInterfacable)
  TTacheComptee(Journal& AJournal, std::string ANom, std::function<void()> AAction = nullptr)
      : TImplemente(true), FJournal(AJournal), FNom(std::move(ANom)), FAction(std::move(AAction)) {}
  bool ExecuterSiEcheance() override {
    // Written before the action, so a task that raises still leaves its name.
    FJournal.push_back(FNom);
    if (FAction) FAction();
    return true;
  }

 private:
  // Belongs to the fixture, so a task must not be checked once the fixture is gone.
  Journal& FJournal;
  std::string FNom;
  std::function<void()> FAction;
};

class TachesPlanifiees : public TEnvironnementServices {
 protected:
  IPtr<ITachePlanifieeMin> Tache(std::string ANom, std::function<void()> AAction = nullptr) {
    return CreerReference<ITachePlanifieeMin, TTacheComptee>(FJournal, std::move(ANom), AAction);
  }
};

TEST_F(TachesPlanifiees, TaskRegisteredTwiceIsCheckedTwiceAndEnleverRemovesOne) {
  const IPtr<ITachePlanifieeMin> tache = Tache("t");
  TSingletonTachesPlanifiees::Ajouter(tache, dsiIdle);
  TSingletonTachesPlanifiees::Ajouter(tache, dsiIdle);
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(FJournal, (Journal{"t", "t"}));

  FJournal.clear();
  // Removal goes by pointer and takes away a single registration: one of the two is left, and the
  // next invocation logs one "t".
  TSingletonTachesPlanifiees::Enlever(tache.get(), dsiIdle);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FJournal, Journal{"t"});
}

TEST_F(TachesPlanifiees, EachTriggerChecksItsOwnTasks) {
  TServicesApplication::SetBouclePrincipaleActive(true);
  TSingletonTachesPlanifiees::Ajouter(Tache("boucle"), dsiBouclePrincApp);
  TSingletonTachesPlanifiees::Ajouter(Tache("idle"), dsiIdle);
  TServicesApplication::Invoquer(dsiBouclePrincApp);
  EXPECT_EQ(FJournal, Journal{"boucle"});
}

TEST_F(TachesPlanifiees, RaisingTaskDoesNotKeepTheFollowingOnesFromBeingChecked) {
  // One library exception and one standard exception: neither escapes from Invoquer, which goes on
  // to the third task and still returns true.
  TSingletonTachesPlanifiees::Ajouter(Tache("exception", [] { throw Exception(u"échec"); }),
                                      dsiIdle);
  TSingletonTachesPlanifiees::Ajouter(Tache("std", [] { throw std::logic_error("échec"); }),
                                      dsiIdle);
  TSingletonTachesPlanifiees::Ajouter(Tache("suivante"), dsiIdle);
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(FJournal, (Journal{"exception", "std", "suivante"}));
}

TEST_F(TachesPlanifiees, EnleverBeforeAnyAjouterCreatesNoService) {
  // The temporary task lives until the end of this statement, long enough for its raw pointer to
  // be used.
  TSingletonTachesPlanifiees::Enlever(Tache("t").get(), dsiIdle);
  // Had the services been created, they would now be registered and this stop would reach them.
  TServicesApplication::Arreter(dsiIdle);
  // This first Ajouter has to register a service, which the stopped dsiIdle refuses with this
  // text.
  EXPECT_RAISES_MESSAGE(TSingletonTachesPlanifiees::Ajouter(Tache("t"), dsiIdle), Exception,
                        u"Arrêt de l'application en cours...");
}

}  // namespace
