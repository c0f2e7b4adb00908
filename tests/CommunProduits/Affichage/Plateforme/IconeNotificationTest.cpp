/*
 * Checks the notification icon where no tray exists, then its popup menu on a running loop. The
 * menu blocks its caller while open, so the second test posts a message to a helper window
 * beforehand, and its handler drives the menu from inside. A shared journal shows that opening,
 * returning and clicking happen in that order.
 */
#include "CommunProduits/Affichage/Plateforme/IconeNotification.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

TEST(IconeNotificationTest, WithoutATrayTheIconStaysHiddenAndItsBalloonIsNothing) {
  ASSERT_FALSE(TrayDisponible()) << "the offscreen desktop has no tray";
  auto* icone = CreerComposant<TTrayIcon>(nullptr);
  icone->SetHint(u"Console");
  icone->SetVisible(true);
  // Asking for visibility is not enough: without a tray the property reads back false. The balloon
  // call below then only has to return without failing.
  EXPECT_FALSE(icone->GetVisible());
  icone->BalloonTitle = u"Titre";
  icone->BalloonHint = u"Texte";
  icone->BalloonFlags = bfInfo;
  icone->ShowBalloonHint();
  Detruire(icone);
}

}  // namespace

namespace {

// The icon's menu on the application's loop, a step run once it is open.
class MenuIconeTest : public TBoucleFichesEssai {
 protected:
  MenuIconeTest() {
    // Runs the step when WM_USER arrives, and ignores the message while no step is set.
    FEtape = AllocateHWnd([this](TMessage& AMessage) {
      if (AMessage.Msg == WM_USER && FPendantMenu) FPendantMenu();
    });
  }
  ~MenuIconeTest() override { DeallocateHWnd(FEtape); }

  HWND FEtape = 0;
  std::function<void()> FPendantMenu;
};

TEST_F(MenuIconeTest, ARightClickShowsTheLayersMenuAndItsChoiceClicksAfterward) {
  auto* icone = CreerComposant<TTrayIcon>(Application());
  icone->PopupMenu = CreerComposant<TPopupMenu>(Application());
  std::vector<std::string> journal;
  // An event needs an object and a method, so this one carries a reference to the journal. It must
  // outlive the click, which arrives only in ProcessMessages.
  struct TJournal {
    std::vector<std::string>& Lignes;
    void SurClic(TObject* ASender) {
      Lignes.push_back("click " + EnUtf8(static_cast<TMenuItem*>(ASender)->Caption));
    }
  } suivi{journal};
  for (const char16_t* texte : {u"Ouvrir", u"Quitter"}) {
    auto* element = CreerComposant<TMenuItem>(icone->PopupMenu);
    element->Caption = texte;
    element->OnClick = TNotifyEvent(&suivi, &TJournal::SurClic);
    icone->PopupMenu->GetItems()->Add(element);
  }
  FPendantMenu = [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    journal.push_back("open at " + std::to_string(menu->pos().x()) + "," +
                      std::to_string(menu->pos().y()));
    // The first Down selects "Ouvrir", the second "Quitter", and Return chooses it. Closing
    // whatever popup remains lets OuvrirMenu return even if the keys had no effect.
    for (const int touche : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) {
      QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
      QCoreApplication::sendEvent(QApplication::activePopupWidget(), &appui);
    }
    while (QWidget* reste = QApplication::activePopupWidget()) reste->close();
  };
  // Posted, so it waits in the queue until the menu's own loop handles it. Sending it would run
  // the step before any menu was open.
  PostMessage(FEtape, WM_USER, 0, 0);
  icone->OuvrirMenu({120, 90});
  journal.push_back("returned");
  // The click is still pending when OuvrirMenu returns; this call delivers it, hence "returned"
  // before "click Quitter".
  Application()->ProcessMessages();
  EXPECT_EQ(journal, (std::vector<std::string>{"open at 120,90", "returned", "click Quitter"}));
  EXPECT_EQ(icone->PopupMenu->PopupComponent, icone);
}

}  // namespace
