/*
 * Gives controls their bounds, parent links, painting and messages on top of Qt widgets. A setter
 * such as SetColor stores its value, then calls Perform, which runs WndProc at once; a windowed
 * control passes the change down, and children that follow their parent copy it. A windowed
 * control has a host widget and a handle, made after its parent's and destroyed after its
 * children's, while other controls paint on their parent's canvas, shifted and clipped.
 * FAlignLevel keeps a layout in progress from starting another. Window placement, PNG captures and
 * the sorted screen list build on these controls.
 */
#include "CommunProduits/Affichage/Plateforme/Controles.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

#include "CommunProduits/Affichage/Plateforme/Glisser.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "CommunProduits/Affichage/Plateforme/MenusSurgissants.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Ecrans.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"

namespace {

WPARAM EnWParam(HDC ADc) { return reinterpret_cast<WPARAM>(ADc); }

}  // namespace

// --- The canvas of a control

TControlCanvas::TControlCanvas(TControl& AControle) : FControle(AControle) {}

TControlCanvas::~TControlCanvas() = default;

// Borrows the surface of another canvas and copies its state, so later changes of clip or origin
// here do not reach ADc. Null detaches; the old state then stays until Preparer or the next
// attachment replaces it.
void TControlCanvas::Attacher(HDC ADc) {
  FSurfaceFenetre.reset();
  SetSurface(ADc ? ADc->Surface() : nullptr);
  if (ADc) Etat() = ADc->Etat();
}

// Makes the canvas usable outside a paint message by pointing it at the host window's own surface.
// During a paint the canvas is already attached, and that attachment is kept. Without a window it
// stays without a device.
void TControlCanvas::Preparer() {
  auto* fenetre = dynamic_cast<TWinControl*>(&FControle);
  TPoint decalage;
  if (!fenetre) {
    fenetre = FControle.GetParent();
    decalage = FControle.GetBoundsRect().TopLeft();
  }
  if (!fenetre || !fenetre->HandleAllocated()) return;
  THoteFenetre* hote = fenetre->Hote();
  // Comes before the early return, so that drawing on a canvas attached by an earlier call also
  // asks for the window to be refreshed.
  hote->update();
  if (HandleAllocated()) return;
  // Holding the shared surface keeps alive the pixels that SetSurface refers to by plain pointer.
  FSurfaceFenetre = hote->Surface();
  SetSurface(&FSurfaceFenetre->Surface);
  const TRect client = fenetre->RectangleClientFenetre();
  TEtatGdi& etat = Etat();
  etat = TEtatGdi();
  // The logical origin is the control's own corner in window coordinates: a client area starting
  // at (2, 2) and a graphic control at (10, 20) give (12, 22).
  etat.OrigineVue = QPoint(client.Left + decalage.X, client.Top + decalage.Y);
  QRect clip(client.Left, client.Top, client.Width(), client.Height());
  // A control without a window shares its parent's surface, so the clip also shrinks to its own
  // rectangle.
  if (&FControle != fenetre)
    clip &= QRect(etat.OrigineVue, QSize(FControle.GetWidth(), FControle.GetHeight()));
  etat.Clip = QRegion(clip);
}

// --- TControl

TControl::TControl(TCleComposant ACle, TComponent* AOwner) : TComponent(ACle, AOwner) {
  // Changes made directly on the font object arrive here too, which is why there is no
  // notification in a font setter.
  FFont.OnChange = [this] { SurPoliceChangee(); };
}

TControl::~TControl() {
  OublierControleEntrees(this);
  OublierIndication(this);
  // Reached with a parent by controls without a window; TWinControl's destructor has already left
  // its parent and cleared the field.
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (FParent) FParent->RemoveControl(this);
  FParent = AParent;
  // An attached canvas still carries the old parent's surface and origin, so it is detached and
  // prepared again at its next use.
  if (CanevasControle()) CanevasControle()->Attacher(nullptr);
  if (!FParent) return;
  FParent->InsertControl(this);
  // Sent once the control is in the new parent's list, so that colour, font and hint setting are
  // taken from it where the control follows its parent.
  Perform(CM_PARENTCOLORCHANGED);
  Perform(CM_PARENTFONTCHANGED);
  Perform(CM_PARENTSHOWHINTCHANGED);
}

// A limit of 0 or less counts as none. The maximum is applied last and wins over a larger minimum:
// minimum 100 with maximum 80 gives 80.
void TControl::AppliquerLimites(int32_t& AWidth, int32_t& AHeight) const {
  if (FConstraints.MinWidth > 0) AWidth = std::max(AWidth, FConstraints.MinWidth);
  if (FConstraints.MaxWidth > 0) AWidth = std::min(AWidth, FConstraints.MaxWidth);
  if (FConstraints.MinHeight > 0) AHeight = std::max(AHeight, FConstraints.MinHeight);
  if (FConstraints.MaxHeight > 0) AHeight = std::min(AHeight, FConstraints.MaxHeight);
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  AppliquerLimites(AWidth, AHeight);
  const TRect nouveau = Bounds(ALeft, ATop, AWidth, AHeight);
  if (nouveau == FBounds) return;
  const bool visible = FVisible && FParent && !dynamic_cast<TWinControl*>(this);
  // Invalidated both before and after the change, so that the parent repaints the place left as
  // well as the new one. A windowed control moves its host widget instead.
  if (visible) Invalidate();
  FBounds = nouveau;
  // The canvas's origin and clip were computed from the old bounds.
  if (CanevasControle()) CanevasControle()->Attacher(nullptr);
  if (visible) Invalidate();
  // Above 0, the parent is laying out its children or has alignment disabled. The anchor reference
  // then stays as it was, so that bounds computed by a layout do not become the basis of the next
  // one.
  if (FParent && FParent->FAlignLevel == 0) {
    RetenirAncrage();
    if (FAlign != alNone || FParent->PlaceSesEnfants()) RealignerParent();
  }
}

