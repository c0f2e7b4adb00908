/*
 * Exercises the process-wide registry behind the static TServicesApplication calls: services are
 * filed by trigger and priority, a pass runs those of one trigger, and a stop deactivates and
 * releases them. Scripted services write to FJournal when they run, are deactivated or are
 * destroyed, so one ordered list shows execution, stop and lifetime. Whether the main loop is
 * active when a service is added decides which lists receive it, so SetBouclePrincipaleActive has
 * to come before the additions it should affect. Several scripts call the registry back from
 * inside a pass or a stop, which fixes its re-entrancy rules.
 */
#include "CommunProduits/Execution/ServicesApplication.h"

#include <stdexcept>

#include "CommunProduits/Execution/ArretApplication.h"
#include "CommunProduits/Execution/ConditionAttenteBouclePrincipale.h"
#include "tests/Support/ServicesScriptes.h"
#include "tests/Support/Support.h"

namespace {

using Journal = std::vector<std::string>;

class ServicesApplication : public TEnvironnementServices {};

TEST_F(ServicesApplication, InvoquerWithNothingRegisteredIsTrueAndEnleverFindsNothing) {
  int service = 0;
  // The address is that of a plain int, so this works only while Enlever compares pointers and
  // never calls through the one it is given.
  EXPECT_FALSE(TServicesApplication::Enlever(reinterpret_cast<IServiceVesk*>(&service)));
  // An empty pass yields True, the neutral value when results are combined with And.
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiBouclePrincApp));
}

TEST_F(ServicesApplication, PassRunsActiveServicesByPriorityThenOrderAndAndsTheirResults) {
  AjouterScripte(FJournal, "dernier", dsiIdle, psiEnDernier);
  AjouterScripte(FJournal, "indifferent-faux", dsiIdle, psiIndifferent, [] { return false; });
  AjouterScripte(FJournal, "premier", dsiIdle, psiEnPremier);
  // This script also returns False, but the result is already False because of "indifferent-faux";
  // only its absence from the journal proves that it was skipped.
  TServiceScripte* inactif =
      AjouterScripte(FJournal, "inactif", dsiIdle, psiEnPremier, [] { return false; });
  inactif->SetActif(false);
  AjouterScripte(FJournal, "indifferent", dsiIdle, psiIndifferent);
  // SetActif(false) writes a journal line of its own, which must go before the order of the pass
  // is compared.
  FJournal.clear();

  EXPECT_FALSE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(FJournal, (Journal{"premier", "indifferent-faux", "indifferent", "dernier"}))
      << "a False result must not stop the others; an inactive service never runs";
}

TEST_F(ServicesApplication, AjouterAgainMovesTheServiceToItsNewTriggerAndPriority) {
  TServicesApplication::SetBouclePrincipaleActive(true);
  const auto service = CreerReference<IServiceVesk, TServiceScripte>(FJournal, "s");
  AjouterScripte(FJournal, "autre", dsiBouclePrincApp, psiEnDernier);
  // The first call files the service under dsiIdle and returns True; the second, for a service
  // already known, returns False yet still moves it. The last argument, False there, does not
  // deactivate it, since it runs below.
  EXPECT_TRUE(TServicesApplication::Ajouter(service, dsiIdle, psiIndifferent, true));
  EXPECT_FALSE(TServicesApplication::Ajouter(service, dsiBouclePrincApp, psiEnPremier, false));

  TServicesApplication::Invoquer(dsiIdle);
  TServicesApplication::Invoquer(dsiBouclePrincApp);
  // The idle pass adds nothing, as the service has left that list. The main loop pass then runs
  // "s" (psiEnPremier) before "autre" (psiEnDernier), although "autre" was added to that trigger
  // first.
  EXPECT_EQ(FJournal, (Journal{"s", "autre"}));
}

TEST_F(ServicesApplication, WithoutMainLoopMainLoopServicesLiveInTheIdleListsForGood) {
  AjouterScripte(FJournal, "avant", dsiBouclePrincApp);
  // With no main loop active, both triggers lead to the same idle lists, so the service runs once
  // for each of the two passes.
  TServicesApplication::Invoquer(dsiBouclePrincApp);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FJournal, (Journal{"avant", "avant"}));

  FJournal.clear();
  // Activating the loop affects later additions only: "avant" stays in the idle lists and is not
  // seen by a main loop pass any more, while "apres" goes to the main loop lists.
  TServicesApplication::SetBouclePrincipaleActive(true);
  AjouterScripte(FJournal, "apres", dsiBouclePrincApp);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FJournal, (Journal{"avant"}));
  FJournal.clear();
  TServicesApplication::Invoquer(dsiBouclePrincApp);
  EXPECT_EQ(FJournal, (Journal{"apres"}));
}

