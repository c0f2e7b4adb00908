/*
 * Turns Qt's mouse, wheel and keyboard events into platform messages, and keeps the capture, the
 * focus, the key states and the hovered control that those messages depend on. A host's event
 * handler picks the receiving window, builds a TMsg, offers it to the filters and hands what is
 * left to TraiterMessage. On the controls' side, RouterSouris passes mouse messages on to
 * windowless children and MessageSouris turns them into captures, clicks and context menu
 * requests. All this shares unlocked globals, two of them plain control pointers, so
 * OublierControleEntrees has to run before a control's memory goes.
 */
#include "CommunProduits/Affichage/Plateforme/Entrees.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <array>
#include <cstdlib>
#include <map>
#include <utility>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BandeMenu.h"
#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"

namespace {

constexpr UINT kDelaiDoubleClic = 500;

// The window that takes the mouse wherever the pointer is; 0 when none does.
HWND GCapture = 0;
TControl* GControleCapture = nullptr;  // a windowless control holding its parent's capture
// The layer's own idea of the focus, which decides where keys and the wheel go; SetFocus then
// brings Qt's focus in line with it.
HWND GFocus = 0;
TControl* GControleSouris = nullptr;  // the control under the pointer; forgotten when it goes
std::array<uint8_t, 256> GTouches{};  // 0x80 down, 0x01 toggled

// The last button press, kept to recognise a double click. The default value, with window 0,
// stands for no press to pair with.
struct TDernierePression {
  HWND Fenetre = 0;
  UINT Bouton = 0;
  QPoint Ecran;
  int64_t Tick = 0;
};
TDernierePression GDernierePression;

// Keyed by an ever-increasing number, so the map's order is the installation order.
std::map<int32_t, TFiltreEntrees> GFiltres;
int32_t GDernierFiltre = 0;
std::function<void()> GSuiviPressionsRefusees;

// The toggle bit flips only when the key goes from up to down, so auto-repeat leaves it alone.
// From 0x00, a press gives 0x81, a repeat keeps 0x81, the release gives 0x01 and the next press
// 0x80.
void DefinirTouche(int ATouche, bool AEnfoncee) {
  uint8_t& etat = GTouches[ATouche & 0xFF];
  if (AEnfoncee && !(etat & 0x80)) etat ^= 0x01;
  etat = AEnfoncee ? (etat | 0x80) : (etat & ~0x80);
}

WPARAM DrapeauxSouris(Qt::MouseButtons ABoutons, Qt::KeyboardModifiers AModificateurs) {
  WPARAM drapeaux = 0;
  if (ABoutons & Qt::LeftButton) drapeaux |= MK_LBUTTON;
  if (ABoutons & Qt::RightButton) drapeaux |= MK_RBUTTON;
  if (ABoutons & Qt::MiddleButton) drapeaux |= MK_MBUTTON;
  if (AModificateurs & Qt::ShiftModifier) drapeaux |= MK_SHIFT;
  if (AModificateurs & Qt::ControlModifier) drapeaux |= MK_CONTROL;
  return drapeaux;
}

// The filters in installation order; true when one swallowed the message.
bool Filtrer(TMsg& AMessage) {
  // The callback is copied and the next one is looked up by number after the call, because the
  // call may erase its own entry and invalidate the iterator. A filter added during the pass has a
  // higher number and is therefore reached in the same pass.
  for (auto it = GFiltres.begin(); it != GFiltres.end();) {
    const TFiltreEntrees filtre = it->second;  // a filter may remove itself
    const int32_t numero = it->first;
    if (filtre(AMessage)) return true;
    it = GFiltres.upper_bound(numero);
  }
  return false;
}

// Filters, the application's hook, then the window procedure.
void Distribuer(TMsg& AMessage) {
  if (!Filtrer(AMessage)) TraiterMessage(AMessage);
}

void ChangerControleSouris(TControl* AControle) {
  if (AControle == GControleSouris) return;
  // The new control is recorded before either message goes out, so a handler that comes back here
  // compares against the current value.
  TControl* ancien = std::exchange(GControleSouris, AControle);
  if (ancien) ancien->Perform(CM_MOUSELEAVE);
  if (AControle) AControle->Perform(CM_MOUSEENTER);
}

// The windowless child of AFenetre that takes a mouse message at APoint: the one holding the
// capture, else the one under the point unless the window holds the capture itself; null: the
// window.
TControl* CibleSouris(TWinControl& AFenetre, TPoint APoint) {
  if (GCapture && GCapture == AFenetre.GetHandle())
    return GControleCapture && GControleCapture->GetParent() == &AFenetre ? GControleCapture
                                                                          : nullptr;
  return AFenetre.ControlAtPos(APoint);
}

// A form with KeyPreview sees its controls' keys before them.
void ApercuTouche(TWinControl& AControle, const TMsg& AMessage) {
  TWinControl* fiche = &AControle;
  while (fiche->GetParent()) fiche = fiche->GetParent();
  // The topmost parent is the form. When the form is itself the target it is skipped, or it would
  // see the same key twice.
  if (auto* form = dynamic_cast<TCustomForm*>(fiche);
      form && form != &AControle && form->KeyPreview)
    form->Perform(AMessage.message, AMessage.wParam, AMessage.lParam);
}

// A Qt mouse event on AHote as the message of the window that takes it: the capture's, else the
// one under the pointer, asked where the point lies (WM_NCHITTEST).
void Souris(THoteFenetre& AHote, QMouseEvent& AEvenement, UINT AClient) {
  const QPoint ecran = AEvenement.globalPosition().toPoint();
  // With a capture, the event goes to the capturing window even if Qt gave it to another host. A
  // capture whose host can't be found falls back to the host that received the event.
  THoteFenetre* hote = GCapture ? TrouverHote(GCapture) : &AHote;
  if (!hote) hote = &AHote;
  TWinControl& controle = hote->Controle();
  const HWND fenetre = controle.GetHandle();
  // A captured mouse is treated as being in the client area without a hit test, so a drag that
  // leaves the window still gives client messages, with coordinates that may be negative or beyond
  // the size.
  const LRESULT zone = GCapture == fenetre
                           ? HTCLIENT
                           : controle.Perform(WM_NCHITTEST, 0, MAKELPARAM(ecran.x(), ecran.y()));
  if (zone == HTNOWHERE) return;
  // Button messages come in threes (down, up, double click) from WM_LBUTTONDOWN, so a remainder of
  // 0 means a press: 0x0201 and 0x0204 pass, 0x0202 gives 1. WM_MOUSEMOVE needs its own test:
  // 0x0200 - 0x0201 wraps around in unsigned arithmetic to a multiple of 3 and would pass as a
  // press.
  const bool pression = AClient != WM_MOUSEMOVE && (AClient - WM_LBUTTONDOWN) % 3 == 0;
  UINT message = AClient;
  if (pression) {
    const int64_t maintenant = MaintenantTick();
    const TDernierePression& derniere = GDernierePression;
    // The second press must hit the same window with the same button, soon enough and near enough.
    // The metrics give the full width and height of the tolerated area, hence half of each on
    // either side of the first press.
    const bool double_ =
        (controle.StyleClasse() & CS_DBLCLKS) && derniere.Fenetre == fenetre &&
        derniere.Bouton == AClient && maintenant - derniere.Tick <= GetDoubleClickTime() &&
        std::abs(ecran.x() - derniere.Ecran.x()) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
        std::abs(ecran.y() - derniere.Ecran.y()) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // A double click ends the pair: a third press starts again.
    GDernierePression =
        double_ ? TDernierePression() : TDernierePression{fenetre, AClient, ecran, maintenant};
    // The double click message is two above its press: WM_LBUTTONDOWN 0x0201 becomes
    // WM_LBUTTONDBLCLK 0x0203.
    if (double_) message = AClient + 2;
  }
  TMsg msg{fenetre, message, 0, 0, MaintenantTick(), {ecran.x(), ecran.y()}};
  if (zone == HTCLIENT) {
    const QPoint client = hote->mapFromGlobal(ecran);
    // Qt gives the point relative to the whole host; subtracting the client area's origin makes it
    // relative to the client area, as client messages expect.
    const TRect origine = controle.RectangleClientFenetre();
    msg.wParam = DrapeauxSouris(AEvenement.buttons(), AEvenement.modifiers());
    msg.lParam = MAKELPARAM(client.x() - origine.Left, client.y() - origine.Top);
  } else {
    // The non-client button messages follow the same order as the client ones, so one offset
    // converts them all: 0x0204 - 0x0160 gives 0x00A4, the right press. Here WParam carries the
    // hit-test code and the point stays in screen coordinates.
    msg.message =
        message == WM_MOUSEMOVE ? WM_NCMOUSEMOVE : message - (WM_LBUTTONDOWN - WM_NCLBUTTONDOWN);
    msg.wParam = static_cast<WPARAM>(zone);
    msg.lParam = MAKELPARAM(ecran.x(), ecran.y());
  }
  // The filters run before the hover, hint and cursor updates, so a swallowed move changes none of
  // them.
  if (Filtrer(msg)) return;
  if (msg.message == WM_MOUSEMOVE) {
    // Only client moves get here: a move over the non-client area leaves the hovered control as it
    // was.
    TControl* dessous = CibleSouris(controle, {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
    ChangerControleSouris(dessous ? dessous : &controle);
    IndicationsSurSouris(dessous ? dessous : &controle, {ecran.x(), ecran.y()});
    // Screen.Cursor overrides all through Qt's override cursor.
    if (controle.Perform(WM_SETCURSOR, fenetre, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)) == 0) {
      // A windowless child's cursor wins; crDefault on the child means the window's own cursor.
      TCursor curseur = dessous ? dessous->Cursor : crDefault;
      if (curseur == crDefault) curseur = controle.Cursor;
      hote->setCursor(CurseurQt(curseur));
    }
  }
  if (pression) IndicationsSurAction();
  // Not Distribuer: the filters have already seen this message and would run twice.
  TraiterMessage(msg);
}

// Gives the press message; the release handler adds 1 to it. Buttons other than right and middle
// count as the left one.
UINT MessageBouton(Qt::MouseButton ABouton) {
  switch (ABouton) {
    case Qt::RightButton:
      return WM_RBUTTONDOWN;
    case Qt::MiddleButton:
      return WM_MBUTTONDOWN;
    default:
      return WM_LBUTTONDOWN;
  }
}

uint16_t ToucheBouton(Qt::MouseButton ABouton) {
  switch (ABouton) {
    case Qt::RightButton:
      return VK_RBUTTON;
    case Qt::MiddleButton:
      return VK_MBUTTON;
    default:
      return VK_LBUTTON;
  }
}

// Qt's keys as virtual keys; 0 for a key without one (a letter outside A to Z, a dead key).
uint16_t ToucheVirtuelle(const QKeyEvent& AEvenement) {
  const int cle = AEvenement.key();
  // The keypad comes first because Qt gives its digits the same key codes as the main row, with
  // only the modifier to tell them apart: keypad 5 becomes VK_NUMPAD0 + 5, not '5'. Keypad keys
  // not listed here, such as Enter or the arrows, fall through to the tables below.
  if (AEvenement.modifiers() & Qt::KeypadModifier) {
    if (cle >= Qt::Key_0 && cle <= Qt::Key_9) return VK_NUMPAD0 + (cle - Qt::Key_0);
    switch (cle) {
      case Qt::Key_Asterisk:
        return VK_MULTIPLY;
      case Qt::Key_Plus:
        return VK_ADD;
      case Qt::Key_Minus:
        return VK_SUBTRACT;
      case Qt::Key_Period:
      case Qt::Key_Comma:
        return VK_DECIMAL;
      case Qt::Key_Slash:
        return VK_DIVIDE;
      default:
        break;
    }
  }
  if (cle >= Qt::Key_A && cle <= Qt::Key_Z) return static_cast<uint16_t>('A' + (cle - Qt::Key_A));
  if (cle >= Qt::Key_0 && cle <= Qt::Key_9) return static_cast<uint16_t>('0' + (cle - Qt::Key_0));
  if (cle >= Qt::Key_F1 && cle <= Qt::Key_F24)
    return static_cast<uint16_t>(VK_F1 + (cle - Qt::Key_F1));
  // Qt reports Shift+Tab as Key_Backtab, so both give VK_TAB and the direction has to be read from
  // the Shift state. Return and the keypad's Enter are likewise one key.
  static const std::map<int, uint16_t> kTable = {
      {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},
      {Qt::Key_Down, VK_DOWN},       {Qt::Key_Home, VK_HOME},      {Qt::Key_End, VK_END},
      {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},  {Qt::Key_Insert, VK_INSERT},
      {Qt::Key_Delete, VK_DELETE},   {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},
      {Qt::Key_Backtab, VK_TAB},     {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},
      {Qt::Key_Escape, VK_ESCAPE},   {Qt::Key_Space, VK_SPACE},    {Qt::Key_Shift, VK_SHIFT},
      {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},       {Qt::Key_Menu, VK_APPS},
  };
  const auto it = kTable.find(cle);
  return it == kTable.end() ? 0 : it->second;
}

// The context menu asked from the keyboard, as the platform asks it: the menu key once released,
// Shift+F10 when pressed.
bool MenuParClavier(uint16_t ATouche, Qt::KeyboardModifiers AModificateurs, bool AEnfoncee) {
  if (ATouche == VK_APPS) return !AEnfoncee;
  const Qt::KeyboardModifiers autres = Qt::ControlModifier | Qt::AltModifier;
  return ATouche == VK_F10 && AEnfoncee && (AModificateurs & Qt::ShiftModifier) &&
         !(AModificateurs & autres);
}

// The window that takes the keys: the focused one, else the one Qt gave the event to.
TWinControl& CibleTouches(THoteFenetre& AHote) {
  // A focus handle whose host can't be found falls back to the host that received the event.
  if (GFocus)
    if (THoteFenetre* hote = TrouverHote(GFocus)) return hote->Controle();
  return AHote.Controle();
}

// Never traced: passwords are typed through these messages.
void Touche(THoteFenetre& AHote, QKeyEvent& AEvenement, bool AEnfoncee) {
  const uint16_t touche = ToucheVirtuelle(AEvenement);
  const bool alt = AEvenement.modifiers() & Qt::AltModifier;
  // The key table is updated before anything is sent, so handlers that call GetKeyState see this
  // event's state. Shift, Control and Alt are taken from the event's modifiers, which corrects a
  // change that happened while the keys went elsewhere.
  if (touche) DefinirTouche(touche, AEnfoncee);
  DefinirTouche(VK_SHIFT, AEvenement.modifiers() & Qt::ShiftModifier);
  DefinirTouche(VK_CONTROL, AEvenement.modifiers() & Qt::ControlModifier);
  DefinirTouche(VK_MENU, alt);
  TWinControl& controle = CibleTouches(AHote);
  const HWND fenetre = controle.GetHandle();
  if (AEnfoncee) IndicationsSurAction();
  // Repeat count 1 in the low word; bit 30 says the key was already down, bit 31 that it is going
  // up. A first press gives 0x00000001, a repeat 0x40000001 and a release 0xC0000001.
  const LPARAM lparam =
      1 | (AEvenement.isAutoRepeat() ? (1LL << 30) : 0) | (AEnfoncee ? 0 : (3LL << 30));
  const UINT message =
      AEnfoncee ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
  // A key without a virtual key is still sent, with WParam 0, and its text follows below as
  // characters.
  TMsg msg{fenetre, message, touche, lparam, MaintenantTick(), {}};
  // From here the order decides who wins: filters, menu band, shortcuts, dialog keys, form
  // preview, then the window procedure. A stage that takes the key returns at once, so no
  // character message follows.
  if (Filtrer(msg) || ToucheBandeMenu(controle, msg)) return;
  if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && RouterRaccourci(controle, touche))
    return;
  // The control's own chance at dialog keys; a key it consumed gives no character.
  if (message == WM_KEYDOWN && controle.Perform(CN_KEYDOWN, touche, lparam) != 0) return;
  ApercuTouche(controle, msg);
  TraiterMessage(msg);
  // Handling the key may have destroyed the window, so the handle saved earlier is checked before
  // it is used again. The point (-1, -1) marks a request from the keyboard rather than from the
  // pointer.
  if (MenuParClavier(touche, AEvenement.modifiers(), AEnfoncee) && IsWindow(fenetre))
    SendMessage(fenetre, WM_CONTEXTMENU, fenetre, MAKELPARAM(-1, -1));
  if (!AEnfoncee || !IsWindow(fenetre)) return;
  const QString texte = AEvenement.text();
  // One message per UTF-16 unit: a character outside the basic plane arrives as two messages,
  // which TUnitesTapees can join again.
  for (const QChar unite : texte) {
    // Control characters pass only when the key itself is Enter, Backspace, Tab or Escape. The
    // test is on the key, not the character: Ctrl+M may yield 0x0D just as Enter does, but its key
    // is 'M' and it is dropped.
    if (unite.unicode() < 0x20 && touche != VK_RETURN && touche != VK_BACK && touche != VK_TAB &&
        touche != VK_ESCAPE)
      continue;
    TMsg caractere{fenetre, alt ? WM_SYSCHAR : WM_CHAR, unite.unicode(),
                   lparam,  MaintenantTick(),           {}};
    if (Filtrer(caractere) || CaractereDialogue(controle, caractere)) continue;
    ApercuTouche(controle, caractere);
    TraiterMessage(caractere);
  }
}

}  // namespace

