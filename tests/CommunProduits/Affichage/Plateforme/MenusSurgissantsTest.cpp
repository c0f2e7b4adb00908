/*
 * Opens pop-up menus and works them as a user would, by keys and right clicks, covering owner
 * drawing, images, accelerators, sub-menus and linked actions. Popup returns only once the menu is
 * closed, so the test's step is posted beforehand and runs from inside it. A chosen item's click
 * is posted too, and is delivered when messages are processed after Popup. FJournal keeps these
 * events in order, and comparing it whole catches a missing, extra or early click.
 */
#include "CommunProduits/Affichage/Plateforme/MenusSurgissants.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "CommunProduits/Base/Format.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/MenuPositionEssai.h"

namespace {

using Lignes = std::vector<std::string>;

// Keys to whatever pop-up is open at that moment: a sub-menu opened by one key takes the next.
void Taper(const std::vector<int>& ATouches) {
  for (const int touche : ATouches) {
    QWidget* popup = QApplication::activePopupWidget();
    // A failed assertion leaves this function only; the step that called it goes on.
    ASSERT_NE(popup, nullptr) << "no menu open for key " << touche;
    // Arrows, Return and Escape have codes above 0x80 and carry no text. Letters carry their
    // lower-case character, which accelerators are matched against: Qt::Key_B, 0x42, gives "b".
    const QString texte = touche < 0x80 ? QString(QChar(touche)).toLower() : QString();
    QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, texte);
    QCoreApplication::sendEvent(popup, &appui);
  }
}

// A pop-up menu of items whose clicks, measures and drawings are journalled, and a window that
// runs a step of the test once the menu is open (a message posted before Popup).
class MenusSurgissantsTest : public TBoucleFichesEssai {
 protected:
  MenusSurgissantsTest() {
    FPopup = CreerComposant<TPopupMenu>(FProprietaire);
    FEtape = AllocateHWnd([this](TMessage& AMessage) {
      if (AMessage.Msg == WM_USER && FPendantMenu) FPendantMenu();
    });
  }
  ~MenusSurgissantsTest() override {
    // The window goes first, so that no message can start a step while the menu and its items are
    // being freed.
    DeallocateHWnd(FEtape);
    Detruire(FProprietaire);
  }

  // The item belongs to FProprietaire, whatever its place in the menu, so freeing that owner also
  // frees items nested in sub-menus.
  TMenuItem* Element(TMenuItem& AParent, const char16_t* ACaption) {
    auto* element = CreerComposant<TMenuItem>(FProprietaire);
    element->Caption = ACaption;
    element->OnClick = TNotifyEvent(this, &MenusSurgissantsTest::SurClic);
    AParent.Add(element);
    return element;
  }
  void SurClic(TObject* ASender) {
    // The Caption is journalled as it was set, with its "&" if it has one, and not as the menu
    // displays it.
    FJournal.push_back("click " + EnUtf8(static_cast<TMenuItem*>(ASender)->Caption));
  }

  // Popup with AEtape run once the menu is open (menus it left open are then closed, so that a
  // wrong key fails the test instead of hanging it), then the messages posted meanwhile.
  void Ouvrir(std::function<void()> AEtape) {
    FPendantMenu = [AEtape = std::move(AEtape)] {
      AEtape();
      while (QWidget* reste = QApplication::activePopupWidget()) reste->close();
    };
    // The order is essential: the message must be waiting before Popup, which would otherwise stay
    // open with nobody to type.
    PostMessage(FEtape, WM_USER, 0, 0);
    FPopup->Popup(200, 150);
    // Journalled before messages are processed, so a click recorded ahead of this entry would
    // prove that it ran inside Popup.
    FJournal.push_back("Popup returned");
    Application()->ProcessMessages();
  }

  // Created by its initializer, before the constructor's body uses it as the owner of the menu.
  TComponent* FProprietaire = CreerComposant<TComponent>(nullptr);
  TPopupMenu* FPopup = nullptr;
  HWND FEtape = 0;
  std::function<void()> FPendantMenu;
  Lignes FJournal;
};