TEST_F(ServicesApplication, RaisingServicesAreSkippedAndLeaveTheirNonReentrantSection) {
  AjouterScripte(FJournal, "exception", dsiIdle, psiIndifferent,
                 []() -> bool { throw Exception(u"échec"); });
  AjouterScripte(FJournal, "std", dsiIdle, psiIndifferent,
                 []() -> bool { throw std::runtime_error("échec"); });
  AjouterScripte(FJournal, "vrai", dsiIdle);

  for (int passe = 0; passe < 2; ++passe) {
    FJournal.clear();
    // A service that raises counts as neither True nor False: the result stays True and the
    // services after it still run.
    EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
    // Without SortirNonReentrant, the second pass would find them still running.
    EXPECT_EQ(FJournal, (Journal{"exception", "std", "vrai"})) << "passe " << passe;
  }
}

TEST_F(ServicesApplication, OtherExceptionsPropagateAfterLeavingTheNonReentrantSection) {
  bool lever = true;
  // An int derives from neither Exception nor std::exception, so the pass lets it through. The
  // flag is captured by reference, which lets the same service succeed on the second pass.
  AjouterScripte(FJournal, "bogue", dsiIdle, psiIndifferent, [&]() -> bool {
    if (lever) throw 42;
    return true;
  });
  EXPECT_THROW(TServicesApplication::Invoquer(dsiIdle), int);
  lever = false;
  FJournal.clear();
  TServicesApplication::Invoquer(dsiIdle);
  // Had the service still been marked as running, the second pass would have skipped it and left
  // the journal empty.
  EXPECT_EQ(FJournal, (Journal{"bogue"}));
}

TEST_F(ServicesApplication, ChangesDuringAPassTakeEffectAtTheNextPass) {
  TServiceScripte* retire = nullptr;
  bool premierePasse = true;
  // Captured by reference because retire gets its value only after this lambda is built. The
  // premierePasse flag keeps the second pass from adding another "ajoute" and removing a service
  // that is already gone.
  AjouterScripte(FJournal, "modifie", dsiIdle, psiIndifferent, [&] {
    if (premierePasse) {
      AjouterScripte(FJournal, "ajoute", dsiIdle, psiEnPremier);
      // The registry held the only reference: the snapshot keeps it alive for this pass.
      EXPECT_TRUE(TServicesApplication::Enlever(retire));
      premierePasse = false;
    }
    return true;
  });
  retire = AjouterScripte(FJournal, "retire", dsiIdle);

  TServicesApplication::Invoquer(dsiIdle);
  // "retire" still runs although it was removed before its turn, and is destroyed only after that.
  // "ajoute" has the highest priority but waits for the next pass, where it comes first.
  EXPECT_EQ(FJournal, (Journal{"modifie", "retire", "retire.détruit"}));
  FJournal.clear();
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FJournal, (Journal{"ajoute", "modifie"}));
}

TEST_F(ServicesApplication, ServiceThatRemovesItselfDuringItsRunLivesUntilItReturns) {
  TServiceScripte* service = nullptr;
  service = AjouterScripte(FJournal, "seul", dsiIdle, psiIndifferent, [&] {
    // This drops the registry's reference while the service's own script is executing; the two
    // journal entries that follow show that destruction waits for the return.
    TServicesApplication::Enlever(service);
    FJournal.push_back("encore vivant");
    return true;
  });
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FJournal, (Journal{"seul", "encore vivant", "seul.détruit"}));
}

TEST_F(ServicesApplication, NestedPassSkipsTheServiceRunningFurtherUpWithoutLoweringTheResult) {
  bool resultatImbrique = false;
  AjouterScripte(FJournal, "exterieur", dsiIdle, psiIndifferent, [&] {
    // The nested pass finds "exterieur" running and steps over it; without that rule the script
    // would call itself without end. The nested pass runs "autre", then the outer one runs it
    // again, hence its two entries.
    resultatImbrique = TServicesApplication::Invoquer(dsiIdle);
    return true;
  });
  AjouterScripte(FJournal, "autre", dsiIdle);

  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_TRUE(resultatImbrique);
  EXPECT_EQ(FJournal, (Journal{"exterieur", "autre", "autre"}));
}