// --- The host's events

bool THoteFenetre::event(QEvent* AEvenement) {
  // A disabled child refuses the press, which then goes up to its window, disabled as well.
  const QEvent::Type type = AEvenement->type();
  // This only reports the refused press; Qt's usual handling follows in either case.
  if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && isWindow() &&
      !isEnabled() && GSuiviPressionsRefusees)
    GSuiviPressionsRefusees();
  return QWidget::event(AEvenement);
}

void THoteFenetre::mousePressEvent(QMouseEvent* AEvenement) {
  // The button's state is set before the message goes out, so a handler asking
  // GetKeyState(VK_LBUTTON) during the press finds it down.
  DefinirTouche(ToucheBouton(AEvenement->button()), true);
  Souris(*this, *AEvenement, MessageBouton(AEvenement->button()));
}

void THoteFenetre::mouseDoubleClickEvent(QMouseEvent* AEvenement) {
  // The layer tells double clicks itself, on its own clock.
  mousePressEvent(AEvenement);
}

void THoteFenetre::mouseReleaseEvent(QMouseEvent* AEvenement) {
  DefinirTouche(ToucheBouton(AEvenement->button()), false);
  // The release message is one above its press: 0x0201 gives 0x0202.
  Souris(*this, *AEvenement, MessageBouton(AEvenement->button()) + 1);
}

