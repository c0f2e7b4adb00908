/*
 * Checks how actions drive the menu items linked to them, how a shortcut finds its action, and
 * when idle time updates actions. The fixture builds one visible form whose action is in an action
 * list and linked to a main menu item, with a focused control that can carry a popup menu.
 * Handlers write to one journal, and the tests compare its lines to see both who was asked and in
 * what order. An execution that goes through a click or a shortcut updates the action first, so an
 * update can still forbid it.
 */
#include "CommunProduits/Affichage/Plateforme/Actions.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

// Journals what runs: executions, updates and the other handlers of the routing.
struct TJournalActions {
  std::vector<std::string> Lignes;
  bool Desactiver = false;
  bool PrendreFiche = false;
  void SurExecution(TObject* ASender) {
    Lignes.push_back("execute " + EnUtf8(static_cast<TComponent*>(ASender)->GetName()));
  }
  // Sets the enabled state on each update, so Desactiver takes effect at the next update and
  // overrides what the test set by hand.
  void SurMiseAJour(TObject* ASender) {
    auto* action = static_cast<TCustomAction*>(ASender);
    Lignes.push_back("update " + EnUtf8(action->GetName()));
    action->SetEnabled(!Desactiver);
  }
  void SurClicPopup(TObject*) { Lignes.push_back("popup"); }
  void SurRaccourciFiche(TShortCut, bool& ATraite) {
    Lignes.push_back("form");
    ATraite = PrendreFiche;
  }
};

// A form with a main menu, an action list and a focused control with a popup menu; Ctrl+N is
// the action's, shared with its menu item.
class ActionsTest : public TBoucleFichesEssai {
 protected:
  ActionsTest() {
    CreerFiche(FFiche);
    FFiche->SetBounds(50, 50, 300, 200);
    FControle = CreerComposant<TWinControl>(FFiche);
    FControle->SetParent(FFiche);
    FControle->SetBounds(10, 10, 100, 30);
    FPopup = CreerComposant<TPopupMenu>(FFiche);
    FListe = CreerComposant<TActionList>(FFiche);
    FNouveau = CreerComposant<TAction>(FFiche);
    FNouveau->SetName(u"Nouveau");
    FNouveau->SetCaption(u"&Nouveau");
    FNouveau->SetShortCut(ShortCut('N', ssCtrl));
    FNouveau->OnExecute = TNotifyEvent(&FJournal, &TJournalActions::SurExecution);
    FNouveau->OnUpdate = TNotifyEvent(&FJournal, &TJournalActions::SurMiseAJour);
    FNouveau->SetActionList(FListe);
    FFiche->Menu = CreerComposant<TMainMenu>(FFiche);
    FElement = CreerComposant<TMenuItem>(FFiche);
    FFiche->Menu->GetItems()->Add(FElement);
    FElement->SetAction(FNouveau);
    // The form is shown before the focus is set. The shortcut tests send their keys to this
    // control, and its popup menu is the first place a shortcut is looked for.
    FFiche->Show();
    FControle->SetFocus();
  }
  ~ActionsTest() override {
    // Releases the modifiers so that one left down cannot leak into the next test.
    for (const uint16_t touche : {VK_CONTROL, VK_SHIFT}) DefinirEtatTouche(touche, false);
  }

  // Sends press and release straight to the control's Qt host. sendEvent returns once the event is
  // handled, so the journal can be read right after. The text is the control character for N, the
  // 14th letter: 0x0E.
  void CtrlN() {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent evenement(type, Qt::Key_N, Qt::ControlModifier, "\x0e");
      QCoreApplication::sendEvent(FControle->Hote(), &evenement);
    }
  }

  TJournalActions FJournal;
  TForm* FFiche = nullptr;
  TWinControl* FControle = nullptr;
  TPopupMenu* FPopup = nullptr;
  TActionList* FListe = nullptr;
  TAction* FNouveau = nullptr;
  TMenuItem* FElement = nullptr;
};

using Lignes = std::vector<std::string>;

TEST_F(ActionsTest, LinkedItemFollowsTheActionAndItsClickExecutesIt) {
  EXPECT_EQ(FElement->Caption, u"&Nouveau");
  EXPECT_EQ(FElement->ShortCut, ShortCut('N', ssCtrl));
  // The changes made after linking must reach the item too, not only the caption and shortcut it
  // took when it was linked.
  FNouveau->SetChecked(true);
  FNouveau->SetHint(u"Crée un document");
  EXPECT_TRUE(FElement->GetChecked());
  EXPECT_EQ(FElement->Hint, u"Crée un document");
  FElement->Click();
  EXPECT_EQ(FJournal.Lignes, (Lignes{"update Nouveau", "execute Nouveau"}))
      << "the sender is the action";
  // Freeing the action has to clear both links, the item's and the list's, or each would keep a
  // dangling pointer.
  Detruire(FNouveau);
  EXPECT_EQ(FElement->GetAction(), nullptr);
  EXPECT_EQ(FListe->GetActionCount(), 0);
}