// Five owner-drawn items, each 24 + 2i pixels high and a glyph square of its own colour.
class MenuDessineTest : public MenusSurgissantsTest {
 protected:
  MenuDessineTest() {
    FPopup->OwnerDraw = true;
    for (int i = 1; i <= 5; ++i) {
      TMenuItem* element = Element(*FPopup->GetItems(), Format(u"Élément &%d", {i}).c_str());
      // The Tag holds the rank from 1 to 5; the two handlers derive sizes and colours from it and
      // file their records under it.
      element->Tag = i;
      element->OnMeasureItem = TMenuMeasureItemEvent(this, &MenuDessineTest::Mesurer);
      element->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(this, &MenuDessineTest::Dessiner);
    }
    // The index counts from 0, so this disables the item of rank 4.
    FPopup->GetItems()->GetItems(3)->Enabled = false;
  }

  void Mesurer(TObject* ASender, TCanvas*, int32_t& ALargeur, int32_t& AHauteur) {
    const auto rang = static_cast<TMenuItem*>(ASender)->Tag;
    FMesures.push_back(static_cast<int32_t>(rang));
    // On entry ALargeur holds the layer's own measure; it is kept here before the handler replaces
    // it. Rank 3, for example, then asks for 130 by 30.
    FLargeurLayer = ALargeur;
    ALargeur = 100 + 10 * static_cast<int32_t>(rang);
    AHauteur = 24 + 2 * static_cast<int32_t>(rang);
  }
  void Dessiner(TObject* ASender, TCanvas* ACanvas, TRect ARect, TOwnerDrawState AEtat) {
    auto* element = static_cast<TMenuItem*>(ASender);
    // A later drawing of the same item replaces the earlier record, so the map describes the
    // latest paint.
    FDessins[element->Tag] = {ARect, AEtat};
    // The background is filled with the brush as received, before its colour is changed for the
    // square.
    ACanvas->FillRect(ARect);
    static const TColor kCouleurs[] = {clRed, clLime, clBlue, clFuchsia, clTeal};
    ACanvas->GetBrush()->SetColor(kCouleurs[element->Tag - 1]);
    // The square leaves 4 pixels above and below: rank 1 is 26 high, so its side is 18. The text
    // starts at 18 + 12 = 30, 8 pixels past the square's right edge at 22.
    const int32_t cote = ARect.Height() - 8;
    ACanvas->FillRect(Bounds(ARect.Left + 4, ARect.Top + 4, cote, cote));
    // A clear brush keeps TextOut from painting a box behind the letters.
    ACanvas->GetBrush()->SetStyle(bsClear);
    ACanvas->TextOut(ARect.Left + cote + 12, ARect.Top + 4, element->Caption);
  }

  struct TDessin {
    TRect Rect;
    TOwnerDrawState Etat = 0;
  };
  std::vector<int32_t> FMesures;
  int32_t FLargeurLayer = 0;
  std::map<int64_t, TDessin> FDessins;
};

TEST_F(MenuDessineTest, ChosenItemClicksAfterPopupReturnsAndHandlersSizeAndDrawItems) {
  const std::filesystem::path capture = DossierCaptures() / "menu-surgissant-dessine.png";
  Ouvrir([&] {
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->grab().save(QString::fromStdString(capture.string())));
    Taper({Qt::Key_Down, Qt::Key_Down});
    // Grabbing paints the menu at once, so the selection on item 2 gets recorded before Return
    // closes the menu. The image is not needed.
    menu->grab();
    Taper({Qt::Key_Return});
    FJournal.push_back("keys sent");
  });
  EXPECT_EQ(FJournal, (Lignes{"keys sent", "Popup returned", "click Élément &2"}))
      << "the click is posted and runs after Popup";

  // An item may be measured more than once, so the test looks for each rank without counting.
  for (int32_t rang = 1; rang <= 5; ++rang)
    EXPECT_NE(std::find(FMesures.begin(), FMesures.end(), rang), FMesures.end())
        << "item " << rang << " measured";
  EXPECT_GT(FLargeurLayer, 0) << "the handler starts from the layer's measure";
  ASSERT_EQ(FDessins.size(), 5u);
  for (int32_t rang = 1; rang <= 5; ++rang) {
    const TDessin& dessin = FDessins[rang];
    EXPECT_EQ(dessin.Rect.Height(), 24 + 2 * rang) << "item " << rang;
    // The widest request is that of rank 5: 100 + 10 * 5 = 150.
    EXPECT_EQ(dessin.Rect.Width(), 150) << "every item takes the widest measure";
    if (rang > 1) EXPECT_EQ(dessin.Rect.Top, FDessins[rang - 1].Rect.Bottom);
    EXPECT_EQ((dessin.Etat & (odDisabled | odGrayed)) != 0, rang == 4) << "item " << rang;
  }
  EXPECT_TRUE(FDessins[2].Etat & odSelected) << "the item under the keyboard";
  EXPECT_FALSE(FDessins[1].Etat & odSelected);

  const QImage image(QString::fromStdString(capture.string()));
  ASSERT_FALSE(image.isNull());
  // The square of item 1 runs from 4 to 22, so an offset of 6 falls inside it. The capture was
  // made before any key, but moving the selection does not change the rectangles.
  EXPECT_EQ(image.pixelColor(FDessins[1].Rect.Left + 6, FDessins[1].Rect.Top + 6),
            QColor(255, 0, 0))
      << "the handler's glyph square reaches the screen";
}