void THoteFenetre::mouseMoveEvent(QMouseEvent* AEvenement) {
  Souris(*this, *AEvenement, WM_MOUSEMOVE);
}

void THoteFenetre::wheelEvent(QWheelEvent* AEvenement) {
  // The wheel goes to the focused window, as keys do, not to the one under the pointer.
  TWinControl& controle = CibleTouches(*this);
  const QPoint ecran = AEvenement->globalPosition().toPoint();
  // A tilted wheel or a touchpad's sideways move: WM_MOUSEHWHEEL, right positive.
  const QPoint angle = AEvenement->angleDelta();
  // Sideways only when there is no vertical movement at all; a diagonal move counts as vertical
  // and its horizontal part is dropped.
  const bool cote = angle.y() == 0 && angle.x() != 0;
  // Going through int16_t keeps the sign in the 16 bits of WParam's high word: 120 becomes 0x0078
  // and -120 becomes 0xFF88.
  const auto delta = static_cast<uint16_t>(static_cast<int16_t>(cote ? -angle.x() : angle.y()));
  TMsg msg{controle.GetHandle(),
           cote ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL,
           (static_cast<WPARAM>(delta) << 16) |
               DrapeauxSouris(AEvenement->buttons(), AEvenement->modifiers()),
           MAKELPARAM(ecran.x(), ecran.y()),
           MaintenantTick(),
           {ecran.x(), ecran.y()}};
  Distribuer(msg);
}

