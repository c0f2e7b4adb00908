/*
 * Checks the main menu band of a form and the keys and clicks that reach menus and dialog buttons.
 * Events are built by hand and sent to the Qt host widgets, while window captures verify what is
 * painted. Opening a drop-down or a modal dialog blocks its caller in a nested loop, so the tests
 * post a message beforehand and let that loop deliver it; its handler then plays the next step.
 * Clicks on menu items are recorded in a journal, whose order shows when the choice ran. The
 * dialog tests reuse the same fixture with a second form.
 */
#include "CommunProduits/Affichage/Plateforme/BandeMenu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Boutons.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

using Lignes = std::vector<std::string>;

// A key event to the widget: the open pop-up when there is one, else AHote.
void Touche(QWidget* AHote, int ATouche, Qt::KeyboardModifiers AModificateurs = Qt::NoModifier,
            const QString& ATexte = {}) {
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    // Looked up again for the release, as the press may have opened or closed a pop-up in between.
    QWidget* cible = QApplication::activePopupWidget();
    QKeyEvent evenement(type, ATouche, AModificateurs, ATexte);
    QCoreApplication::sendEvent(cible ? cible : AHote, &evenement);
  }
}

void Clic(QWidget* AHote, QPoint APoint) {
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // Qt's button state is the one after the event: left held on the press, none on the release,
    // while the button that caused either is the left one.
    const Qt::MouseButtons boutons =
        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent evenement(type, QPointF(APoint), QPointF(AHote->mapToGlobal(APoint)),
                          Qt::LeftButton, boutons, Qt::NoModifier);
    QCoreApplication::sendEvent(AHote, &evenement);
  }
}

// A form with a main menu: "&Fichier" (Nouveau, Quitter), "&Edition" (Copier), "&Aide" without
// sub-items; a plain control has the focus. Steps run once a drop-down or a modal loop is open
// come from a posted message.
class BandeMenuTest : public TBoucleFichesEssai {
 protected:
  BandeMenuTest() {
    CreerFiche(FFiche);
    FFiche->SetBounds(100, 100, 320, 200);
    FFiche->Menu = CreerComposant<TMainMenu>(FFiche);
    TMenuItem& racine = *FFiche->Menu->GetItems();
    TMenuItem* fichier = Element(racine, u"&Fichier");
    Element(*fichier, u"&Nouveau")->ShortCut = ShortCut('N', ssCtrl);
    Element(*fichier, u"&Quitter");
    Element(*Element(racine, u"&Edition"), u"&Copier");
    Element(racine, u"&Aide");
    FControle = CreerComposant<TWinControl>(FFiche);
    FControle->SetParent(FFiche);
    FControle->SetBounds(10, 10, 100, 24);
    FFiche->Show();
    FControle->SetFocus();
    // A window of its own receives the steps, so they are taken from the queue by whichever loop
    // is running, nested ones included.
    FEtape = AllocateHWnd([this](TMessage& AMessage) {
      if (AMessage.Msg == WM_USER) EtapeSuivante();
    });
  }
  ~BandeMenuTest() override {
    DeallocateHWnd(FEtape);
    // Tests here press Alt; clearing the key state keeps the next test from starting with it held.
    DefinirEtatTouche(VK_MENU, false);
  }

  TMenuItem* Element(TMenuItem& AParent, const char16_t* ACaption) {
    auto* element = CreerComposant<TMenuItem>(FFiche);
    element->Caption = ACaption;
    element->OnClick = TNotifyEvent(this, &BandeMenuTest::SurClic);
    AParent.Add(element);
    return element;
  }
  void SurClic(TObject* ASender) {
    FJournal.push_back("click " + EnUtf8(static_cast<TMenuItem*>(ASender)->Caption));
  }
  // AOuvrir opens something that runs the loop; inside it, one key at a time (a drop-down that
  // closes lets the next open before the next key), then the pop-ups left open are closed so that
  // a wrong key fails the test instead of hanging it.
  void Pendant(std::vector<int> ATouches, const std::function<void()>& AOuvrir) {
    FTouches = std::move(ATouches);
    FOuvert = false;
    // Posted before AOuvrir, which may return only when the drop-down closes: the message waits in
    // the queue until the nested loop takes it.
    PostMessage(FEtape, WM_USER, 0, 0);
    AOuvrir();
    // Noted before the remaining messages run, so a click that comes after it in the journal was
    // queued by the menu and not run inside the call.
    FJournal.push_back("returned");
    Application()->ProcessMessages();
  }
  void EtapeSuivante() {
    if (FTouches.empty()) {
      while (QWidget* reste = QApplication::activePopupWidget()) reste->close();
      return;
    }
    // Accumulates over the steps: the pop-up may be gone by the final one, yet having seen one
    // before a key is enough.
    FOuvert |= QApplication::activePopupWidget() != nullptr;
    const int touche = FTouches.front();
    FTouches.erase(FTouches.begin());
    // Qt codes below 0x80 match the ASCII capitals, so Key_Q (0x51) carries the text q; arrows,
    // Return and Escape lie far above and carry none.
    Touche(Hote(), touche, Qt::NoModifier,
           touche < 0x80 ? QString(QChar(touche)).toLower() : QString());
    PostMessage(FEtape, WM_USER, 0, 0);
  }
  QWidget* Hote() const { return FControle->Hote(); }

