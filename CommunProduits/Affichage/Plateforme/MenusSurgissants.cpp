/*
 * Shows a tree of menu items as a Qt pop-up and pumps messages until it closes.
 * ExecuterMenuSurgissant builds a TMenuQt with its sub-menus, and TStyleMenu sizes and paints
 * their entries through the layer's own drawing. Each QAction carries a command number rather than
 * an item pointer, and TSuiviElements turns it back into an item while that item lives.
 * TPopupMenu::Popup posts the chosen number to the window of PopupList, whose WndProc finds the
 * item and clicks it. GMenuOuvert holds the innermost open menu, restored as nested calls unwind.
 */
#include "CommunProduits/Affichage/Plateforme/MenusSurgissants.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <unordered_map>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/DessinMenus.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"
#include "CommunProduits/Affichage/Plateforme/Qt/FenetresBoiteAOutils.h"

namespace {

// The items of an open menu by command; an item freed while it is open leaves by free
// notification, and its action then shows and does nothing.
class TSuiviElements final : public TComponent {
 public:
  KZ_CLASSE(TSuiviElements, TComponent)
  using TComponent::TComponent;

  // One tracker serves a menu and all its sub-menus, which works because command numbers are
  // unique among living items. Without the free notification, the map would keep a dangling
  // pointer.
  void Suivre(TMenuItem* AElement) {
    FElements[AElement->GetCommand()] = AElement;
    AElement->FreeNotification(this);
  }
  TMenuItem* Element(uint16_t ACommande) const {
    const auto it = FElements.find(ACommande);
    return it == FElements.end() ? nullptr : it->second;
  }

 protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    TComponent::Notification(AComponent, AOperation);
    if (AOperation != opRemove) return;
    // The entry goes only if it still points to this very item, as a released number can be given
    // to another one.
    if (auto* element = dynamic_cast<TMenuItem*>(AComponent))
      if (Element(element->GetCommand()) == element) FElements.erase(element->GetCommand());
  }

 private:
  std::unordered_map<uint16_t, TMenuItem*> FElements;
};

class TMenuQt;

// Sizes and paints the items through the layer: the menu tells which action the toolkit is
// asking about, since a style option does not carry it.
class TStyleMenu final : public QProxyStyle {
 public:
  QSize sizeFromContents(ContentsType AType, const QStyleOption* AOption, const QSize& ATaille,
                         const QWidget* AWidget) const override;
  void drawControl(ControlElement AElement, const QStyleOption* AOption, QPainter* APainter,
                   const QWidget* AWidget) const override;
  void drawPrimitive(PrimitiveElement AElement, const QStyleOption* AOption, QPainter* APainter,
                     const QWidget* AWidget) const override;
  int pixelMetric(PixelMetric AMetrique, const QStyleOption* AOption,
                  const QWidget* AWidget) const override;
  int styleHint(StyleHint AIndication, const QStyleOption* AOption, const QWidget* AWidget,
                QStyleHintReturn* ARetour) const override;
};

class TMenuQt final : public QMenu {
 public:
  // Builds the sub-menus at once, recursively, all sharing the tracker. Hidden items get no
  // QAction, so positions here do not match those in ARacine; the command in the action's data is
  // the link. Sub-menus get AVoisins false, which leaves their arrow keys to Qt.
  TMenuQt(TMenuItem& ARacine, TSuiviElements& ASuivi, int32_t ADpi, bool AVoisins, QWidget* AParent)
      : QMenu(AParent), FSuivi(ASuivi), FDpi(ADpi), FVoisins(AVoisins) {
    auto* style = new TStyleMenu;
    // QWidget::setStyle does not take ownership, so the parent link is what frees the style.
    style->setParent(this);
    setStyle(style);
    for (int32_t i = 0; i < ARacine.GetCount(); ++i) {
      TMenuItem* element = ARacine.GetItems(i);
      // Comes before Visible, Enabled and the caption are read, so that they reflect what the
      // update changes.
      if (TCustomAction* action = element->GetAction()) action->Update();
      if (!element->Visible) continue;
      FSuivi.Suivre(element);
      QAction* qaction;
      if (element->GetCount() > 0) {
        qaction = addMenu(new TMenuQt(*element, FSuivi, FDpi, false, this));
        qaction->setText(QString::fromStdU16String(LegendeMenu(*element)));
      } else {
        qaction = addAction(QString::fromStdU16String(LegendeMenu(*element)));
        qaction->setSeparator(element->IsLine());
      }
      qaction->setEnabled(element->Enabled);
      qaction->setData(element->GetCommand());
    }
    // Measuring needs a canvas but no room to draw, so one pixel is enough.
    FMesure.SetSize(1, 1);
  }