TRect TControl::GetClientRect() const { return {0, 0, GetWidth(), GetHeight()}; }

void TControl::SetClientWidth(int32_t AWidth) {
  // Adds the frame's thickness to the wanted client width: a control 104 wide with a client width
  // of 100, asked for 200, becomes 204 wide.
  SetBounds(GetLeft(), GetTop(), GetWidth() - GetClientWidth() + AWidth, GetHeight());
}

void TControl::SetClientHeight(int32_t AHeight) {
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight() - GetClientHeight() + AHeight);
}

// Climbs the parents, adding each position, until a control without a parent or a windowed one
// that can ask its host for the screen position.
TPoint TControl::GetClientOrigin() const {
  if (!FParent) return FBounds.TopLeft();
  const TPoint origine = FParent->GetClientOrigin();
  return {origine.X + FBounds.Left, origine.Y + FBounds.Top};
}

TPoint TControl::ClientToScreen(TPoint APoint) const {
  const TPoint origine = GetClientOrigin();
  return {APoint.X + origine.X, APoint.Y + origine.Y};
}

TPoint TControl::ScreenToClient(TPoint APoint) const {
  const TPoint origine = GetClientOrigin();
  return {APoint.X - origine.X, APoint.Y - origine.Y};
}

void TControl::SetAlign(TAlign AAlign) {
  if (AAlign == FAlign) return;
  FAlign = AAlign;
  RealignerParent();
}

void TControl::SetAnchors(TAnchors AAnchors) {
  FAnchors = AAnchors;
  RetenirAncrage();
}

void TControl::SetMargins(const TMargins& AMargins) {
  FMargins = AMargins;
  if (FAlignWithMargins && FAlign != alNone) RealignerParent();
}

void TControl::SetAlignWithMargins(bool AValeur) {
  FAlignWithMargins = AValeur;
  if (FAlign != alNone) RealignerParent();
}

