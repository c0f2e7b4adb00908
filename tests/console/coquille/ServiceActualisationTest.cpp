/*
 * Checks when the refresh service calls its objects, in which order, and when it lets go of them.
 * Each test object writes its name to a shared journal when refreshed and "~name" when destroyed,
 * so one list of strings shows calls and lifetimes together. Time comes from the test clock:
 * TourIdle moves it forward, fires one idle event and hands back what was journalled. Tests either
 * go through these idle turns or force a pass directly with Actualiser.
 */
#include "console/coquille/ServiceActualisation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BoitesCombinees.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

using TJournalActualisations = std::vector<std::string>;

// Writes its name to the journal when refreshed, then does what it is told; "~name" when freed.
class TObjetActualisable final : public TImplemente<TObjetInterfacable, IActualisable> {
 public:
  TObjetActualisable(TJournalActualisations& AJournal, std::string ANom,
                     std::function<void()> AAction)
      : TImplemente(true), FJournal(AJournal), FNom(std::move(ANom)), FAction(std::move(AAction)) {}
  ~TObjetActualisable() override { FJournal.push_back("~" + FNom); }

  void Actualiser() override {
    FJournal.push_back(FNom);
    if (FAction) FAction();
    // After the action: the object must still be alive when the action removed it.
    ++FActualisations;
  }

 private:
  // Held by reference, so the journal must outlive the object: the destructor writes to it too.
  TJournalActualisations& FJournal;
  std::string FNom;
  std::function<void()> FAction;
  int FActualisations = 0;
};

class ServiceActualisation : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  // The period is given in seconds: 10 here is read back as 10000 by GetPeriode.
  ServiceActualisation() : FService(Creer<TServiceVeskActualisation>(10)) {}
  // FService is null when a test has already stopped the service. Stopping in the destructor body
  // matters because FJournal still exists then, and objects released by the stop write to it.
  ~ServiceActualisation() override {
    if (FService) FService->Arreter();
  }

  void Ajouter(const std::string& ANom, bool APrioritaire, std::function<void()> AAction = {}) {
    FService->Ajouter(
        CreerReference<IActualisable, TObjetActualisable>(FJournal, ANom, std::move(AAction)),
        APrioritaire);
  }
  // One idle turn of the loop after AMs of the clock; what it refreshed, the journal emptied.
  TJournalActualisations TourIdle(int64_t AMs) {
    Attendre(AMs);
    TServicesApplication::Invoquer(dsiIdle);
    // The exchange empties the journal as it returns it, so each call reports its own turn and
    // nothing earlier.
    return std::exchange(FJournal, {});
  }

  TJournalActualisations FJournal;
  TServiceVeskActualisation* FService;  // until Arreter
};

TEST_F(ServiceActualisation, PassesRunEveryPeriodAndAnAbortEndsItsListOnly) {
  Ajouter("p1", true);
  Ajouter("abandon", true, [] { throw EAbort(u""); });
  Ajouter("p2", true);
  Ajouter("erreur", false, [] { throw Exception(u"ignorée"); });
  Ajouter("o1", false);
  EXPECT_EQ(FService->GetPeriode(), 10000);

  EXPECT_EQ(TourIdle(0), TJournalActualisations{}) << "inactive";
  FService->SetActif(true);
  // "p2" is missing because EAbort from "abandon" ends the priority list, while the ordinary list
  // still runs. The plain exception from "erreur" ends nothing: "o1" follows it.
  const TJournalActualisations passe{"p1", "abandon", "erreur", "o1"};
  EXPECT_EQ(TourIdle(0), passe) << "the first idle turn refreshes at once";
  EXPECT_EQ(TourIdle(0), TJournalActualisations{});
  EXPECT_EQ(TourIdle(9999), TJournalActualisations{});
  // 9999 + 1 reaches the 10000 ms period exactly; one millisecond earlier nothing runs.
  EXPECT_EQ(TourIdle(1), passe);
  EXPECT_EQ(TourIdle(9999), TJournalActualisations{});
  EXPECT_EQ(TourIdle(1), passe);

  FService->SetActif(false);
  EXPECT_EQ(TourIdle(20000), TJournalActualisations{});
  FService->SetActif(true);
  EXPECT_EQ(TourIdle(0), passe) << "reactivated: at once";
}