  TForm* FFiche = nullptr;
  TWinControl* FControle = nullptr;
  HWND FEtape = 0;
  std::vector<int> FTouches;
  bool FOuvert = false;
  Lignes FJournal;
};

TEST_F(BandeMenuTest, BandTakesItsRoomAboveTheClientAreaAndIsPaintedThere) {
  EXPECT_EQ(FFiche->GetClientHeight(), 200 - 20) << "the theme's band height at 96 dpi";
  EXPECT_EQ(FFiche->RectangleClientFenetre().Top, 20);
  const auto elements = ElementsBandeMenu(*FFiche);
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0].second.Left, 0);
  EXPECT_EQ(elements[1].second.Left, elements[0].second.Right);
  EXPECT_GT(elements[0].second.Width(), 20);
  // Five pixels above the client origin is row 15 of the 20-pixel band, which must answer as menu
  // although it lies outside the client area.
  EXPECT_EQ(
      FFiche->Perform(WM_NCHITTEST, 0,
                      MAKELPARAM(FFiche->GetClientOrigin().X + 5, FFiche->GetClientOrigin().Y - 5)),
      HTMENU);

  Application()->ProcessMessages();
  const std::filesystem::path capture = DossierCaptures() / "bande-menu.png";
  ASSERT_TRUE(EnregistrerFenetrePng(*FFiche, String(capture.u16string())));
  const QImage image(QString::fromStdString(capture.string()));
  const TColor barre = CouleurEnRGB(clMenuBar);
  // Column 319 is the last of the 320-pixel form, beyond the three items; TColor keeps red in its
  // low byte, hence the shifts for green and blue.
  EXPECT_EQ(image.pixelColor(319, 2),
            QColor(barre & 0xFF, (barre >> 8) & 0xFF, (barre >> 16) & 0xFF))
      << "clMenuBar past the items";
  bool texte = false;
  // Looks along row 10, the middle of the band, for one pixel dark enough to belong to a letter.
  for (int x = elements[0].second.Left; x < elements[0].second.Right; ++x)
    texte |= image.pixelColor(x, 10).lightness() < 100;
  EXPECT_TRUE(texte) << "the first item's caption";

  // Moves the form to the 144 dpi screen, where the 20 pixels become 20 * 144 / 96 = 30, then back
  // to show that the height is not left scaled.
  FFiche->SetBounds(2000, 100, FFiche->GetWidth(), FFiche->GetHeight());
  ASSERT_EQ(FFiche->GetCurrentPPI(), 144);
  EXPECT_EQ(FFiche->RectangleClientFenetre().Top, 30) << "the band's height at 144 dpi";
  FFiche->SetBounds(100, 100, FFiche->GetWidth(), FFiche->GetHeight());
  EXPECT_EQ(FFiche->RectangleClientFenetre().Top, 20);
}