void THoteFenetre::keyPressEvent(QKeyEvent* AEvenement) { Touche(*this, *AEvenement, true); }

void THoteFenetre::keyReleaseEvent(QKeyEvent* AEvenement) { Touche(*this, *AEvenement, false); }

void THoteFenetre::leaveEvent(QEvent* AEvenement) {
  (void)AEvenement;
  SortieBandeMenu(FControle);
  // Cleared only if the hovered control is this window or one of its direct children; if the
  // pointer has already been recorded over another window, that record stays.
  if (GControleSouris &&
      (GControleSouris == &FControle || GControleSouris->GetParent() == &FControle)) {
    ChangerControleSouris(nullptr);
    const QPoint ecran = QCursor::pos();
    IndicationsSurSouris(nullptr, {ecran.x(), ecran.y()});
  }
}

// --- The layer's functions

UINT GetDoubleClickTime() { return kDelaiDoubleClic; }

HWND SetCapture(HWND AFenetre) {
  // GCapture changes before the loser is told, so its WM_CAPTURECHANGED handler already sees the
  // new holder.
  const HWND ancienne = std::exchange(GCapture, AFenetre);
  if (ancienne && ancienne != AFenetre)
    SendMessage(ancienne, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(AFenetre));
  // Cleared on each call, even for the same window: a windowless control has to record itself
  // after calling SetCapture, as SetMouseCapture does.
  GControleCapture = nullptr;
  return ancienne;
}