TEST_F(ServiceActualisation, AForcedPassWithoutPriorityRefreshesTheOrdinaryListOnly) {
  Ajouter("p", true);
  Ajouter("o", false);
  FService->SetActif(true);
  // A forced pass does not wait for the period: the clock is not moved here, and the second pass
  // follows the first directly.
  FService->Actualiser(false);
  EXPECT_EQ(std::exchange(FJournal, {}), TJournalActualisations{"o"});
  FService->Actualiser(true);
  EXPECT_EQ(FJournal, (TJournalActualisations{"p", "o"}));
}

TEST_F(ServiceActualisation, ObjectsAddedTwiceOrRemovedAbsentChangeNothing) {
  const IPtr<IActualisable> objet =
      CreerReference<IActualisable, TObjetActualisable>(FJournal, "x", nullptr);
  FService->Ajouter(objet, false);
  FService->Ajouter(objet, false);
  FService->Ajouter(objet, true);
  // Removes the object as a priority one, twice. The ordinary entry must survive this and the
  // double add must not have duplicated it, so the forced pass journals "x" once.
  FService->Enlever(objet.get(), true);
  FService->Enlever(objet.get(), true);
  FService->SetActif(true);
  FService->Actualiser(true);
  EXPECT_EQ(FJournal, TJournalActualisations{"x"});
}

TEST_F(ServiceActualisation, ClearingTheActiveFlagInsideARefreshPassesOverTheRest) {
  Ajouter("p", true, [this] { FService->SetActif(false); });
  Ajouter("p2", true);
  Ajouter("o", false);
  FService->SetActif(true);
  EXPECT_EQ(TourIdle(0), TJournalActualisations{"p"});
}

// Under the sanitizer: an object that removes itself, or stops the service, from its own refresh
// is not freed under its call, nor is the service; the lists are emptied once the pass returns.
TEST_F(ServiceActualisation, AnObjectRemovingItselfOrStoppingTheServiceIsNotFreedUnderItsCall) {
  // A raw pointer captured by reference: the object does not exist yet when its action is written,
  // and a counted pointer inside the action would make the object keep itself alive. The inner
  // block then drops the test's own reference.
  IActualisable* retire = nullptr;
  {
    const IPtr<IActualisable> objet = CreerReference<IActualisable, TObjetActualisable>(
        FJournal, "retire", [this, &retire] { FService->Enlever(retire, false); });
    retire = objet.get();
    FService->Ajouter(objet, false);
  }
  Ajouter("suivant", false);
  // FService is nulled before the stop, so the fixture's destructor does not stop the service a
  // second time.
  Ajouter("arret", false, [this] { std::exchange(FService, nullptr)->Arreter(); });
  Ajouter("jamais", false);
  // A copy is needed because "arret" nulls FService in the middle of the pass.
  TServiceVeskActualisation* service = FService;
  service->SetActif(true);
  // Forced: nothing but the pass holds the service once it has left the application services.
  service->Actualiser(true);
  // "suivant" still runs although "retire" has just left the list, and "jamais" does not run after
  // the stop. Every "~" comes after the last refresh, which shows that releases wait for the end
  // of the pass.
  EXPECT_EQ(std::exchange(FJournal, {}),
            (TJournalActualisations{"retire", "suivant", "arret", "~suivant", "~arret", "~jamais",
                                    "~retire"}));
  EXPECT_EQ(TourIdle(20000), (TJournalActualisations{})) << "no longer an application service";
}

TEST_F(ServiceActualisation, AnOpenComboListSkipsThePass) {
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(100, 100, 300, 200);
  auto* combo = CreerComposant<TComboBox>(fiche);
  combo->SetParent(fiche);
  combo->GetItems()->Add(u"un");
  fiche->Show();
  SetActiveWindow(fiche->GetHandle());
  combo->SetFocus();
  Application()->ProcessMessages();
  ASSERT_EQ(Screen()->GetActiveControl(), combo);
  Ajouter("o", false);
  FService->SetActif(true);

  combo->SetDroppedDown(true);
  // A pass is due at once here, but the open list suppresses it. The period restarts all the same,
  // so the next pass comes 9999 + 1 ms later.
  EXPECT_EQ(TourIdle(0), TJournalActualisations{});
  combo->SetDroppedDown(false);
  EXPECT_EQ(TourIdle(9999), TJournalActualisations{}) << "the skipped pass counted as the period's";
  EXPECT_EQ(TourIdle(1), TJournalActualisations{"o"});
  Detruire(fiche);
}

}  // namespace