TEST_F(MenusSurgissantsTest, KeysChooseItemsOfTheMenuAndItsSubMenus) {
  TMenuItem& racine = *FPopup->GetItems();
  // In order: a checked item, a shortcut, a separator, a sub-menu of two, a disabled item and a
  // hidden one. The key sequences below depend on this order.
  Element(racine, u"&Alpha")->SetChecked(true);
  Element(racine, u"&Bravo")->ShortCut = ShortCut('B', ssCtrl);
  Element(racine, u"-");
  TMenuItem* charlie = Element(racine, u"&Charlie");
  Element(*charlie, u"Charlie &un");
  Element(*charlie, u"Charlie &deux");
  Element(racine, u"&Delta")->Enabled = false;
  Element(racine, u"&Cache")->Visible = false;
  struct Cas {
    const char* Nom;
    std::vector<int> Touches;
    Lignes Attendu;
  };
  // The layer's own items, for the eye: a check, a shortcut, a separator, a sub-menu's arrow.
  Ouvrir([] {
    Taper({Qt::Key_Down, Qt::Key_Down});
    QApplication::activePopupWidget()->grab().save(
        QString::fromStdString((DossierCaptures() / "menu-surgissant.png").string()));
  });
  // From a menu with nothing selected, Up lands on the last visible item, "&Delta", and a second
  // Up on "&Charlie"; Right opens the sub-menu on its first item and Down reaches the second.
  // Return on the disabled "&Delta" chooses nothing and leaves the menu open, hence the Escape
  // after it.
  for (const Cas& cas : {
           Cas{"arrows", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, {"click &Bravo"}},
           Cas{"escape", {Qt::Key_Escape}, {}},
           Cas{"accelerator", {Qt::Key_B}, {"click &Bravo"}},
           Cas{"sub-menu by arrows",
               {Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return},
               {"click Charlie &deux"}},
           Cas{"sub-menu by accelerators", {Qt::Key_C, Qt::Key_U}, {"click Charlie &un"}},
           Cas{"disabled item", {Qt::Key_Up, Qt::Key_Return, Qt::Key_Escape}, {}},
       }) {
    FJournal.clear();
    Ouvrir([&] { Taper(cas.Touches); });
    Lignes attendu = cas.Attendu;
    // Every case must journal the return of Popup first, so the table lists only the clicks.
    attendu.insert(attendu.begin(), "Popup returned");
    EXPECT_EQ(FJournal, attendu) << cas.Nom;
  }
}

// A bitmap of one colour.
std::unique_ptr<TBitmap> Uni(int32_t ALargeur, int32_t AHauteur, TColor ACouleur) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(ALargeur, AHauteur);
  bitmap->GetCanvas()->GetBrush()->SetColor(ACouleur);
  bitmap->GetCanvas()->FillRect({0, 0, ALargeur, AHauteur});
  return bitmap;
}