bool ReleaseCapture() {
  SetCapture(0);
  return true;
}

HWND GetCapture() { return GCapture; }

HWND SetFocus(HWND AFenetre) {
  if (AFenetre == GFocus) return GFocus;
  // GFocus is replaced before WM_KILLFOCUS is sent, so a handler may set the focus again; the
  // check after the message then gives up in favour of that newer choice.
  const HWND ancienne = std::exchange(GFocus, AFenetre);
  if (ancienne) SendMessage(ancienne, WM_KILLFOCUS, AFenetre, 0);
  if (GFocus != AFenetre) return ancienne;  // the loser moved the focus elsewhere
  if (THoteFenetre* hote = TrouverHote(AFenetre)) {
    hote->setFocusPolicy(Qt::StrongFocus);
    hote->setFocus(Qt::OtherFocusReason);
  }
  if (AFenetre) SendMessage(AFenetre, WM_SETFOCUS, ancienne, 0);
  // The screen is no object: no sender.
  if (GFocus == AFenetre && Screen()->OnActiveControlChange)
    Screen()->OnActiveControlChange(nullptr);
  return ancienne;
}

HWND GetFocus() { return GFocus; }

int16_t GetKeyState(int AToucheVirtuelle) {
  // The down bit becomes the sign bit, so a negative result means down: a stored 0x81 gives
  // 0x8001, a stored 0x01 gives 1.
  const uint8_t etat = GTouches[AToucheVirtuelle & 0xFF];
  return static_cast<int16_t>(((etat & 0x80) ? 0x8000 : 0) | (etat & 0x01));
}