TEST_F(ActionsTest, ShortcutsRouteToThePopupMenuThenTheFormThenItsListsOnceEach) {
  struct Cas {
    const char* Nom;
    bool Popup;          // the control's popup menu has an item for Ctrl+N
    bool PrendreFiche;   // the form's OnShortCut takes it
    bool MenuPrincipal;  // the linked item is in the main menu
    bool Desactiver;     // OnUpdate disables the action
    Lignes Attendu;
  };
  // Each case blocks or opens one stage of the route. A popup item takes the key before the form
  // hears it, and a form handler that sets its flag ends the route there. When both leave it, the
  // action is updated and executed once, even if the menu and the list both hold it. In the last
  // case the update disables the action, so a second update follows and nothing executes.
  for (const Cas& cas : {
           Cas{"popup first", true, false, true, false, {"popup"}},
           Cas{"form's handler", false, true, true, false, {"form"}},
           Cas{"main menu, once",
               false,
               false,
               true,
               false,
               {"form", "update Nouveau", "execute Nouveau"}},
           Cas{"action list",
               false,
               false,
               false,
               false,
               {"form", "update Nouveau", "execute Nouveau"}},
           Cas{"disabled by its update",
               false,
               false,
               true,
               true,
               {"form", "update Nouveau", "update Nouveau"}},
       }) {
    // The values follow the order of the fields: no lines, then Desactiver, then PrendreFiche.
    FJournal = {{}, cas.Desactiver, cas.PrendreFiche};
    // An earlier case may have left the action disabled by its update.
    FNouveau->SetEnabled(true);
    FFiche->OnShortCut = TShortCutEvent(&FJournal, &TJournalActions::SurRaccourciFiche);
    FFiche->Menu->GetItems()->Clear();
    if (cas.MenuPrincipal) {
      FElement = CreerComposant<TMenuItem>(FFiche);
      FFiche->Menu->GetItems()->Add(FElement);
      FElement->SetAction(FNouveau);
    }
    // The popup menu gets its Ctrl+N item in each case; what varies is whether the control refers
    // to that menu.
    FControle->PopupMenu = cas.Popup ? FPopup : nullptr;
    FPopup->GetItems()->Clear();
    auto* elementPopup = CreerComposant<TMenuItem>(FFiche);
    FPopup->GetItems()->Add(elementPopup);
    elementPopup->ShortCut = ShortCut('N', ssCtrl);
    elementPopup->OnClick = TNotifyEvent(&FJournal, &TJournalActions::SurClicPopup);

    CtrlN();
    EXPECT_EQ(FJournal.Lignes, cas.Attendu) << cas.Nom;
    // FElement is renewed only when the case uses the main menu; otherwise it still points at an
    // item that Clear took out.
    if (cas.Desactiver && cas.MenuPrincipal)
      EXPECT_FALSE(FElement->Enabled) << "the linked item is drawn disabled";
  }
}

TEST_F(ActionsTest, IdleStepUpdatesTheActionsOfVisibleFormsOnceAfterAnIdleEventThatIsDone) {
  // A second list of the same form holding the same action: still one update.
  auto* autreListe = CreerComposant<TActionList>(FFiche);
  // Without OnExecute this action is to be disabled by its first update, so its enabled state
  // tells whether an update has run.
  auto* sansGestionnaire = CreerComposant<TAction>(FFiche);
  sansGestionnaire->SetActionList(autreListe);
  // The application keeps the handler after the test: it reads nothing of the test's frame.
  static bool fini;
  // A static keeps its value between runs of the test, so it is reset here rather than by an
  // initializer.
  fini = false;
  Application()->Initialiser([](bool& ADone) { ADone = fini; }, nullptr, [] {});
  // Starts true, so the absence of updates below comes from the idle handler setting it to false.
  bool done = true;
  TApplicationEvents::ExecuterSurInactivite(done);
  EXPECT_TRUE(FJournal.Lignes.empty()) << "the idle event left ADone False";
  EXPECT_TRUE(sansGestionnaire->GetEnabled());

  fini = true;
  TApplicationEvents::ExecuterSurInactivite(done);
  EXPECT_EQ(FJournal.Lignes, Lignes{"update Nouveau"});
  EXPECT_FALSE(sansGestionnaire->GetEnabled()) << "DisableIfNoHandler";

  // The size stays at 1, the line from the previous step, because the hidden form adds none.
  FFiche->Hide();
  TApplicationEvents::ExecuterSurInactivite(done);
  EXPECT_EQ(FJournal.Lignes.size(), 1u) << "a hidden form's actions wait";
  Application()->Finaliser();
}

TEST_F(ActionsTest, GroupedAutoCheckActionsAndSuspendedLists) {
  auto* a = CreerComposant<TAction>(FFiche);
  auto* b = CreerComposant<TAction>(FFiche);
  for (TAction* action : {a, b}) {
    action->GroupIndex = 1;
    action->AutoCheck = true;
    action->OnExecute = TNotifyEvent(&FJournal, &TJournalActions::SurExecution);
    action->SetActionList(FListe);
  }
  // Executing a checks it; executing b checks b and unchecks a, as both are in group 1. Executing
  // b again leaves it checked, where an ungrouped AutoCheck action would toggle.
  EXPECT_TRUE(a->Execute());
  EXPECT_TRUE(b->Execute());
  EXPECT_TRUE(b->Execute()) << "a grouped action stays checked";
  EXPECT_FALSE(a->GetChecked());
  EXPECT_TRUE(b->GetChecked());

  FListe->SetState(asSuspended);
  EXPECT_FALSE(a->Execute());
  // Disabled just before the state changes, so being enabled afterwards comes from
  // asSuspendedEnabled.
  FNouveau->SetEnabled(false);
  FListe->SetState(asSuspendedEnabled);
  EXPECT_TRUE(FNouveau->GetEnabled());
  // The three lines are those of a, b and b again; the refused execution under asSuspended added
  // none.
  EXPECT_EQ(FJournal.Lignes.size(), 3u);
}

}  // namespace