TEST_F(MenusSurgissantsTest, ItemsShowTheMenusImagesOrTheirBitmapAndAutomaticAccelerators) {
  TImageList images(20, 20);
  // White is the mask colour and does not occur in these bitmaps, so no pixel of them becomes
  // transparent.
  images.AddMasked(Uni(20, 20, clRed).get(), clWhite);
  images.AddMasked(Uni(20, 20, clBlue).get(), clWhite);
  FPopup->Images = &images;
  TMenuItem& racine = *FPopup->GetItems();
  Element(racine, u"Ouvrir")->ImageIndex = 0;
  TMenuItem* coche = Element(racine, u"Coché");
  coche->ImageIndex = 1;
  coche->SetChecked(true);
  TMenuItem* bitmap = Element(racine, u"Ombre");
  bitmap->GetBitmap()->Assign(*Uni(12, 12, clLime));
  Element(racine, u"Format");
  QImage grab;
  int32_t hauteurElement = 0;
  Ouvrir([&] {
    QWidget* menu = QApplication::activePopupWidget();
    grab = menu->grab().toImage();
    grab.save(QString::fromStdString((DossierCaptures() / "menu-images.png").string()));
    // The four items have no separator between them and share one height, so a quarter of the menu
    // is one row.
    hauteurElement = menu->height() / 4;
  });
  // Looks for the colour in the 40 leftmost pixels of the given rows, which is where images are
  // drawn; alpha is ignored.
  const auto present = [&](QRgb ACouleur, int ADebut, int AFin) {
    for (int y = ADebut; y < AFin; ++y)
      for (int x = 0; x < 40; ++x)
        if ((grab.pixel(x, y) & 0xFFFFFF) == (ACouleur & 0xFFFFFF)) return true;
    return false;
  };
  ASSERT_GE(hauteurElement, 20 + 2) << "the items are as high as the images";
  EXPECT_TRUE(present(qRgb(255, 0, 0), 0, hauteurElement));
  EXPECT_TRUE(present(qRgb(0, 0, 255), hauteurElement, 2 * hauteurElement));
  EXPECT_TRUE(present(qRgb(0, 255, 0), 2 * hauteurElement, 3 * hauteurElement));
  // "Format" has neither image nor bitmap: the green of "Ombre" must stay within its own row.
  EXPECT_FALSE(present(qRgb(0, 255, 0), 3 * hauteurElement, 4 * hauteurElement));

  // "Ombre" shows "O&mbre", "O" going to "Ouvrir" before it; their Captions are unchanged.
  FJournal.clear();
  Ouvrir([] { Taper({Qt::Key_M}); });
  EXPECT_EQ(FJournal, (Lignes{"Popup returned", "click Ombre"}));
  FPopup->AutoHotkeys = maManual;
  FJournal.clear();
  // Without automatic accelerators M matches nothing, so the menu stays open until Ouvrir closes
  // it.
  Ouvrir([] { Taper({Qt::Key_M}); });
  EXPECT_EQ(FJournal, (Lignes{"Popup returned"}));
  // The list is a local of this test while the menu lives until the fixture ends, so the menu must
  // let go of it here.
  FPopup->Images = nullptr;
}

TEST_F(MenusSurgissantsTest, ClickOfAnItemFreedBeforeItsMessageDoesNothing) {
  TMenuItem* element = Element(*FPopup->GetItems(), u"&Alpha");
  // Ouvrir is not used, because it would process the click before the item could be freed. For the
  // same reason "Popup returned" is not expected in the journal.
  FPendantMenu = [] { Taper({Qt::Key_Down, Qt::Key_Return}); };
  PostMessage(FEtape, WM_USER, 0, 0);
  FPopup->Popup(10, 10);
  // At this point the click is still queued: the item disappears between the choice and the
  // delivery.
  Detruire(element);
  Application()->ProcessMessages();
  EXPECT_TRUE(FJournal.empty());
}

TEST_F(MenusSurgissantsTest, PopupRunsOnPopupAndUpdatesLinkedActionsBeforeShowing) {
  // Executing the action sets Desactiver, and the next update then disables the action: this makes
  // it visible when updates take place.
  struct TEtat {
    int Popups = 0;
    bool Desactiver = false;
    void SurPopup(TObject*) { ++Popups; }
    void SurMiseAJour(TObject* ASender) { static_cast<TAction*>(ASender)->SetEnabled(!Desactiver); }
    void SurExecution(TObject*) { Desactiver = true; }
  } etat;
  FPopup->OnPopup = TNotifyEvent(&etat, &TEtat::SurPopup);
  auto* action = CreerComposant<TAction>(FProprietaire);
  action->SetCaption(u"&Nouveau");
  action->OnUpdate = TNotifyEvent(&etat, &TEtat::SurMiseAJour);
  action->OnExecute = TNotifyEvent(&etat, &TEtat::SurExecution);
  TMenuItem* element = Element(*FPopup->GetItems(), u"");
  element->SetAction(action);

  Ouvrir([] { Taper({Qt::Key_Down, Qt::Key_Return}); });
  EXPECT_TRUE(etat.Desactiver) << "the first choice executed the action";
  // The second opening runs the update before showing, so the linked item is already disabled.
  // Return then has no effect, and Escape is what closes the menu.
  Ouvrir([&] {
    EXPECT_FALSE(element->Enabled) << "updated when the menu opened";
    Taper({Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape});
  });
  EXPECT_EQ(etat.Popups, 2);
  EXPECT_EQ(PopupList().GetItems(PopupList().GetCount() - 1), FPopup);
}