TEST_F(BandeMenuTest, TheItemUnderThePointerIsHotUntilItLeavesTheBand) {
  const auto elements = ElementsBandeMenu(*FFiche);
  QWidget* fiche = FFiche->Hote();
  const auto bouger = [&](QPoint APoint) {
    QMouseEvent evenement(QEvent::MouseMove, QPointF(APoint), QPointF(fiche->mapToGlobal(APoint)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fiche, &evenement);
    Application()->ProcessMessages();
  };
  // Which items show the highlight at their top-left corner, in the window's pixels.
  const auto chauds = [&](const char* ANom) {
    const std::filesystem::path capture = DossierCaptures() / ANom;
    EXPECT_TRUE(EnregistrerFenetrePng(*FFiche, String(capture.u16string())));
    const QImage image(QString::fromStdString(capture.string()));
    const TColor surligne = CouleurEnRGB(clHighlight);
    std::vector<bool> chaud;
    for (const auto& [element, rectangle] : elements)
      chaud.push_back(image.pixelColor(rectangle.Left + 1, rectangle.Top + 1) ==
                      QColor(surligne & 0xFF, (surligne >> 8) & 0xFF, (surligne >> 16) & 0xFF));
    return chaud;
  };
  const auto milieu = [&](size_t AIndex) {
    const TRect& r = elements[AIndex].second;
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  EXPECT_EQ(chauds("bande-menu-froide.png"), (std::vector<bool>{false, false, false}));
  bouger(milieu(1));
  EXPECT_EQ(chauds("bande-menu-survol.png"), (std::vector<bool>{false, true, false}));
  bouger(milieu(0));
  EXPECT_EQ(chauds("bande-menu-survol-suite.png"), (std::vector<bool>{true, false, false}));
  bouger({300, 10});  // the band past the items
  EXPECT_EQ(chauds("bande-menu-survol-suite.png"), (std::vector<bool>{false, false, false}));
  // Makes an item hot first, so that the move to the client area has a highlight to remove.
  bouger(milieu(2));
  bouger({50, 100});  // the client area
  EXPECT_EQ(chauds("bande-menu-survol-suite.png"), (std::vector<bool>{false, false, false}));
  bouger(milieu(2));
  // Sent with no further move, so the highlight must go on the Leave event alone.
  QEvent sortie(QEvent::Leave);
  QCoreApplication::sendEvent(fiche, &sortie);
  Application()->ProcessMessages();
  EXPECT_EQ(chauds("bande-menu-survol-suite.png"), (std::vector<bool>{false, false, false}))
      << "the pointer left the window";
}

TEST_F(BandeMenuTest, MouseAltAndAcceleratorsOpenTheDropDownsAndTheChoiceRunsAfter) {
  const auto elements = ElementsBandeMenu(*FFiche);
  const auto pointBande = [&](size_t AIndex) {  // in the window, as the host's widget
    const TRect& r = elements[AIndex].second;
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  struct Cas {
    const char* Nom;
    std::function<void()> Ouvrir;
    std::vector<int> Touches;  // in the drop-down
    Lignes Attendu;
  };
  QWidget* fiche = FFiche->Hote();
  // Alt alone opens Fichier, the first item: Right leads to Edition, and Left wraps round past
  // Aide to Edition as well. Return there chooses Copier without a Down, which only the mouse case
  // sends.
  for (const Cas& cas : std::vector<Cas>{
           {"press on Edition",
            [&] { Clic(fiche, pointBande(1)); },
            {Qt::Key_Down, Qt::Key_Return},
            {"returned", "click &Copier"}},
           {"Alt alone, then Right to Edition",
            [&] { Touche(Hote(), Qt::Key_Alt, Qt::AltModifier); },
            {Qt::Key_Right, Qt::Key_Return},
            {"returned", "click &Copier"}},
           {"Left skips Aide, which has no drop-down",
            [&] { Touche(Hote(), Qt::Key_Alt, Qt::AltModifier); },
            {Qt::Key_Left, Qt::Key_Return},
            {"returned", "click &Copier"}},
           {"Alt+F then Q",
            [&] { Touche(Hote(), Qt::Key_F, Qt::AltModifier, "f"); },
            {Qt::Key_Q},
            {"returned", "click &Quitter"}},
           {"escape",
            [&] { Touche(Hote(), Qt::Key_F, Qt::AltModifier, "f"); },
            {Qt::Key_Escape},
            {"returned"}},
       }) {
    FJournal.clear();
    Pendant(cas.Touches, cas.Ouvrir);
    // Needed above all for the escape case, whose journal would read the same if no drop-down had
    // ever opened.
    EXPECT_TRUE(FOuvert) << cas.Nom;
    EXPECT_EQ(FJournal, cas.Attendu) << cas.Nom;
  }
  FJournal.clear();
  // Sent directly, not through Pendant: with no drop-down there is no nested loop to feed keys to.
  Touche(Hote(), Qt::Key_A, Qt::AltModifier, "a");
  Application()->ProcessMessages();
  EXPECT_EQ(FJournal, Lignes{"click &Aide"}) << "an item without drop-down clicks at once";
}

// A dialog with OK (default) and Annuler (cancel) buttons; a plain control has the focus.
class DialogueTest : public BandeMenuTest {
 protected:
  // The dialog is built but not shown, since one test opens it modally and the other does not; the
  // base fixture's form is already visible.
  DialogueTest() {
    CreerFiche(FDialogue);
    FDialogue->SetBounds(150, 150, 260, 120);
    FSaisie = CreerComposant<TWinControl>(FDialogue);
    FSaisie->SetParent(FDialogue);
    FSaisie->SetBounds(10, 10, 100, 24);
    FSaisie->SetTabStop(true);
    FOk = Bouton(u"&OK", 90, mrOk);
    FOk->Default = true;
    FAnnuler = Bouton(u"&Annuler", 170, mrCancel);
    FAnnuler->Cancel = true;
  }

  TButton* Bouton(const char16_t* ACaption, int32_t ALeft, TModalResult AResultat) {
    auto* bouton = CreerComposant<TButton>(FDialogue);
    bouton->SetParent(FDialogue);
    bouton->SetCaption(ACaption);
    bouton->SetLeft(ALeft);
    bouton->SetTop(80);
    bouton->ModalResult = AResultat;
    return bouton;
  }

  TForm* FDialogue = nullptr;
  TWinControl* FSaisie = nullptr;
  TButton* FOk = nullptr;
  TButton* FAnnuler = nullptr;
};

TEST_F(DialogueTest, EnterEscapeAcceleratorsAndClicksEndTheModalLoopWithTheButtonsResult) {
  struct Cas {
    const char* Nom;
    std::function<void()> Etape;
    TModalResult Attendu;
  };
  const auto saisie = [this] { return FSaisie->Hote(); };
  for (const Cas& cas : std::vector<Cas>{
           {"Enter: the default button", [&] { Touche(saisie(), Qt::Key_Return, {}, "\r"); }, mrOk},
           {"Escape: the cancel button", [&] { Touche(saisie(), Qt::Key_Escape, {}, "\x1b"); },
            mrCancel},
           {"Enter on a focused button clicks it",
            [&] {
              FAnnuler->SetFocus();
              Touche(FAnnuler->Hote(), Qt::Key_Return, {}, "\r");
            },
            mrCancel},
           {"Alt+A", [&] { Touche(saisie(), Qt::Key_A, Qt::AltModifier, "a"); }, mrCancel},
           {"o in a control without characters", [&] { Touche(saisie(), Qt::Key_O, {}, "o"); },
            mrOk},
           {"Space on the focused button",
            [&] {
              FAnnuler->SetFocus();
              Touche(FAnnuler->Hote(), Qt::Key_Space, {}, " ");
            },
            mrCancel},
           {"mouse click", [&] { Clic(FOk->Hote(), QPoint(10, 10)); }, mrOk},
       }) {
    // ShowModal blocks, so the step is posted beforehand and run by the modal loop. The window is
    // made anew for each case because its handler refers to the current one.
    const HWND etape = AllocateHWnd([&](TMessage&) {
      // Some cases move the focus to Annuler; putting it back gives each case the same start.
      FSaisie->SetFocus();
      cas.Etape();
    });
    PostMessage(etape, WM_USER, 0, 0);
    EXPECT_EQ(FDialogue->ShowModal(), cas.Attendu) << cas.Nom;
    DeallocateHWnd(etape);
    EXPECT_TRUE(IsWindowEnabled(FFiche->GetHandle())) << cas.Nom;
  }
}

TEST_F(DialogueTest, DisabledOrHiddenButtonsTakeNoDialogKey) {
  // Shown without a modal loop, which no key here would end; ModalResult is read from the form
  // instead.
  FDialogue->Show();
  FSaisie->SetFocus();
  FOk->SetEnabled(false);
  FAnnuler->Hide();
  // Return aims at the disabled OK, Escape and Alt+A at the hidden Annuler.
  Touche(FSaisie->Hote(), Qt::Key_Return, {}, "\r");
  Touche(FSaisie->Hote(), Qt::Key_Escape, {}, "\x1b");
  Touche(FSaisie->Hote(), Qt::Key_A, Qt::AltModifier, "a");
  EXPECT_EQ(FDialogue->ModalResult, mrNone);
  EXPECT_FALSE(IsAccel(u'a', u"&&Annuler")) << "a doubled ampersand is a plain one";
  // The doubled pair is skipped and the search goes on to &N, which matches n whatever its case.
  EXPECT_TRUE(IsAccel(u'n', u"A&&b &Non"));
}

}  // namespace