int16_t GetAsyncKeyState(int AToucheVirtuelle) {
  // Reads the same table without the toggle bit, so it tells the state as of the last event
  // handled, not that of the keyboard at this instant.
  return static_cast<int16_t>(GetKeyState(AToucheVirtuelle) & 0x8000);
}

void DefinirEtatTouche(int AToucheVirtuelle, bool AEnfoncee) {
  DefinirTouche(AToucheVirtuelle, AEnfoncee);
}

bool GetCursorPos(TPoint* APoint) {
  const QPoint position = QCursor::pos();
  *APoint = {position.x(), position.y()};
  return true;
}

bool SetCursorPos(int32_t AX, int32_t AY) {
  QCursor::setPos(AX, AY);
  return true;
}

int32_t TApplication::AjouterFiltreEntrees(TFiltreEntrees AFiltre) {
  // Numbers start at 1 and are not reused after a removal, so an old number can't remove a newer
  // filter. The caller keeps the number for RetirerFiltreEntrees.
  GFiltres.emplace(++GDernierFiltre, std::move(AFiltre));
  return GDernierFiltre;
}

void TApplication::RetirerFiltreEntrees(int32_t ANumero) { GFiltres.erase(ANumero); }

void DefinirSuiviPressionsRefusees(std::function<void()> ASuivi) {
  GSuiviPressionsRefusees = std::move(ASuivi);
}

