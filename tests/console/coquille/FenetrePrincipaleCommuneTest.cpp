/*
 * Tests the common main window: its periodic hook, its non-reentrant section, the routing of
 * shortcuts and the restoring asked for by an instance message. A derived window counts the calls
 * to its hooks, and the tests read those counters. The first fixture leaves its window unshown and
 * moves the clock by hand; the second shows and activates a window with real controls, because
 * focus and posted messages decide the results there.
 */
#include "console/coquille/FenetrePrincipaleCommune.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Plateforme/BoitesListe.h"
#include "CommunProduits/Affichage/Plateforme/Boutons.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/RacineTests.h"

namespace {

class TFenetreEssai final : public TKzFenetrePrincipaleCommune {
 public:
  KZ_CLASSE(TFenetreEssai, TKzFenetrePrincipaleCommune)
  TFenetreEssai(TCleComposant ACle, TComponent* AOwner)
      : TKzFenetrePrincipaleCommune(ACle, AOwner, CreateNew) {}

  int32_t Actualisations = 0;
  int32_t Prioritaires = 0;
  int32_t Affichages = 0;
  int32_t Restaurations = 0;

 protected:
  void ActualiserPeriodiquement() override { ++Actualisations; }
  void AvantAffichage() override { ++Affichages; }
  // Counts, then lets the base class do the work, since the last test also expects the window to
  // be back to its normal state.
  void Restaurer() override {
    ++Restaurations;
    TKzFenetrePrincipaleCommune::Restaurer();
  }
  // F5 is the window's own, before any other test.
  bool TraiterRaccourciPrioritaire(TShortCut AShortCut) override {
    // False passes other keys on to the window's remaining tests, which is how Ctrl+K can still
    // reach the menu.
    if (AShortCut != ShortCut(VK_F1 + 4, 0)) return false;
    ++Prioritaires;
    return true;
  }
};

class FenetrePrincipaleCommuneTest : public TEnvironnementApplication {
 protected:
  // The window is created without an owner, so the destructor has to free it.
  FenetrePrincipaleCommuneTest() { CreerComposantDans(FFenetre, nullptr); }
  ~FenetrePrincipaleCommuneTest() override { Detruire(FFenetre); }

  TFenetreEssai* FFenetre = nullptr;
};

TEST_F(FenetrePrincipaleCommuneTest, PeriodicHookRunsAtFirstCallThenOnlyAfter500Ms) {
  struct Pas {
    // Milliseconds added to the clock before the call, not a time since the start.
    int64_t Avance;
    int32_t Actualisations;
  };
  // The next run is due 500 ms after the last one, and runs once that instant has passed.
  const Pas pas[] = {{0, 1}, {0, 1}, {499, 1}, {1, 1}, {1, 2}, {100, 2}, {401, 3}};
  // The first run, at 0, sets the limit at 500: the calls at 499 and exactly 500 do nothing and
  // the one at 501 runs. The limit is then 1001, so 601 is too early and 1002 gives the third run.
  for (const Pas& p : pas) {
    FHorloge.Avancer(p.Avance);
    EXPECT_TRUE(FFenetre->Executer());
    EXPECT_EQ(FFenetre->Actualisations, p.Actualisations) << "after " << p.Avance;
  }
}

TEST_F(FenetrePrincipaleCommuneTest, NonReentrantSectionAdmitsOneRunAtATime) {
  EXPECT_TRUE(FFenetre->EntrerNonReentrant());
  EXPECT_FALSE(FFenetre->EntrerNonReentrant());
  // The refused entry took no hold, so one exit is enough for the next entry to succeed.
  FFenetre->SortirNonReentrant();
  EXPECT_TRUE(FFenetre->EntrerNonReentrant());
  FFenetre->SortirNonReentrant();
}

// The instance manager of a running program: only its show-instance message matters here.
class TGestionInstancesEssai final
    : public TImplemente<TObjetInterfacable, IGestionInstancesApplication> {
 public:
  TGestionInstancesEssai() : TImplemente(true) {}
  String GetNomInstance() override { return u"essai"; }
  // Registered with the same name and operation as in the last test, so that the number the window
  // listens for is the one posted there.
  uint32_t GetMessageInstance() override {
    return EnregistrerMessageOperationInterProcessus(u"instance-essai", OIP_ArretDemande);
  }
  bool AcquerirInstance(int32_t) override { return true; }
  bool VerifierInstanceUnique(int32_t, String&, bool) override { return true; }
  bool InstanceEnCours(int32_t) override { return false; }
};

// A shown, active main window with a main-menu item on Ctrl+K, an edit, a list box and a button.
class RaccourcisFenetrePrincipaleTest : public TBoucleFichesEssai {
 protected:
  RaccourcisFenetrePrincipaleTest() {
    CreerFiche(FFenetre);
    FFenetre->SetBounds(40, 40, 400, 300);
    FFenetre->Menu = CreerComposant<TMainMenu>(FFenetre);
    auto* element = CreerComposant<TMenuItem>(FFenetre);
    element->Caption = u"&Clic";
    element->ShortCut = ShortCut('K', ssCtrl);
    element->OnClick = TNotifyEvent(this, &RaccourcisFenetrePrincipaleTest::SurClic);
    FFenetre->Menu->GetItems()->Add(element);
    FEdition = Placer(CreerComposant<TEdit>(FFenetre), 10);
    FListe = Placer(CreerComposant<TListBox>(FFenetre), 50);
    FBouton = Placer(CreerComposant<TButton>(FFenetre), 150);
    FFenetre->Show();
    // The test moves the focus between controls, so the window must be active and its pending
    // messages handled before the test body starts.
    SetActiveWindow(FFenetre->GetHandle());
    Application()->ProcessMessages();
  }
  // The function pointer is static and outlives the fixture: left replaced, it would change the
  // answers seen by later tests.
  ~RaccourcisFenetrePrincipaleTest() override {
    TSingletonGestionSaisies::FonctionTestEnSaisie =
        &TSingletonGestionSaisies::TestEnSaisieParDefaut;
  }