void TControl::SetConstraints(const TSizeConstraints& AConstraints) {
  FConstraints = AConstraints;
  // Submitting the current bounds again applies the new limits at once.
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

// Bounds and parent size are stored as a pair: AncrerDans measures the parent's growth against
// this size and applies it to these bounds.
void TControl::RetenirAncrage() {
  if (!FParent) return;
  FBoundsAncrage = FBounds;
  const TRect client = FParent->GetClientRect();
  FTailleParentAncrage = {client.Width(), client.Height()};
}

namespace {

// One axis of the anchor rules: both sides stretch, one keeps its distance, none keeps the
// centre at the same proportion of the parent.
void Ancrer(bool ADebut, bool AFin, int32_t ATailleAvant, int32_t ATaille, int32_t& APosition,
            int32_t& ALongueur) {
  // With a parent going from 200 to 260, delta is 60: both sides anchored turn a length of 50 into
  // 110, the far side alone moves the position by 60. With neither, position 80 and length 40 in a
  // parent going from 200 to 300 have their centre moved from 100 to 150, which gives position
  // 130. The test on the former size avoids dividing by zero.
  const int32_t delta = ATaille - ATailleAvant;
  if (ADebut && AFin)
    ALongueur += delta;
  else if (AFin)
    APosition += delta;
  else if (!ADebut && ATailleAvant > 0)
    APosition = static_cast<int32_t>((APosition + ALongueur / 2.0) * ATaille / ATailleAvant -
                                     ALongueur / 2.0 + 0.5);
}

}  // namespace

// Starts from the stored reference and not from the current bounds, so that rounding does not add
// up over a series of resizes.
void TControl::AncrerDans(TSize ATailleParent) {
  int32_t left = FBoundsAncrage.Left, width = FBoundsAncrage.Width();
  int32_t top = FBoundsAncrage.Top, height = FBoundsAncrage.Height();
  Ancrer(FAnchors & akLeft, FAnchors & akRight, FTailleParentAncrage.cx, ATailleParent.cx, left,
         width);
  Ancrer(FAnchors & akTop, FAnchors & akBottom, FTailleParentAncrage.cy, ATailleParent.cy, top,
         height);
  SetBounds(left, top, width, height);
}

// Does nothing while the parent's level is above 0, which stops a child's SetBounds from
// restarting the layout that called it.
void TControl::RealignerParent() {
  if (FParent && FParent->FAlignLevel == 0) FParent->Realign();
}

void TControl::SetCaption(StringView ACaption) {
  if (FCaption == ACaption) return;
  FCaption = String(ACaption);
  Perform(CM_TEXTCHANGED);
}

namespace {

// A property the control may take from its parent: set by hand, it no longer follows. True when
// it changed.
template <class T>
bool Changer(T& AChamp, T AValeur, bool& ASuitParent) {
  // Cleared before the comparison: setting the value the control already has still detaches it
  // from its parent.
  ASuitParent = false;
  if (AChamp == AValeur) return false;
  AChamp = AValeur;
  return true;
}

}  // namespace

void TControl::SuivreParent(bool& ASuit, bool AValeur, UINT ANotification) {
  // The flag is stored first because the notification's handler tests it. Turning it off keeps the
  // value last taken from the parent.
  ASuit = AValeur;
  if (AValeur) Perform(ANotification);
}

void TControl::SetColor(TColor AColor) {
  if (Changer(FColor, AColor, FParentColor)) Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool AValeur) {
  SuivreParent(FParentColor, AValeur, CM_PARENTCOLORCHANGED);
}

void TControl::SurPoliceChangee() {
  // FPolicePropagee is true while the parent's font is being copied; a change at another time was
  // made on the control itself, which then stops following.
  if (!FPolicePropagee) FParentFont = false;
  Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool AValeur) {
  SuivreParent(FParentFont, AValeur, CM_PARENTFONTCHANGED);
}

void TControl::SetStyleElements(TStyleElements AValeur) {
  if (AValeur == FStyleElements) return;
  FStyleElements = AValeur;
  // The frame may change colour too.
  if (auto* fenetre = dynamic_cast<TWinControl*>(this); fenetre && fenetre->HandleAllocated())
    RedrawWindow(fenetre->GetHandle(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  else
    Invalidate();
}

void TControl::SetParentBackground(bool AValeur) {
  // The style bit is changed even if it already had this value, and a repaint is asked for in both
  // cases.
  if (AValeur)
    ControlStyle |= csParentBackground;
  else
    ControlStyle &= ~csParentBackground;
  Invalidate();
}

void TControl::SetVisible(bool AVisible) {
  if (AVisible == FVisible) return;
  // Hiding invalidates before the field changes and showing after it, because Invalidate ignores a
  // control that is not visible.
  if (!AVisible) Invalidate();
  FVisible = AVisible;
  Perform(CM_VISIBLECHANGED, AVisible);
  if (AVisible) Invalidate();
  if (FAlign != alNone) RealignerParent();
}

// Climbs to the top-level window, so one hidden ancestor is enough to answer false.
bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::SetEnabled(bool AEnabled) {
  if (AEnabled == FEnabled) return;
  FEnabled = AEnabled;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetShowHint(bool AValeur) {
  if (Changer(FShowHint, AValeur, FParentShowHint)) Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool AValeur) {
  SuivreParent(FParentShowHint, AValeur, CM_PARENTSHOWHINTCHANGED);
}

void TControl::PlacerEnZ(bool ADevant) {
  if (!FParent) return;
  auto& liste = FParent->FControls;
  std::erase(liste, this);
  // The end of the list is the front: PaintControls paints it last and ControlAtPos tries it
  // first. For a windowed control the host widget's order must be changed along with the list.
  liste.insert(ADevant ? liste.end() : liste.begin(), this);
  if (auto* fenetre = dynamic_cast<TWinControl*>(this); fenetre && fenetre->FHote) {
    if (ADevant)
      fenetre->FHote->raise();
    else
      fenetre->FHote->lower();
  }
  Invalidate();
}

// Calls WndProc directly, without the message queue, so the handlers have finished and their
// result is known on return.
LRESULT TControl::Perform(UINT AMessage, WPARAM AWParam, LPARAM ALParam) {
  TMessage message{AMessage, AWParam, ALParam, 0};
  WndProc(message);
  return message.Result;
}

void TControl::Invalidate() {
  if (!FVisible || !FParent || !FParent->HandleAllocated()) return;
  // FBounds is already in the parent's client coordinates. A control that is not opaque also asks
  // for the background to be erased, since what lies behind shows through.
  InvalidateRect(FParent->GetHandle(), &FBounds, (ControlStyle & csOpaque) == 0);
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::WndProc(TMessage& AMessage) { MessageParDefaut(AMessage); }

// The end of the chain for messages that no WndProc override has kept. Mouse messages leave first,
// and what the switch does not know goes to DefWindowProc.
void TControl::MessageParDefaut(TMessage& AMessage) {
  if ((AMessage.Msg >= WM_MOUSEMOVE && AMessage.Msg <= WM_MBUTTONDBLCLK) ||
      AMessage.Msg == WM_CAPTURECHANGED || AMessage.Msg == WM_CANCELMODE)
    return MessageSouris(AMessage);
  switch (AMessage.Msg) {
    case WM_CONTEXTMENU:
      // The control's pop-up menu, else its parent's.
      if (OuvrirMenuContextuel(*this,
                               {GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)}))
        AMessage.Result = 1;
      else if (FParent)
        AMessage.Result = FParent->Perform(WM_CONTEXTMENU, AMessage.WParam, AMessage.LParam);
      break;
    case CM_PARENTCOLORCHANGED:
      if (FParentColor && FParent) {
        SetColor(FParent->GetColor());
        // SetColor clears the flag as it would for a colour set by hand, so it is put back to keep
        // following the parent. The hint case below does the same.
        FParentColor = true;
      }
      break;
    case CM_PARENTFONTCHANGED:
      if (FParentFont && FParent) {
        // The font's change comes back through its OnChange callback, so this mark is raised
        // around the copy to let SurPoliceChangee leave FParentFont alone.
        FPolicePropagee = true;
        FFont.Assign(*FParent->GetFont());
        FPolicePropagee = false;
      }
      break;
    case CM_PARENTSHOWHINTCHANGED:
      if (FParentShowHint && FParent) {
        SetShowHint(FParent->GetShowHint());
        FParentShowHint = true;
      }
      break;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
      Invalidate();
      break;
    case CM_DRAG:
      MessageGlisser(AMessage);
      break;
    default:
      AMessage.Result = DefWindowProc(0, AMessage.Msg, AMessage.WParam, AMessage.LParam);
  }
}

// --- TWinControl

TWinControl::TWinControl(TCleComposant ACle, TComponent* AOwner) : TControl(ACle, AOwner) {}

TWinControl::~TWinControl() {
  // The parent's lists forget this control while it still is a windowed one.
  if (GetParent()) GetParent()->RemoveControl(this);
  // Keeps the base destructor from removing the control a second time.
  FParent = nullptr;
  DestroyHandle();
  // The children are not deleted here; they are left without a parent, so that they do not keep a
  // pointer to this control.
  for (TControl* enfant : FControls) enfant->FParent = nullptr;
}

HWND TWinControl::GetHandle() {
  if (!FHandle) CreateHandle();
  return FHandle;
}

// Describes the window from the current properties. An override can change the result before
// CreateWnd reads it.
void TWinControl::CreateParams(TCreateParams& AParams) {
  AParams.Caption = FCaption;
  AParams.Style = (GetParent() ? WS_CHILD : 0) | WS_CLIPCHILDREN | (FTabStop ? WS_TABSTOP : 0);
  AParams.X = GetLeft();
  AParams.Y = GetTop();
  AParams.Width = GetWidth();
  AParams.Height = GetHeight();
  AParams.WndParent = GetParent() ? GetParent()->GetHandle() : 0;
  AParams.ClassStyle = (ControlStyle & csDoubleClicks) ? CS_DBLCLKS : 0;
  AParams.WinClassName = ClassName();
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  // The parent's window first, whose making makes this one: made before it, this window would
  // be made twice, the first one left in the handle table once Qt frees it with its parent.
  if (GetParent() && !GetParent()->HandleAllocated()) {
    GetParent()->HandleNeeded();
    if (FHandle) return;
  }
  CreateWnd();
}

void TWinControl::CreateWnd() {
  TCreateParams parametres;
  CreateParams(parametres);
  // Stored before CalculerCadre runs, since its WM_NCCALCSIZE handler reads WS_BORDER from this
  // field.
  FStyleFenetre = parametres.Style;
  FStyleClasse = parametres.ClassStyle;
  QWidget* parent = GetParent() ? GetParent()->FHote : nullptr;
  FHote = new THoteFenetre(*this, parent);
  if (!parent) {
    // CS_DROPSHADOW and CS_SAVEBITS have no counterpart: the compositor draws shadows.
    // A pop-up never takes the activation from its form.
    if (parametres.Style & WS_POPUP) {
      FHote->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
      FHote->setAttribute(Qt::WA_ShowWithoutActivating);
    } else if (parametres.ExStyle & WS_EX_TOOLWINDOW)
      FHote->setWindowFlags(Qt::Tool);
  }
  FHote->setWindowTitle(EnQString(parametres.Caption));
  // The callback captures this, so the window must be destroyed before the control, as the
  // destructor does.
  FHandle =
      CreerFenetre(parametres.WinClassName, [this](TMessage& AMessage) { WndProc(AMessage); });
  EnregistrerHote(FHandle, FHote);
  // Computed before the children's windows are made, because PlacerHote offsets and masks them by
  // this client area.
  CalculerCadre();
  for (TControl* enfant : FControls)
    if (auto* fenetre = dynamic_cast<TWinControl*>(enfant)) {
      // Made before its control came in here (a combo box's edit zone asks for it at creation),
      // it would stay a hidden top-level window: made again inside this one's.
      if (fenetre->FHote && fenetre->FHote->parentWidget() != FHote) fenetre->DestroyHandle();
      fenetre->CreateHandle();
    }
  // A top-level window stays hidden here; CM_VISIBLECHANGED and CM_RECREATEWND show it.
  if (GetParent()) FHote->setVisible(FVisible);
}

// Undoes CreateWnd from the leaves up. Children go first because deleting this host would delete
// their host widgets with it and leave their FHote dangling. Canvases are detached as their
// surface goes away, and capture and focus are given up while the handle can still be compared.
void TWinControl::DestroyWnd() {
  for (TControl* enfant : FControls) {
    if (auto* fenetre = dynamic_cast<TWinControl*>(enfant)) fenetre->DestroyHandle();
    if (TControlCanvas* canevas = enfant->CanevasControle()) canevas->Attacher(nullptr);
  }
  if (TControlCanvas* canevas = CanevasControle()) canevas->Attacher(nullptr);
  if (GetCapture() == FHandle) ReleaseCapture();
  if (GetFocus() == FHandle) ::SetFocus(0);
  RetirerHote(FHandle);
  DetruireFenetre(FHandle);
  FHandle = 0;
  delete FHote;
  FHote = nullptr;
}

void TWinControl::DestroyHandle() {
  if (FHandle) DestroyWnd();
}

void TWinControl::RecreateWnd() {
  // Posted and not done at once, so that a caller running inside one of this window's handlers
  // does not lose the window under it.
  if (FHandle) PostMessage(FHandle, CM_RECREATEWND, 0, 0);
}

// The rectangle travels by address in LParam and the handler shrinks it in place: a 200 by 100
// control with a border width of 2 and WS_BORDER gets the client area (3, 3) to (197, 97).
// Children are placed from that corner, so their hosts are moved when it changes.
void TWinControl::CalculerCadre() {
  TRect client{0, 0, GetWidth(), GetHeight()};
  Perform(WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&client));
  const bool change = client != FClientFenetre;
  FClientFenetre = client;
  if (!FHote) return;
  FHote->Redimensionner(GetWidth(), GetHeight(), client);
  PlacerHote();
  if (change)
    for (TControl* enfant : FControls)
      if (auto* fenetre = dynamic_cast<TWinControl*>(enfant)) fenetre->PlacerHote();
}

void TWinControl::PlacerHote() {
  if (!FHote) return;
  TPoint origine;
  if (GetParent()) origine = GetParent()->FClientFenetre.TopLeft();
  // The control's position is relative to its parent's client area, while Qt places a child from
  // the parent widget's corner, hence the added origin.
  const QRect geometrie(origine.X + GetLeft(), origine.Y + GetTop(), GetWidth(), GetHeight());
  if (GetParent()) {
    // A child shows only over its parent's client area, never over its frame and scroll bars.
    const QRect visible = geometrie.intersected(RectQt(GetParent()->FClientFenetre));
    if (visible == geometrie) {
      if (!FHote->mask().isEmpty()) FHote->clearMask();
    } else {
      // An empty mask is none: a pixel outside the widget hides it whole.
      FHote->setMask(visible.isEmpty() ? QRegion(-1, -1, 1, 1)
                                       : QRegion(visible.translated(-geometrie.topLeft())));
    }
  }
  // A window the window manager has just moved or sized is already there: asked again, it
  // would be asked back to where it was. Qt's default geometry is no request: without one, Qt
  // sizes a window to its children when it shows.
  if (FHote->geometry() == geometrie && FHote->testAttribute(Qt::WA_Resized) &&
      FHote->testAttribute(Qt::WA_Moved))
    return;
  // A maximised window's geometry is the window manager's: asked another, it would leave the
  // state or refuse.
  if (FHote->isWindow() && (FHote->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    return;
  FHote->setGeometry(geometrie);
}

void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  const TRect avant = FBounds;
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Compared after the base call, since constraints or unchanged bounds may have left everything
  // as it was.
  if (FBounds == avant) return;
  const bool taille = FBounds.Width() != avant.Width() || FBounds.Height() != avant.Height();
  if (taille) {
    // CalculerCadre also calls PlacerHote, so a simultaneous move needs no other call. WM_SIZE
    // follows the realignment, and its handlers find the children laid out.
    CalculerCadre();
    Realign();
  } else {
    PlacerHote();
  }
  if (taille) SignalerTaille();
  // The client area's corner in the parent's client area, or on the screen; from the bounds,
  // since a maximised window may not be there yet.
  if (FBounds.TopLeft() != avant.TopLeft())
    Perform(WM_MOVE, 0, MAKELPARAM(GetLeft() + FClientFenetre.Left, GetTop() + FClientFenetre.Top));
}

void TWinControl::SignalerTaille() {
  const bool minimise = GenreTaille() == SIZE_MINIMIZED;
  // WM_SIZE carries the client size, not the outer one, and 0 for a minimised window.
  Perform(WM_SIZE, GenreTaille(), minimise ? 0 : MAKELPARAM(GetClientWidth(), GetClientHeight()));
}

void TWinControl::SetCaption(StringView ACaption) {
  TControl::SetCaption(ACaption);
  if (FHote) FHote->setWindowTitle(EnQString(ACaption));
}

TRect TWinControl::GetClientRect() const {
  return {0, 0, FClientFenetre.Width(), FClientFenetre.Height()};
}

TPoint TWinControl::GetClientOrigin() const {
  // With a host, Qt knows the real screen position. Without one, the base adds up the bounds and
  // this control's own frame offset completes the sum.
  if (FHote) {
    const QPoint origine = FHote->mapToGlobal(QPoint(FClientFenetre.Left, FClientFenetre.Top));
    return {origine.x(), origine.y()};
  }
  const TPoint coin = TControl::GetClientOrigin();
  return {coin.X + FClientFenetre.Left, coin.Y + FClientFenetre.Top};
}

bool TWinControl::Showing() const {
  if (GetParent()) return TControl::Showing();
  return FVisible && FHote && FHote->isVisible();
}

void TWinControl::SetPadding(const TPadding& APadding) {
  FPadding = APadding;
  Realign();
}

void TWinControl::SetBorderWidth(int32_t ABorderWidth) {
  FBorderWidth = ABorderWidth;
  CadreChange();
}

void TWinControl::CadreChange() {
  CalculerCadre();
  if (FHote) RedrawWindow(FHandle, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  Realign();
}

bool TWinControl::ContainsControl(const TControl* AControl) const {
  // The walk starts at the control itself, so a control contains itself; null gives false.
  for (const TControl* controle = AControl; controle; controle = controle->GetParent())
    if (controle == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(TPoint APoint, bool AAllowDisabled, bool AAllowWinControls) {
  // Runs from the front of the z-order to the back. A disabled control that is not allowed is
  // passed over, and one lying behind it can be found.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* controle = *it;
    if (!AAllowWinControls && dynamic_cast<TWinControl*>(controle)) continue;
    if (controle->GetVisible() && (AAllowDisabled || controle->GetEnabled()) &&
        PtInRect(controle->GetBoundsRect(), APoint))
      return controle;
  }
  return nullptr;
}

// The caller must have set the control's parent already: CreateHandle and RetenirAncrage both read
// it.
void TWinControl::InsertControl(TControl* AControl) {
  FControls.push_back(AControl);
  if (auto* fenetre = dynamic_cast<TWinControl*>(AControl)) {
    FTabList.push_back(fenetre);
    if (FHandle) {
      // A window made earlier belongs to another host or to none, so it is made again inside this
      // one.
      fenetre->DestroyHandle();
      fenetre->CreateHandle();
    }
  }
  AControl->RetenirAncrage();
  AControl->Invalidate();
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
  if (AControl->FAlign != alNone) Realign();
}

// Runs while the control is still listed and still points to this parent, which Invalidate needs.
// The caller changes that pointer afterwards.
void TWinControl::RemoveControl(TControl* AControl) {
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
  AControl->Invalidate();
  if (auto* fenetre = dynamic_cast<TWinControl*>(AControl)) {
    fenetre->DestroyHandle();
    std::erase(FTabList, fenetre);
  }
  std::erase(FControls, AControl);
  // A parent being destroyed skips the realignment.
  if (AControl->FAlign != alNone && !(GetComponentState() & csDestroying)) Realign();
}

// Calls nest: each one needs its own EnableAlign, and the layout waits for the last.
void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
  // Realigns if a request came in while alignment was disabled, whatever the number of requests.
  if (--FAlignLevel == 0 && (ControlState & csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() {
  if (FAlignLevel > 0) {
    ControlState |= csAlignmentNeeded;
    return;
  }
  AlignerEnfants();
}

void TWinControl::AlignerEnfants() {
  // Cleared before the layout, so that a request arriving during it stays recorded.
  ControlState &= ~csAlignmentNeeded;
  TRect reste = GetClientRect();
  // Raised while the children are moved, so that their SetBounds does not come back here. The
  // handler lowers it again on an exception; left raised, it would block later layouts.
  ++FAlignLevel;
  try {
    AlignControls(nullptr, reste);
  } catch (...) {
    --FAlignLevel;
    throw;
  }
  --FAlignLevel;
}

void TWinControl::AdjustClientRect(TRect& ARect) {
  ARect.Left += FPadding.Left;
  ARect.Top += FPadding.Top;
  ARect.Right -= FPadding.Right;
  ARect.Bottom -= FPadding.Bottom;
}

void TWinControl::CustomAlignPosition(TControl* AControl, int32_t& ALeft, int32_t& ATop,
                                      int32_t& AWidth, int32_t& AHeight, TRect& ARect) {
  (void)AControl, (void)ALeft, (void)ATop, (void)AWidth, (void)AHeight, (void)ARect;
}

int32_t TWinControl::GetTabOrder() const {
  // -1 without a parent, otherwise the index in the parent's list of windowed children.
  if (!GetParent()) return -1;
  const auto& liste = GetParent()->FTabList;
  return static_cast<int32_t>(std::find(liste.begin(), liste.end(), this) - liste.begin());
}

void TWinControl::SetTabOrder(int32_t ATabOrder) {
  if (!GetParent()) return;
  auto& liste = GetParent()->FTabList;
  std::erase(liste, this);
  // Clamped after the control has left the list: among three windows, order 10 becomes 2, the last
  // place, and a negative order becomes 0.
  const auto position = std::clamp<size_t>(std::max(ATabOrder, 0), 0, liste.size());
  liste.insert(liste.begin() + static_cast<std::ptrdiff_t>(position), this);
}

void TWinControl::SetTabStop(bool ATabStop) {
  if (ATabStop == FTabStop) return;
  FTabStop = ATabStop;
  Perform(CM_TABSTOPCHANGED);
}

void TWinControl::Broadcast(TMessage& AMessage) {
  // Goes by index and reads the size again at each turn, since a handler may add or remove a
  // control. The first non-zero result ends the round, which is how a control claims a key.
  for (size_t i = 0; i < FControls.size(); ++i) {
    FControls[i]->WndProc(AMessage);
    if (AMessage.Result != 0) return;
  }
}

void TWinControl::NotifyControls(UINT AMessage) {
  TMessage message{AMessage, 0, 0, 0};
  Broadcast(message);
}

void TWinControl::Invalidate() { Perform(CM_INVALIDATE); }

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::PaintWindow(HDC ADc) { (void)ADc; }

// Paints the children that have no window of their own, back to front; windowed ones are painted
// through their own messages.
void TWinControl::PaintControls(HDC ADc) {
  const TRect clip = ADc->GetClipRect();
  for (TControl* enfant : FControls) {
    if (dynamic_cast<TWinControl*>(enfant) || !enfant->GetVisible() ||
        IsRectEmpty(IntersectRect(clip, enfant->GetBoundsRect())))
      continue;
    const int etat = SaveDC(ADc);
    // The origin moves first because the clip is given in the child's coordinates. The saved state
    // is restored after each child, or the offsets would add up.
    MoveWindowOrg(ADc, enfant->GetLeft(), enfant->GetTop());
    IntersectClipRect(ADc, 0, 0, enfant->GetWidth(), enfant->GetHeight());
    enfant->Perform(WM_PAINT, EnWParam(ADc));
    RestoreDC(ADc, etat);
  }
}

void TWinControl::DessinerCadre(HDC ADc) {
  const TRect fenetre{0, 0, GetWidth(), GetHeight()};
  const int etat = SaveDC(ADc);
  // The context is in window coordinates here. With the client area excluded, filling the whole
  // window paints just the frame around it.
  ExcludeClipRect(ADc, FClientFenetre.Left, FClientFenetre.Top, FClientFenetre.Right,
                  FClientFenetre.Bottom);
  ADc->GetBrush()->SetStyle(bsSolid);
  ADc->GetBrush()->SetColor(CouleurStyle(*this, seBorder, FColor, clBtnFace));
  ADc->FillRect(fenetre);
  if (FStyleFenetre & WS_BORDER) {
    ADc->GetBrush()->SetColor(clWindowFrame);
    ADc->FrameRect(fenetre);
  }
  RestoreDC(ADc, etat);
}

// Draws the control and its windowed descendants on a given canvas by sending them the paint
// messages, with the control's corner at (AX, AY). The frame is drawn before the origin moves to
// the client area, since WM_NCPAINT expects window coordinates. Children are offset from that
// client corner and clipped to it.
void TWinControl::PaintTo(TCanvas* ACanvas, int32_t AX, int32_t AY) {
  const int etat = SaveDC(ACanvas);
  MoveWindowOrg(ACanvas, AX, AY);
  if (FClientFenetre != TRect{0, 0, GetWidth(), GetHeight()})
    Perform(WM_NCPAINT, EnWParam(ACanvas));
  MoveWindowOrg(ACanvas, FClientFenetre.Left, FClientFenetre.Top);
  IntersectClipRect(ACanvas, 0, 0, FClientFenetre.Width(), FClientFenetre.Height());
  Perform(WM_ERASEBKGND, EnWParam(ACanvas));
  Perform(WM_PAINT, EnWParam(ACanvas));
  for (TControl* enfant : FControls)
    if (auto* fenetre = dynamic_cast<TWinControl*>(enfant); fenetre && fenetre->GetVisible())
      fenetre->PaintTo(ACanvas, fenetre->GetLeft(), fenetre->GetTop());
  RestoreDC(ACanvas, etat);
}

void TWinControl::WndProc(TMessage& AMessage) {
  // Mouse routing sees the message first and may consume it; the switch then does not run.
  if (RouterSouris(AMessage)) return;
  switch (AMessage.Msg) {
    case WM_NCHITTEST: {
      if (!FHote) {
        AMessage.Result = HTNOWHERE;
        break;
      }
      // The message carries screen coordinates, while FClientFenetre is measured from the window's
      // corner. A point outside the client area but inside the window is on the border.
      const QPoint point = FHote->mapFromGlobal(
          QPoint(GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)));
      const TPoint p{point.x(), point.y()};
      AMessage.Result = PtInRect(FClientFenetre, p)                         ? HTCLIENT
                        : PtInRect(TRect{0, 0, GetWidth(), GetHeight()}, p) ? HTBORDER
                                                                            : HTNOWHERE;
      break;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // Unhandled, it goes up to the parent.
      if (GetParent())
        AMessage.Result = GetParent()->Perform(AMessage.Msg, AMessage.WParam, AMessage.LParam);
      break;
    case CN_KEYDOWN:
      TouchesDialogue(AMessage);
      break;
    case CM_DIALOGKEY:
      // Ctrl+Tab belongs to the page control holding the focus, when there is one.
      if (AMessage.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) Broadcast(AMessage);
      if (AMessage.Result != 0) break;
      // Tab moves the focus at the top-level window, starting from the focused control; Shift held
      // makes GetKeyState negative and reverses the direction.
      if (!GetParent() && AMessage.WParam == VK_TAB) {
        SelectNext(FindControl(GetFocus()), GetKeyState(VK_SHIFT) >= 0, true);
        AMessage.Result = 1;
      } else if (AMessage.WParam == VK_RETURN || AMessage.WParam == VK_ESCAPE) {
        Broadcast(AMessage);  // default and cancel buttons
      }
      break;
    case CM_DIALOGCHAR:
      Broadcast(AMessage);  // accelerators of labels and buttons
      break;
    case WM_NCCALCSIZE: {
      auto* rectangle = reinterpret_cast<TRect*>(AMessage.LParam);
      const int32_t bord = FBorderWidth + ((FStyleFenetre & WS_BORDER) ? 1 : 0);
      *rectangle = {rectangle->Left + bord, rectangle->Top + bord, rectangle->Right - bord,
                    rectangle->Bottom - bord};
      break;
    }
    case WM_NCPAINT:
      DessinerCadre(EnHdc(AMessage.WParam));
      break;
    case WM_ERASEBKGND:
      if (!(ControlStyle & csOpaque)) {
        HDC dc = EnHdc(AMessage.WParam);
        dc->GetBrush()->SetStyle(bsSolid);
        dc->GetBrush()->SetColor(CouleurStyle(*this, seClient, FColor, clBtnFace));
        dc->FillRect(GetClientRect());
      }
      // An opaque control answers 1 as well: it has skipped the fill because its own painting
      // covers the area.
      AMessage.Result = 1;
      break;
    case WM_PAINT:
      // The control's own drawing comes first, so that its graphic children appear over it.
      PaintWindow(EnHdc(AMessage.WParam));
      PaintControls(EnHdc(AMessage.WParam));
      break;
    case WM_SETREDRAW:
      if (FHote) FHote->Redessin = AMessage.WParam != 0;
      break;
    case CM_RECREATEWND:
      if (FHandle) {
        DestroyHandle();
        CreateHandle();
        // CreateWnd shows child hosts by itself but not a top-level one, which would otherwise
        // stay hidden after being made again.
        if (FVisible && !GetParent()) FHote->setVisible(true);
      }
      break;
    case CM_INVALIDATE:
      if (FHandle) InvalidateRect(FHandle, nullptr, (ControlStyle & csOpaque) == 0);
      break;
    case CM_VISIBLECHANGED:
      // Showing a control creates its window, unless its parent has none yet: the parent's
      // CreateWnd will then make it.
      if (FVisible && (!GetParent() || GetParent()->HandleAllocated())) GetHandle();
      if (FHote) FHote->setVisible(FVisible);
      NotifyControls(CM_SHOWINGCHANGED);
      break;
    case CM_COLORCHANGED:
      Invalidate();
      // Children hear of it as a parent's change, and those with FParentColor set copy the new
      // colour and pass it on in turn.
      NotifyControls(CM_PARENTCOLORCHANGED);
      break;
    case CM_FONTCHANGED:
      Invalidate();
      NotifyControls(CM_PARENTFONTCHANGED);
      break;
    case CM_SHOWHINTCHANGED:
      NotifyControls(CM_PARENTSHOWHINTCHANGED);
      break;
    case CM_STYLECHANGED:  // told to every control, as the theme's switch repaints them all
      NotifyControls(CM_STYLECHANGED);
      break;
    case WM_DPICHANGED_AFTERPARENT:
      NotifyControls(WM_DPICHANGED_AFTERPARENT);
      break;
    default:
      MessageParDefaut(AMessage);
  }
}

// --- TGraphicControl and TCustomControl

TGraphicControl::TGraphicControl(TCleComposant ACle, TComponent* AOwner) : TControl(ACle, AOwner) {}

TCanvas* TGraphicControl::GetCanvas() {
  // Within Paint the canvas is already attached and is returned as it is; elsewhere it is
  // connected to the parent window's surface.
  FCanvas.Preparer();
  return &FCanvas;
}

void TGraphicControl::WndProc(TMessage& AMessage) {
  if (AMessage.Msg != WM_PAINT) return TControl::WndProc(AMessage);
  // WParam carries the parent's canvas, whose origin and clip PaintControls has set to this
  // control. The attachment lasts for Paint and is undone even when it throws, since the surface
  // is borrowed.
  FCanvas.Attacher(EnHdc(AMessage.WParam));
  try {
    Paint();
  } catch (...) {
    FCanvas.Attacher(nullptr);
    throw;
  }
  FCanvas.Attacher(nullptr);
}

TCanvas* TCustomControl::GetCanvas() {
  FCanvas.Preparer();
  return &FCanvas;
}

void TCustomControl::PaintWindow(HDC ADc) {
  // Lends the message's canvas to FCanvas while Paint runs, with the same release on an exception
  // as in TGraphicControl.
  FCanvas.Attacher(ADc);
  try {
    Paint();
  } catch (...) {
    FCanvas.Attacher(nullptr);
    throw;
  }
  FCanvas.Attacher(nullptr);
}

namespace {

// SetWindowPos's place in the z-order; another window as AApres leaves it as it is.
void PlacerFenetreEnZ(TWinControl& AControle, HWND AApres) {
  THoteFenetre* hote = AControle.Hote();
  if (AApres == HWND_TOPMOST || AApres == HWND_NOTOPMOST) {
    if (!hote || !hote->isWindow()) return;
    const bool dessus = AApres == HWND_TOPMOST;
    // Through the native window once it exists: new flags on a shown widget would hide it.
    if (QWindow* fenetre = hote->windowHandle()) {
      fenetre->setFlag(Qt::WindowStaysOnTopHint, dessus);
      // Brings the widget's own record of the flags in line with the native window, without making
      // Qt apply them again.
      hote->overrideWindowFlags(fenetre->flags());
    } else {
      hote->setWindowFlag(Qt::WindowStaysOnTopHint, dessus);
    }
    if (dessus) hote->raise();
  } else if (AApres == HWND_TOP || AApres == HWND_BOTTOM) {
    // A child changes place in its parent's list as well as on screen; a top-level window has just
    // its host to move.
    if (AControle.GetParent())
      AApres == HWND_TOP ? AControle.BringToFront() : AControle.SendToBack();
    else if (hote)
      AApres == HWND_TOP ? hote->raise() : hote->lower();
  }
}

}  // namespace

bool SetWindowPos(HWND AFenetre, HWND AApres, int32_t AX, int32_t AY, int32_t ALargeur,
                  int32_t AHauteur, UINT AFlags) {
  TWinControl* controle = FindControl(AFenetre);
  if (!controle) return false;
  if (!(AFlags & SWP_NOZORDER)) PlacerFenetreEnZ(*controle, AApres);
  // The present bounds stand in for the position or size that the flags say to ignore.
  const TRect avant = controle->GetBoundsRect();
  if (AFlags & SWP_NOMOVE) AX = avant.Left, AY = avant.Top;
  if (AFlags & SWP_NOSIZE) ALargeur = avant.Width(), AHauteur = avant.Height();
  controle->SetBounds(AX, AY, ALargeur, AHauteur);
  if (AFlags & SWP_FRAMECHANGED) {
    // Done explicitly because SetBounds returns early when the bounds have not changed, while the
    // frame may have.
    controle->CalculerCadre();
    RedrawWindow(AFenetre, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    controle->Realign();
  }
  if (AFlags & SWP_SHOWWINDOW)
    ShowWindow(AFenetre, (AFlags & SWP_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
  if (AFlags & SWP_HIDEWINDOW) ShowWindow(AFenetre, SW_HIDE);
  return true;
}

bool ShowWindow(HWND AFenetre, int ACommande) {
  TWinControl* controle = FindControl(AFenetre);
  if (!controle) return false;
  // The result is the visibility before the call, not success, so false is also what showing a
  // hidden window returns.
  const bool visible = controle->GetVisible();
  // Set before SetVisible, since Qt reads it when the window is shown.
  if (ACommande == SW_SHOWNOACTIVATE) controle->Hote()->setAttribute(Qt::WA_ShowWithoutActivating);
  controle->SetVisible(ACommande != SW_HIDE);
  return visible;
}

// --- Captures and screens

bool EnregistrerCapturePng(TWinControl& AControle, StringView AChemin) {
  // The control is painted afresh into a bitmap of its outer size, unlike EnregistrerFenetrePng,
  // which saves the pixels already on the window's surface.
  TBitmap image;
  image.SetSize(AControle.GetWidth(), AControle.GetHeight());
  AControle.PaintTo(image.GetCanvas(), 0, 0);
  return image.GetCanvas()->Surface()->Image.save(EnQString(AChemin), "PNG");
}

bool EnregistrerFenetrePng(TWinControl& AControle, StringView AChemin) {
  // Makes the window if there is none, so that the host used next exists.
  AControle.GetHandle();
  const std::shared_ptr<TSurfaceFenetre> surface = AControle.Hote()->Surface();
  // Held while the image is written, so that a holder of the same lock does not change the pixels
  // halfway.
  const std::lock_guard verrou(surface->Verrou);
  return surface->Surface.Image.save(EnQString(AChemin), "PNG");
}

// Qt's own order depends on the platform plugin: the layer sorts them.
QList<QScreen*> Ecrans() {
  QList<QScreen*> ecrans = QGuiApplication::screens();
  std::stable_sort(ecrans.begin(), ecrans.end(), [](QScreen* A, QScreen* B) {
    const QRect a = A->geometry(), b = B->geometry();
    // The screen containing (0, 0) comes first, the others from left to right, then from top to
    // bottom: screens at x = -1920, 0 and 1920 come out as 0, -1920, 1920. Screen indexes taken
    // and returned below refer to this order.
    if (a.contains(0, 0) != b.contains(0, 0)) return a.contains(0, 0);
    return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y();
  });
  return ecrans;
}

// Counting does not depend on the order, so the sort is skipped.
int32_t NombreEcrans() { return static_cast<int32_t>(QGuiApplication::screens().size()); }

TRect RectangleEcran(int32_t AIndex) {
  const QList<QScreen*> ecrans = Ecrans();
  if (AIndex < 0 || AIndex >= ecrans.size()) return {};
  return RectCouche(ecrans[AIndex]->geometry());
}

String NomEcran(int32_t AIndex) {
  const QList<QScreen*> ecrans = Ecrans();
  return AIndex < 0 || AIndex >= ecrans.size() ? String() : DepuisQString(ecrans[AIndex]->name());
}

int32_t EcranDuControle(TWinControl& AControle) {
  AControle.GetHandle();
  // The position in the sorted list, or -1 when the window's screen is not in it.
  return static_cast<int32_t>(Ecrans().indexOf(AControle.Hote()->screen()));
}