  // Qt fills an option for an action just before it asks the style to size or paint it.
  // Remembering the action here lets ElementOption find the item during that call.
  void initStyleOption(QStyleOptionMenuItem* AOption, const QAction* AAction) const override {
    QMenu::initStyleOption(AOption, AAction);
    FActionOption = AAction;
  }

  // The item of the action whose option was made last; null when it has gone.
  TMenuItem* ElementOption() const {
    return FActionOption ? FSuivi.Element(static_cast<uint16_t>(FActionOption->data().toUInt()))
                         : nullptr;
  }
  bool ActionOptionActive() const { return FActionOption && FActionOption == activeAction(); }
  int32_t Dpi() const { return FDpi; }
  TCanvas& CanevasMesure() { return *FMesure.GetCanvas(); }
  // The item's pixels, drawn in the menu's coordinates.
  TBitmap& Dessin() {
    // Resized only when the menu has outgrown it, so the items painted one after another reuse the
    // same bitmap.
    if (FDessin.GetWidth() < width() || FDessin.GetHeight() < height())
      FDessin.SetSize(width(), height());
    return FDessin;
  }
  int32_t Voisin() const { return FVoisin; }

 protected:
  void keyPressEvent(QKeyEvent* AEvenement) override {
    const bool gauche = AEvenement->key() == Qt::Key_Left;
    const bool droite = AEvenement->key() == Qt::Key_Right;
    const bool sousMenu = activeAction() && activeAction()->menu() && activeAction()->isEnabled();
    // With neighbours, Left always leaves for the previous menu (-1). Right leaves for the next
    // one (1) unless the active item has an enabled sub-menu, which QMenu then opens. Closing ends
    // the loop in ExecuterMenuSurgissant, which reads the direction afterwards.
    if (FVoisins && (gauche || (droite && !sousMenu))) {
      FVoisin = gauche ? -1 : 1;
      close();
      return;
    }
    QMenu::keyPressEvent(AEvenement);
  }

 private:
  TSuiviElements& FSuivi;
  int32_t FDpi;
  bool FVoisins;
  // Stays 0 when the menu closes for any reason other than an arrow key leading to a neighbour.
  int32_t FVoisin = 0;
  mutable const QAction* FActionOption = nullptr;
  TBitmap FMesure;
  TBitmap FDessin;
};

// Null for a null widget or one that is not a TMenuQt; the style then falls back on the base style
// or on 96 dpi.
const TMenuQt* MenuDe(const QWidget* AWidget) { return dynamic_cast<const TMenuQt*>(AWidget); }

QSize TStyleMenu::sizeFromContents(ContentsType AType, const QStyleOption* AOption,
                                   const QSize& ATaille, const QWidget* AWidget) const {
  const TMenuQt* menu = MenuDe(AWidget);
  TMenuItem* element = menu ? menu->ElementOption() : nullptr;
  // Other contents, and an entry whose item has been freed, keep Qt's own size.
  if (AType != CT_MenuItem || !element)
    return QProxyStyle::sizeFromContents(AType, AOption, ATaille, AWidget);
  auto& mesure = const_cast<TMenuQt*>(menu)->CanevasMesure();
  const TSize taille = MesurerElementMenu(*element, mesure, menu->Dpi(), false);
  return {taille.cx, taille.cy};
}

void TStyleMenu::drawControl(ControlElement AElement, const QStyleOption* AOption,
                             QPainter* APainter, const QWidget* AWidget) const {
  const TMenuQt* menu = MenuDe(AWidget);
  if (AElement == CE_MenuEmptyArea && menu) {
    APainter->fillRect(AOption->rect, EnQColor(clMenu));
    return;
  }
  TMenuItem* element = menu ? menu->ElementOption() : nullptr;
  if (AElement != CE_MenuItem || !element) {
    if (AElement != CE_MenuItem) QProxyStyle::drawControl(AElement, AOption, APainter, AWidget);
    return;
  }
  TOwnerDrawState etat = EtatElementMenu(*element);
  if (menu->ActionOptionActive()) etat |= odSelected;
  // The item is painted into the bitmap at its place in the menu, then the same rectangle is
  // copied to the screen: an item at y = 40 is drawn at 40 and read back from 40. Both sides must
  // therefore use the same r.
  TBitmap& dessin = const_cast<TMenuQt*>(menu)->Dessin();
  const QRect& r = AOption->rect;
  DessinerElementMenu(*element, *dessin.GetCanvas(), Bounds(r.x(), r.y(), r.width(), r.height()),
                      etat, menu->Dpi(), false);
  APainter->drawImage(r, dessin.Surface().Image, r);
}