  // Returns the control with its own type, so each call can fill a typed field directly.
  template <class T>
  T* Placer(T* AControle, int32_t AHaut) {
    AControle->SetParent(FFenetre);
    AControle->SetBounds(10, AHaut, 150, 30);
    return AControle;
  }
  void SurClic(TObject*) { ++FClics; }

  TFenetreEssai* FFenetre = nullptr;
  TEdit* FEdition = nullptr;
  TListBox* FListe = nullptr;
  TButton* FBouton = nullptr;
  int32_t FClics = 0;
};

TEST_F(RaccourcisFenetrePrincipaleTest,
       CtrlKeysStayWithTextAndListControlsAndReachTheMenuElsewhere) {
  struct Cas {
    const char* Nom;
    TWinControl* Focus;
    bool EnSaisie;
    bool Menu;
  };
  const Cas cas[] = {
      {"edit", FEdition, false, false},
      {"list box", FListe, false, false},
      {"button", FBouton, false, true},
      {"button while a cell is edited", FBouton, true, false},
  };
  for (const Cas& c : cas) {
    c.Focus->SetFocus();
    // Routing depends on the focused control, so a focus that did not move would make the checks
    // below meaningless.
    ASSERT_EQ(Screen()->GetActiveControl(), c.Focus) << c.Nom;
    // The unary plus turns each lambda into a plain function pointer; without it the two branches
    // would have unrelated types.
    TSingletonGestionSaisies::FonctionTestEnSaisie =
        c.EnSaisie ? +[] { return true; } : +[] { return false; };
    FClics = 0;
    EXPECT_EQ(FFenetre->IsShortCut(ShortCut('K', ssCtrl)), c.Menu) << c.Nom;
    EXPECT_EQ(FClics, c.Menu ? 1 : 0) << c.Nom;
    // The window's own shortcut comes before every other test.
    EXPECT_TRUE(FFenetre->IsShortCut(ShortCut(VK_F1 + 4, 0))) << c.Nom;
  }
  // One F5 for each of the four cases; the Ctrl+K calls add nothing, though they pass through the
  // same hook first.
  EXPECT_EQ(FFenetre->Prioritaires, 4);
  FFenetre->Hide();
  EXPECT_FALSE(FFenetre->IsShortCut(ShortCut('K', ssCtrl))) << "hidden";
}

TEST_F(RaccourcisFenetrePrincipaleTest, ShowsCallTheHookAndOnlyThisSessionsInstanceRestores) {
  // The fixture's own Show has already run the hook once.
  EXPECT_EQ(FFenetre->Affichages, 1);
  FFenetre->Hide();
  FFenetre->Show();
  EXPECT_EQ(FFenetre->Affichages, 2);
  FFenetre->Show();
  EXPECT_EQ(FFenetre->Affichages, 2) << "already shown";

  const UINT messageInstance =
      EnregistrerMessageOperationInterProcessus(u"instance-essai", OIP_ArretDemande);
  // The first message parameter carries the session number. The message is only queued, so
  // ProcessMessages has to run before the counter is read.
  PostMessage(FFenetre->GetHandle(), messageInstance, SessionWindowsCourante(), 0);
  Application()->ProcessMessages();
  EXPECT_EQ(FFenetre->Restaurations, 0) << "no instance manager given";
  FFenetre->SetGestionInstancesApplication(CreerReference<TGestionInstancesEssai>());
  EXPECT_EQ(FFenetre->GetMessageInstance(), messageInstance);
  // Minimised first, so that the normal state at the end proves a real restore and not just a call
  // to the hook.
  FFenetre->SetWindowState(wsMinimized);
  PostMessage(FFenetre->GetHandle(), messageInstance, SessionWindowsCourante() + 1, 0);
  Application()->ProcessMessages();
  EXPECT_EQ(FFenetre->Restaurations, 0) << "another session's";
  PostMessage(FFenetre->GetHandle(), messageInstance, SessionWindowsCourante(), 0);
  Application()->ProcessMessages();
  EXPECT_EQ(FFenetre->Restaurations, 1);
  EXPECT_EQ(FFenetre->GetWindowState(), wsNormal);
}

}  // namespace