TEST_F(ServicesApplication, ArreterDeactivatesEachServiceOnceInOrderAndEmptiesTheTrigger) {
  TServiceScripte* a = AjouterScripte(FJournal, "a", dsiIdle, psiEnPremier);
  TServiceScripte* b = AjouterScripte(FJournal, "b", dsiIdle, psiEnPremier);
  TServiceScripte* c = AjouterScripte(FJournal, "c", dsiIdle, psiEnDernier);
  AjouterScripte(FJournal, "boucle", dsiBouclePrincApp);  // in the idle lists: no main loop
  // Deactivation re-enters: a removes b, still to be walked; b removes itself.
  a->SurDesactivation = [&] { TServicesApplication::Enlever(b); };
  b->SurDesactivation = [&] { EXPECT_FALSE(TServicesApplication::Enlever(b)); };
  c->SurDesactivation = [&] { EXPECT_TRUE(TServicesApplication::Enlever(c)); };

  TServicesApplication::Arreter(dsiIdle);
  EXPECT_EQ(SansDestructions(FJournal), (Journal{"a.SetActif(False)", "b.SetActif(False)",
                                                 "boucle.SetActif(False)", "c.SetActif(False)"}));
  // Eight entries are four deactivations plus four destructions, so no reference is left behind.
  EXPECT_EQ(FJournal.size(), 8u) << "the registry released every service";
  EXPECT_TRUE(TServicesApplication::GetArretEnCours(dsiIdle));
  // The stop is recorded by trigger: "boucle" was stopped along with the idle lists, yet its own
  // trigger is not marked as stopping.
  EXPECT_FALSE(TServicesApplication::GetArretEnCours(dsiBouclePrincApp));

  FJournal.clear();
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_TRUE(FJournal.empty());
}

TEST_F(ServicesApplication, AfterArreterAjouterIsRefusedUnlessTheMainLoopTriggerStillRuns) {
  TServicesApplication::Arreter(dsiIdle);
  const auto refuse = CreerReference<IServiceVesk, TServiceScripte>(FJournal, "refusé");
  EXPECT_RAISES_MESSAGE(TServicesApplication::Ajouter(refuse, dsiIdle, psiIndifferent, true),
                        Exception, u"Arrêt de l'application en cours...");
  // The refusal comes before any change: the service is neither activated nor registered.
  EXPECT_FALSE(refuse->GetActif());
  EXPECT_FALSE(TServicesApplication::Enlever(refuse.get()));

  // Served as dsiIdle, into the emptied idle list, until dsiBouclePrincApp stops too.
  EXPECT_TRUE(TServicesApplication::Ajouter(refuse, dsiBouclePrincApp, psiIndifferent, true));
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FJournal, (Journal{"refusé"}));
  TServicesApplication::Arreter(dsiBouclePrincApp);
  EXPECT_RAISES_MESSAGE(
      TServicesApplication::Ajouter(refuse, dsiBouclePrincApp, psiIndifferent, true), Exception,
      u"Arrêt de l'application en cours...");
}

TEST_F(ServicesApplication, ArreterStopsEveryServiceEvenWhenOneRaisesThenReportsIt) {
  TServiceScripte* a = AjouterScripte(FJournal, "a", dsiIdle);
  AjouterScripte(FJournal, "b", dsiIdle);
  // The exception from a must not keep b from being deactivated; it reaches the caller only after
  // the whole list has been handled and released.
  a->SurDesactivation = [] { throw Exception(u"refus"); };

  EXPECT_RAISES_MESSAGE(TServicesApplication::Arreter(dsiIdle), Exception, u"refus");
  EXPECT_EQ(SansDestructions(FJournal), (Journal{"a.SetActif(False)", "b.SetActif(False)"}));
  // Two deactivations and two destructions make four, so the service that raised is released as
  // well.
  EXPECT_EQ(FJournal.size(), 4u) << "the registry released every service";
}

TEST(ArretApplication, ExceptionIsTheSilentAbortWithTheStopText) {
  const EAbort e = CreerExceptionArretApplication();
  EXPECT_EQ(e.NomClasse(), u"EAbort");
  EXPECT_EQ(e.Message(), u"Arrêt de l'application en cours...");
}

TEST_F(ServicesApplication, MainLoopConditionRunsMainLoopServicesOnlyAfterProcessing) {
  TServicesApplication::SetBouclePrincipaleActive(true);
  bool encore = true;
  // The result is inverted on its way out: while encore is true the service returns False, and the
  // condition then reports True.
  AjouterScripte(FJournal, "boucle", dsiBouclePrincApp, psiIndifferent, [&] { return !encore; });
  const IPtr<IConditionFinDAttente> condition = CreerConditionAttenteBouclePrincipale();

  // With these arguments the services are not run at all, which the empty journal confirms. Only
  // the two later calls run "boucle", giving the final size of 2.
  EXPECT_FALSE(condition->EstAtteinte(true, false));
  EXPECT_TRUE(FJournal.empty());
  EXPECT_TRUE(condition->EstAtteinte(false, true)) << "a service asked to be called again";
  encore = false;
  EXPECT_FALSE(condition->EstAtteinte(false, true));
  EXPECT_EQ(FJournal.size(), 2u);
}

}  // namespace