void TStyleMenu::drawPrimitive(PrimitiveElement AElement, const QStyleOption* AOption,
                               QPainter* APainter, const QWidget* AWidget) const {
  if (!MenuDe(AWidget) || (AElement != PE_PanelMenu && AElement != PE_FrameMenu))
    return QProxyStyle::drawPrimitive(AElement, AOption, APainter, AWidget);
  if (AElement == PE_PanelMenu) {
    APainter->fillRect(AOption->rect, EnQColor(clMenu));
    return;
  }
  APainter->setPen(EnQColor(clBtnShadow));
  APainter->setBrush(Qt::NoBrush);
  // With a one-pixel pen, drawRect reaches one pixel past the width and height, so the rectangle
  // is shrunk to keep the right and bottom edges visible.
  APainter->drawRect(AOption->rect.adjusted(0, 0, -1, -1));
}

int TStyleMenu::pixelMetric(PixelMetric AMetrique, const QStyleOption* AOption,
                            const QWidget* AWidget) const {
  switch (AMetrique) {
    case PM_MenuPanelWidth:
      // Leaves room for the one-pixel frame that drawPrimitive draws.
      return 1;
    case PM_MenuHMargin:
      return 0;
    case PM_MenuVMargin:
      // Scaled to the menu's resolution: 2 pixels at 96 dpi, 3 at 144, 4 at 192.
      return MulDiv(2, MenuDe(AWidget) ? MenuDe(AWidget)->Dpi() : 96, 96);
    case PM_SubMenuOverlap:
      return 0;
    default:
      return QProxyStyle::pixelMetric(AMetrique, AOption, AWidget);
  }
}

int TStyleMenu::styleHint(StyleHint AIndication, const QStyleOption* AOption,
                          const QWidget* AWidget, QStyleHintReturn* ARetour) const {
  switch (AIndication) {
    case SH_Menu_AllowActiveAndDisabled:  // disabled items take the highlight, as on the platform
      return 1;
    case SH_Menu_KeyboardSearch:  // letters are the accelerators
    case SH_Menu_SpaceActivatesItem:
      return 0;
    default:
      return QProxyStyle::styleHint(AIndication, AOption, AWidget, ARetour);
  }
}

}  // namespace

// --- The popup list

TPopupList& PopupList() {
  // Built at first use, so a menu constructed early can already register itself.
  static TPopupList liste;
  return liste;
}

// The window is made when first asked for and lives until the last menu leaves the list; a later
// call then makes a new one.
HWND TPopupList::GetWindow() {
  if (!FWindow) FWindow = AllocateHWnd([this](TMessage& AMessage) { WndProc(AMessage); });
  return FWindow;
}

void TPopupList::Add(TPopupMenu* AMenu) { FMenus.push_back(AMenu); }

void TPopupList::Remove(TPopupMenu* AMenu) {
  std::erase(FMenus, AMenu);
  if (FMenus.empty() && FWindow) {
    DeallocateHWnd(FWindow);
    FWindow = 0;
  }
}

// Receives the number posted by Popup. If the item was freed in the meantime, no menu knows the
// number and the message goes to the default procedure.
void TPopupList::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == WM_COMMAND) {
    const auto commande = static_cast<uint16_t>(AMessage.WParam & 0xFFFF);
    for (TPopupMenu* menu : FMenus)
      if (TMenuItem* element = menu->FindItemCommand(commande)) {
        element->Click();
        // Must leave at once: the click may run a handler that creates or frees pop-up menus,
        // which changes FMenus under the loop.
        return;
      }
  }
  AMessage.Result = DefWindowProc(FWindow, AMessage.Msg, AMessage.WParam, AMessage.LParam);
}

// --- Showing a menu

namespace {

// The innermost menu whose loop runs; menus opened from a menu's handler nest.
QMenu* GMenuOuvert = nullptr;

}  // namespace

bool MenuSurgissantOuvert() { return GMenuOuvert && GMenuOuvert->isVisible(); }

bool PointSurMenuSurgissant(TPoint AEcran) {
  if (!MenuSurgissantOuvert()) return false;
  // Climbs from the widget under the point to its parents, so a point on a sub-menu or on a widget
  // inside a menu counts too.
  for (QWidget* fenetre = QApplication::widgetAt(QPoint(AEcran.X, AEcran.Y)); fenetre;
       fenetre = fenetre->parentWidget())
    if (qobject_cast<QMenu*>(fenetre)) return true;
  return false;
}