// --- The controls' side

void OublierControleEntrees(TControl* AControle) {
  // No message is sent to the control, which may be half destroyed by now. Without this, the next
  // mouse move would send CM_MOUSELEAVE through a dangling pointer.
  if (GControleSouris == AControle) GControleSouris = nullptr;
  if (GControleCapture == AControle) GControleCapture = nullptr;
}

bool TControl::GetMouseCapture() const {
  // While a windowless child holds the capture, its parent answers false even though the parent's
  // handle is the one in GCapture.
  if (GControleCapture) return GControleCapture == this;
  const auto* fenetre = dynamic_cast<const TWinControl*>(this);
  return fenetre && fenetre->HandleAllocated() &&
         GCapture == const_cast<TWinControl*>(fenetre)->GetHandle();
}

void TControl::SetMouseCapture(bool AValeur) {
  if (AValeur == GetMouseCapture()) return;
  if (!AValeur) {
    ReleaseCapture();
    return;
  }
  // A windowless control borrows its parent's window for the capture; without a parent, nothing
  // happens.
  auto* fenetre = dynamic_cast<TWinControl*>(this);
  if (!fenetre) fenetre = GetParent();
  if (!fenetre) return;
  SetCapture(fenetre->GetHandle());
  // Has to follow SetCapture, which clears this pointer. CibleSouris reads it to send the captured
  // messages to this control.
  if (fenetre != this) GControleCapture = this;
}

void TControl::MessageSouris(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Capturing on the press brings the release back to this control even when the pointer has
      // left it, so the pressed state is undone.
      if (ControlStyle & csCaptureMouse) SetMouseCapture(true);
      if (ControlStyle & csClickEvents) ControlState |= csClicked;
      ControlState |= csLButtonDown;
      if (DragMode == dmAutomatic && AMessage.Msg == WM_LBUTTONDOWN) BeginDrag(false);
      break;
    case WM_LBUTTONUP: {
      ControlState &= ~csLButtonDown;
      // The click flag is read before the capture is released: releasing it can bring
      // WM_CAPTURECHANGED back to this control, which clears the flag and would lose the click.
      const bool clic = ControlState & csClicked;
      ControlState &= ~csClicked;
      if (GetMouseCapture()) SetMouseCapture(false);
      const TPoint point{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
      // A press followed by a release outside the control is no click. Click comes last, after the
      // state and the capture have been put back.
      if (clic && PtInRect(GetClientRect(), point)) Click();
      break;
    }
    case WM_RBUTTONUP: {
      // The context menu's request, at the pointer, as the platform's default answer makes it.
      const TPoint ecran =
          ClientToScreen({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)});
      Perform(WM_CONTEXTMENU, 0, MAKELPARAM(ecran.X, ecran.Y));
      break;
    }
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      ControlState &= ~(csClicked | csLButtonDown);
      break;
    default:
      break;
  }
}

