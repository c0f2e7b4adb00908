/*
 * Checks the menu that a right click opens on an edit or a memo: which items are enabled, what a
 * choice does, and that the control's own PopupMenu replaces it. The right click does not return
 * while the menu is open, so ClicDroit first posts a message whose handler reads, captures,
 * answers and closes the menu from within. Items are compared as text, which covers order,
 * accelerators and enabled state at once.
 */
#include "CommunProduits/Affichage/Plateforme/MenuTexte.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Memos.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

// The open menu's items, "(x)" after a disabled one.
std::vector<std::string> Elements(QMenu& AMenu) {
  std::vector<std::string> elements;
  for (QAction* action : AMenu.actions())
    elements.push_back(action->isSeparator()
                           ? "-"
                           : action->text().toStdString() + (action->isEnabled() ? "" : " (x)"));
  return elements;
}

// A form with an edit and a memo on the application's loop; a right click's menu seen, grabbed
// and answered with keys by a step run once it is open.
class MenuTexteTest : public TBoucleFichesEssai {
 protected:
  MenuTexteTest() {
    FFiche = CreerComposant<TForm>(Application());
    FFiche->SetBounds(0, 0, 300, 200);
    FFiche->Show();
    FEdition = CreerComposant<TEdit>(FFiche);
    FEdition->SetParent(FFiche);
    FMemo = CreerComposant<TMemo>(FFiche);
    FMemo->SetBounds(10, 40, 200, 100);
    FMemo->SetParent(FFiche);
    // The step is looked up when the message arrives, so one window serves successive calls that
    // set different steps.
    FEtape = AllocateHWnd([this](TMessage& AMessage) {
      if (AMessage.Msg == WM_USER && FPendantMenu) FPendantMenu();
    });
  }
  ~MenuTexteTest() override { DeallocateHWnd(FEtape); }

  // The menu's items after a right click on the control, ATouches then sent to it.
  std::vector<std::string> ClicDroit(TWinControl& AControle, std::vector<int> ATouches,
                                     const char* ACapture = nullptr) {
    std::vector<std::string> elements;
    // The step refers to locals of this call, which are still alive because it runs during Perform
    // below. If no menu is open, the assertion leaves the step and the returned list stays empty.
    FPendantMenu = [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      elements = Elements(*menu);
      if (ACapture)
        menu->grab().save(QString::fromStdString((DossierCaptures() / ACapture).string()));
      // A key that chooses an item closes the menu, so it must be the last one given.
      for (const int touche : ATouches) {
        // For letters the Qt key code is the capital's character code, so Qt::Key_C yields the
        // text "c".
        QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, QString(QChar(touche)).toLower());
        QCoreApplication::sendEvent(QApplication::activePopupWidget(), &appui);
      }
      while (QWidget* reste = QApplication::activePopupWidget()) reste->close();
    };
    // Posted before the click: once the menu is open, control does not come back here until it
    // closes.
    PostMessage(FEtape, WM_USER, 0, 0);
    AControle.Perform(WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    return elements;
  }

  TForm* FFiche = nullptr;
  TEdit* FEdition = nullptr;
  TMemo* FMemo = nullptr;
  HWND FEtape = 0;
  std::function<void()> FPendantMenu;
};

TEST_F(MenuTexteTest, TheLayersMenuOffersWhatTheControlAllowsAndSendsItsChoice) {
  QGuiApplication::clipboard()->setText(QStringLiteral("presse"));
  FMemo->SetText(u"un\r\ndeux");
  // Selects "deux", 4 of the 8 units, so there is something to cut or copy and still something
  // left to select.
  FMemo->Perform(EM_SETSEL, 4, 8);
  EXPECT_EQ(ClicDroit(*FMemo, {Qt::Key_C}, "menu-texte.png"),
            (std::vector<std::string>{"&Annuler (x)", "-", "Co&uper", "&Copier", "C&oller",
                                      "&Supprimer", "-", "Sélectionner &tout"}));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("deux")) << "Copier chosen";
  EXPECT_EQ(FMemo->GetText(), u"un\r\ndeux");
  EXPECT_EQ(FMemo->GetSelLength(), 4);

  // Items that would alter the text go grey, while copying and selecting stay. The T key then
  // picks "Sélectionner &tout": 2 + 2 + 4 = 8 units selected.
  FMemo->SetReadOnly(true);
  EXPECT_EQ(ClicDroit(*FMemo, {Qt::Key_T}),
            (std::vector<std::string>{"&Annuler (x)", "-", "Co&uper (x)", "&Copier", "C&oller (x)",
                                      "&Supprimer (x)", "-", "Sélectionner &tout"}));
  EXPECT_EQ(FMemo->GetSelLength(), 8) << "Sélectionner tout chosen";

  FEdition->SetText(u"secret");
  FEdition->SetPasswordChar(u'*');
  // With everything selected, "Sélectionner &tout" has nothing to add and is disabled. Deleting
  // stays possible, as it does not put the password on the clipboard.
  FEdition->SelectAll();
  EXPECT_EQ(ClicDroit(*FEdition, {}),
            (std::vector<std::string>{"&Annuler (x)", "-", "Co&uper (x)", "&Copier (x)", "C&oller",
                                      "&Supprimer", "-", "Sélectionner &tout (x)"}))
      << "a password is neither copied nor cut";
}

TEST_F(MenuTexteTest, TheControlsPopupMenuComesInstead) {
  auto* menu = CreerComposant<TPopupMenu>(FFiche);
  auto* element = CreerComposant<TMenuItem>(menu);
  element->Caption = u"Propre";
  menu->GetItems()->Add(element);
  FMemo->PopupMenu = menu;
  EXPECT_EQ(ClicDroit(*FMemo, {}), (std::vector<std::string>{"&Propre"}))
      << "its own item, with the automatic accelerator menus show";
}

}  // namespace