void FermerMenuSurgissant() {
  // Only the innermost menu is closed; its loop then sees it hidden and returns.
  if (GMenuOuvert) GMenuOuvert->close();
}

// Blocks until the menu is closed while messages keep being handled, so handlers may run, free
// items or open another menu during the call. The result is left at its defaults when no item is
// visible, and Commande is not set if the menu is dismissed.
TFinMenuSurgissant ExecuterMenuSurgissant(TMenuItem& ARacine, TPoint APoint,
                                          TPopupAlignment AAlignement, bool AVoisins,
                                          bool AParClavier) {
  if (!Application() || !Application()->GetBouclePrincipale())
    throw EInvalidOperation(u"Impossible d'ouvrir un menu sans boucle de messages");
  const TMonitor* moniteur = Screen()->MonitorFromPoint(APoint);
  struct Suivi {
    TSuiviElements* Elements = CreerComposant<TSuiviElements>(nullptr);
    ~Suivi() { Detruire(Elements); }
  } suivi;  // outlives the menu, which reads it
  TFinMenuSurgissant fin;
  TMenuQt menu(ARacine, *suivi.Elements, moniteur ? moniteur->PixelsPerInch() : 96, AVoisins,
               nullptr);
  if (menu.isEmpty()) return fin;
  // Qt emits triggered on the parent menus as well, so this one connection covers choices made in
  // sub-menus. Only the number is kept, so the item is not touched here.
  QObject::connect(&menu, &QMenu::triggered, [&fin](QAction* AAction) {
    fin.Commande = static_cast<uint16_t>(AAction->data().toUInt());
  });
  QPoint coin(APoint.X, APoint.Y);
  // The menu is not shown yet, so its width comes from sizeHint. For x = 500 and a width of 200,
  // paRight starts at 300 and paCenter at 400.
  if (AAlignement == paRight) coin.rx() -= menu.sizeHint().width();
  if (AAlignement == paCenter) coin.rx() -= menu.sizeHint().width() / 2;
  // Open before it shows: the pointer's leave that showing it sends already sees it.
  struct Ouvert {
    QMenu* Precedent;
    explicit Ouvert(QMenu* AMenu) : Precedent(GMenuOuvert) { GMenuOuvert = AMenu; }
    // Puts back the outer menu on every exit, exceptions included, so that nested menus unwind in
    // order.
    ~Ouvert() { GMenuOuvert = Precedent; }
  } ouvert(&menu);
  const TFenetreBoiteAOutils fenetre(menu, u"#32768");
  menu.popup(coin);
  if (AParClavier) {
    const QList<QAction*> actions = menu.actions();
    // Highlights the first entry that is not a separator, even a disabled one, so the keyboard has
    // a starting point.
    const auto premiere = std::find_if(actions.begin(), actions.end(),
                                       [](QAction* AAction) { return !AAction->isSeparator(); });
    if (premiere != actions.end()) menu.setActiveAction(*premiere);
  }
  while (menu.isVisible() && !Application()->GetTerminated()) Application()->HandleMessage();
  // Needed when the loop stopped because the application is terminating, with the menu still on
  // screen.
  menu.close();
  fin.Voisin = menu.Voisin();
  return fin;
}

bool OuvrirMenuContextuel(TControl& AControle, TPoint AEcran) {
  auto* menu = dynamic_cast<TPopupMenu*>(AControle.PopupMenu);
  if (!menu || !menu->AutoPopup) return false;
  // Set before Popup, so that an OnPopup handler can already read which control was asked.
  menu->PopupComponent = &AControle;
  // From the keyboard, at the control's corner.
  if (AEcran.X == -1 && AEcran.Y == -1) AEcran = AControle.ClientToScreen({0, 0});
  menu->Popup(AEcran.X, AEcran.Y);
  return true;
}

TPopupMenu::TPopupMenu(TCleComposant ACle, TComponent* AOwner) : TMenu(ACle, AOwner) {
  PopupList().Add(this);
}

TPopupMenu::~TPopupMenu() { PopupList().Remove(this); }

void TPopupMenu::Popup(int32_t AX, int32_t AY) {
  // Runs before the Qt menu is built, so items that the handler adds, hides or renames show up in
  // this opening.
  if (OnPopup) OnPopup(this);
  const TFinMenuSurgissant fin = ExecuterMenuSurgissant(*GetItems(), {AX, AY}, Alignment);
  // The number is posted rather than the item clicked here, so the handler runs from the message
  // loop, and an item freed before then is simply not found.
  if (fin.Commande) PostMessage(PopupList().GetWindow(), WM_COMMAND, fin.Commande, 0);
}