TEST_F(MenusSurgissantsTest, TheKeyboardsRequestPopsTheMenuUpAtTheControlsCorner) {
  TForm* fiche = nullptr;
  CreerFiche(fiche);
  fiche->SetBounds(100, 100, 300, 200);
  auto* panneau = CreerComposant<TWinControl>(fiche);
  panneau->SetBounds(10, 10, 200, 100);
  panneau->SetParent(fiche);
  fiche->Show();
  auto* menu = CreerComposant<TMenuPositionEssai>(FProprietaire);
  panneau->PopupMenu = menu;
  // A position of (-1, -1) marks a request from the keyboard, which has no mouse point; the
  // control's top left corner is used instead. The result 1 says that the message was handled.
  EXPECT_EQ(panneau->Perform(WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1)), 1);
  EXPECT_EQ(menu->Point, panneau->ClientToScreen({0, 0}));
  // Any other position is already in screen coordinates and is taken unchanged.
  panneau->Perform(WM_CONTEXTMENU, 0, MAKELPARAM(150, 160));
  EXPECT_EQ(menu->Point, (TPoint{150, 160}));
}

TEST_F(MenusSurgissantsTest, RightClickPopsUpTheMenuOfTheControlOrOfItsParent) {
  TForm* fiche = nullptr;
  CreerFiche(fiche);
  fiche->SetBounds(100, 100, 300, 200);
  auto* panneau = CreerComposant<TWinControl>(fiche);
  panneau->SetBounds(10, 10, 200, 100);
  panneau->SetParent(fiche);
  fiche->Show();
  Element(*FPopup->GetItems(), u"&Alpha");
  struct Cas {
    const char* Nom;
    TComponent* MenuFiche;
    TComponent* MenuPanneau;
    bool AutoPopup;
    Lignes Attendu;
  };
  // A control without a menu of its own falls back on its parent's. PopupComponent then names the
  // form, which holds the menu, and not the panel that was clicked.
  for (const Cas& cas : {Cas{"the control's", nullptr, FPopup, true, {"click &Alpha"}},
                         Cas{"its parent's", FPopup, nullptr, true, {"click &Alpha"}},
                         Cas{"AutoPopup off", nullptr, FPopup, false, {}}}) {
    fiche->PopupMenu = cas.MenuFiche;
    panneau->PopupMenu = cas.MenuPanneau;
    FPopup->AutoPopup = cas.AutoPopup;
    // Reset so that the check below cannot be satisfied by the value left from the previous case.
    FPopup->PopupComponent = nullptr;
    FJournal.clear();
    FPendantMenu = [] {
      Taper({Qt::Key_Down, Qt::Key_Return});
      while (QWidget* reste = QApplication::activePopupWidget()) reste->close();
    };
    if (!cas.AutoPopup) FPendantMenu = nullptr;  // no menu to type in
    PostMessage(FEtape, WM_USER, 0, 0);
    // Press and release are both sent, as for a real click. The held buttons include the right one
    // during the press and are empty on release.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent evenement(type, QPointF(20, 20),
                            QPointF(panneau->Hote()->mapToGlobal(QPoint(20, 20))), Qt::RightButton,
                            type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                            Qt::NoModifier);
      QCoreApplication::sendEvent(panneau->Hote(), &evenement);
    }
    // The chosen item's click is still in the queue and reaches the journal here.
    Application()->ProcessMessages();
    EXPECT_EQ(FJournal, cas.Attendu) << cas.Nom;
    if (cas.AutoPopup)
      EXPECT_EQ(FPopup->PopupComponent, cas.MenuPanneau ? static_cast<TControl*>(panneau) : fiche)
          << cas.Nom;
  }
  // Leaves the right button recorded as up when the test ends.
  DefinirEtatTouche(VK_RBUTTON, false);
}

}  // namespace