bool TWinControl::RouterSouris(TMessage& AMessage) {
  // The range runs from 0x0200 to 0x0209, so the wheel messages, which start at 0x020A, stay with
  // the window.
  const bool souris = AMessage.Msg >= WM_MOUSEMOVE && AMessage.Msg <= WM_MBUTTONDBLCLK;
  if (!souris) return false;
  const TPoint point{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
  TControl* cible = CibleSouris(*this, point);
  if (!cible) return false;
  // The child gets a copy with the point moved to its own origin: (50, 30) over a child at (40,
  // 20) becomes (10, 10). The window's message keeps its coordinates and receives only the result.
  TMessage message = AMessage;
  message.LParam = MAKELPARAM(point.X - cible->GetLeft(), point.Y - cible->GetTop());
  cible->WndProc(message);
  AMessage.Result = message.Result;
  return true;
}

bool TWinControl::CanFocus() const {
  // One hidden or disabled ancestor is enough to refuse the focus.
  for (const TControl* controle = this; controle; controle = controle->GetParent())
    if (!controle->GetVisible() || !controle->GetEnabled()) return false;
  return true;
}

bool TWinControl::Focused() { return FHandle && GFocus == FHandle; }

void TWinControl::SetFocus() {
  const HWND ancienne = GFocus;
  // The previous control is looked up before the focus moves; CM_EXIT and CM_ENTER then come after
  // the WM_KILLFOCUS and WM_SETFOCUS sent by the global SetFocus.
  TWinControl* avant = ancienne ? FindControl(ancienne) : nullptr;
  ::SetFocus(GetHandle());
  if (avant == this) return;
  if (avant) avant->Perform(CM_EXIT);
  Perform(CM_ENTER);
}

void TWinControl::DescendantsTabulation(std::vector<TWinControl*>& AListe) {
  // Depth first, each container before its own children, so tabbing goes through a panel's
  // contents before moving on to its next sibling.
  for (TWinControl* enfant : FTabList) {
    AListe.push_back(enfant);
    enfant->DescendantsTabulation(AListe);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* ACurrent, bool AGoForward,
                                          bool ACheckTabStop) {
  std::vector<TWinControl*> liste;
  DescendantsTabulation(liste);
  if (liste.empty()) return nullptr;
  // Reversing the list lets one forward loop serve both directions: from A in [A, B, C], going
  // back searches [C, B, A] from index 2 and wraps around to C.
  if (!AGoForward) std::reverse(liste.begin(), liste.end());
  const auto courant = std::find(liste.begin(), liste.end(), ACurrent);
  // An unknown or null ACurrent starts from the last index, so the first step wraps to index 0:
  // with four controls, (3 + 1) % 4 = 0.
  const size_t depart = courant == liste.end() ? liste.size() - 1 : courant - liste.begin();
  for (size_t pas = 1; pas <= liste.size(); ++pas) {
    TWinControl* candidat = liste[(depart + pas) % liste.size()];
    // The loop's last step comes back to the starting point; ACurrent is refused there, so the
    // answer is null when no other control qualifies.
    if (candidat != ACurrent && candidat->CanFocus() && (!ACheckTabStop || candidat->GetTabStop()))
      return candidat;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* ACurrent, bool AGoForward, bool ACheckTabStop) {
  if (TWinControl* suivant = FindNextControl(ACurrent, AGoForward, ACheckTabStop))
    suivant->SetFocus();
}

void TWinControl::TouchesDialogue(TMessage& AMessage) {
  // The mask is the dialog code by which a control keeps this key for itself. A control answering
  // DLGC_WANTARROWS keeps Left but lets Tab go up to the form; Enter and Escape are kept only with
  // DLGC_WANTALLKEYS.
  LRESULT masque = 0;
  switch (AMessage.WParam) {
    case VK_TAB:
      masque = DLGC_WANTTAB;
      break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      masque = DLGC_WANTARROWS;
      break;
    case VK_RETURN:
    case VK_ESCAPE:
      masque = DLGC_WANTALLKEYS;
      break;
    default:
      return;
  }
  // The control is asked twice before the form: first about this very key, then through its
  // general dialog code. If it wants the key, the result is left untouched and the form never sees
  // CM_DIALOGKEY.
  if (Perform(CM_WANTSPECIALKEY, AMessage.WParam, AMessage.LParam) != 0) return;
  if (Perform(WM_GETDLGCODE) & (masque | DLGC_WANTALLKEYS)) return;
  TWinControl* fiche = this;
  while (fiche->GetParent()) fiche = fiche->GetParent();
  AMessage.Result = fiche->Perform(CM_DIALOGKEY, AMessage.WParam, AMessage.LParam);
}
