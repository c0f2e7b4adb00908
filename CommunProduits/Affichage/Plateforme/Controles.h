#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Composants.h"
#include "CommunProduits/Affichage/Noyau/Couleurs.h"
#include "CommunProduits/Affichage/Noyau/EvenementNotify.h"
#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Affichage/Plateforme/Peinture.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"
#include "CommunProduits/Base/Geometrie.h"

class TControl;
class TWinControl;
class TDragObject;  // Glisser.h
class TDragImageList;
class THoteFenetre;      // the Qt widget behind a windowed control, inside the layer
struct TSurfaceFenetre;  // a window's pixels, inside the layer

// The device context that a painting message carries in its WParam.
inline HDC EnHdc(WPARAM AWParam) { return reinterpret_cast<HDC>(AWParam); }

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

// WM_SIZE's WParam: the window state the new size comes with.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

using TAnchors = uint8_t;
inline constexpr TAnchors akLeft = 1;
inline constexpr TAnchors akTop = 2;
inline constexpr TAnchors akRight = 4;
inline constexpr TAnchors akBottom = 8;

using TControlStyle = uint32_t;
inline constexpr TControlStyle csAcceptsControls = 0x1;
inline constexpr TControlStyle csCaptureMouse = 0x2;
inline constexpr TControlStyle csClickEvents = 0x8;
inline constexpr TControlStyle csOpaque = 0x20;
inline constexpr TControlStyle csDoubleClicks = 0x40;
inline constexpr TControlStyle csParentBackground = 0x100000;

using TControlState = uint32_t;
inline constexpr TControlState csLButtonDown = 0x1;
inline constexpr TControlState csClicked = 0x2;
inline constexpr TControlState csAlignmentNeeded = 0x10;
inline constexpr TControlState csFocusing = 0x20;
inline constexpr TControlState csCreating = 0x40;

// Control drag and drop within the program (Glisser.h).
enum TDragMode : uint8_t { dmManual, dmAutomatic };
enum TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
using TStartDragEvent = TDelegue<void(TObject* ASender, TDragObject*& ADragObject)>;
using TDragOverEvent = TDelegue<void(TObject* ASender, TObject* ASource, int32_t AX, int32_t AY,
                                     TDragState AState, bool& AAccept)>;
using TDragDropEvent = TDelegue<void(TObject* ASender, TObject* ASource, int32_t AX, int32_t AY)>;
using TEndDragEvent = TDelegue<void(TObject* ASender, TObject* ATarget, int32_t AX, int32_t AY)>;

// The space kept around a control aligned with margins, or inside a parent (Padding).
struct TMargins {
  int32_t Left = 3;
  int32_t Top = 3;
  int32_t Right = 3;
  int32_t Bottom = 3;
};
struct TPadding {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};
// 0: no bound.
struct TSizeConstraints {
  int32_t MinWidth = 0;
  int32_t MinHeight = 0;
  int32_t MaxWidth = 0;
  int32_t MaxHeight = 0;
};

// Window styles, extended styles and class styles read when the window is made.
inline constexpr uint32_t WS_POPUP = 0x80000000;
inline constexpr uint32_t WS_CHILD = 0x40000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_TABSTOP = 0x00010000;
inline constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr uint32_t CS_DBLCLKS = 0x0008;
inline constexpr uint32_t CS_SAVEBITS = 0x0800;
inline constexpr uint32_t CS_DROPSHADOW = 0x00020000;

struct TCreateParams {
  String Caption;
  uint32_t Style = 0;
  uint32_t ExStyle = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  HWND WndParent = 0;
  uint32_t ClassStyle = 0;
  String WinClassName;
};

// The canvas of a control: during its painting the painting's device context, otherwise a window
// canvas on its window (a windowless control: its parent's, clipped to its bounds), whose drawing
// reaches the screen at the next turn of the loop. The window canvas is dropped when the control
// moves or its window goes, and made again on the next use.
class TControlCanvas final : public TCanvas {
 public:
  explicit TControlCanvas(TControl& AControle);
  ~TControlCanvas() override;
  // Inside the layer: the painting's context during a paint, nothing (null) after it.
  void Attacher(HDC ADc);
  // A window canvas when the canvas has no device; asks for the copy to the screen.
  void Preparer();

 private:
  TControl& FControle;
  std::shared_ptr<TSurfaceFenetre> FSurfaceFenetre;  // the window canvas's pixels
};

// The base of controls: bounds, parent, alignment, the properties their parents share with them,
// and the message procedure.
//
// Thread: main thread.
class TControl : public TComponent {
 public:
  KZ_CLASSE(TControl, TComponent)
  TControl(TCleComposant ACle, TComponent* AOwner);
  ~TControl() override;

  TWinControl* GetParent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  int32_t GetLeft() const { return FBounds.Left; }
  int32_t GetTop() const { return FBounds.Top; }
  int32_t GetWidth() const { return FBounds.Width(); }
  int32_t GetHeight() const { return FBounds.Height(); }
  void SetLeft(int32_t ALeft) { SetBounds(ALeft, GetTop(), GetWidth(), GetHeight()); }
  void SetTop(int32_t ATop) { SetBounds(GetLeft(), ATop, GetWidth(), GetHeight()); }
  void SetWidth(int32_t AWidth) { SetBounds(GetLeft(), GetTop(), AWidth, GetHeight()); }
  void SetHeight(int32_t AHeight) { SetBounds(GetLeft(), GetTop(), GetWidth(), AHeight); }
  TRect GetBoundsRect() const { return FBounds; }
  void SetBoundsRect(const TRect& ARect) {
    SetBounds(ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
  }
  // Clamped by Constraints; realigns the parent when the control is aligned or anchored.
  virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  // The client rectangle from (0, 0).
  virtual TRect GetClientRect() const;
  int32_t GetClientWidth() const { return GetClientRect().Width(); }
  int32_t GetClientHeight() const { return GetClientRect().Height(); }
  void SetClientWidth(int32_t AWidth);
  void SetClientHeight(int32_t AHeight);
  // The client area's origin on the screen; ClientToScreen and ScreenToClient go through it.
  virtual TPoint GetClientOrigin() const;
  TPoint ClientToScreen(TPoint APoint) const;
  TPoint ScreenToClient(TPoint APoint) const;

  TAlign GetAlign() const { return FAlign; }
  void SetAlign(TAlign AAlign);
  TAnchors GetAnchors() const { return FAnchors; }
  void SetAnchors(TAnchors AAnchors);
  const TMargins& GetMargins() const { return FMargins; }
  void SetMargins(const TMargins& AMargins);
  bool GetAlignWithMargins() const { return FAlignWithMargins; }
  void SetAlignWithMargins(bool AValeur);
  const TSizeConstraints& GetConstraints() const { return FConstraints; }
  void SetConstraints(const TSizeConstraints& AConstraints);

  const String& GetCaption() const { return FCaption; }
  virtual void SetCaption(StringView ACaption);
  const String& GetText() const { return FCaption; }
  void SetText(StringView AText) { SetCaption(AText); }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor AColor);
  bool GetParentColor() const { return FParentColor; }
  void SetParentColor(bool AValeur);
  TFont* GetFont() { return &FFont; }
  void SetFont(const TFont& AFont) { FFont.Assign(AFont); }
  bool GetParentFont() const { return FParentFont; }
  void SetParentFont(bool AValeur);
  bool GetParentBackground() const { return (ControlStyle & csParentBackground) != 0; }
  void SetParentBackground(bool AValeur);
  // The parts a custom theme paints (CouleurStyle); the others keep the control's colours.
  TStyleElements GetStyleElements() const { return FStyleElements; }
  void SetStyleElements(TStyleElements AValeur);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AVisible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible with every parent up to a top-level window that is visible.
  virtual bool Showing() const;
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AEnabled);
  TControlStyle ControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks;
  TControlState ControlState = 0;

  const String& GetHint() const { return FHint; }
  void SetHint(StringView AHint) { FHint = String(AHint); }
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool AValeur);
  bool GetParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool AValeur);
  // Applies under the pointer unless WM_SETCURSOR is handled; a windowless child's crDefault
  // shows its parent's.
  TCursor Cursor = crDefault;
  TComponent* PopupMenu = nullptr;

  void BringToFront() { PlacerEnZ(true); }
  void SendToBack() { PlacerEnZ(false); }

  // The message through the control's procedure, synchronously.
  LRESULT Perform(UINT AMessage, WPARAM AWParam = 0, LPARAM ALParam = 0);

  virtual void Invalidate();
  // Paints what is pending at once.
  virtual void Update();
  virtual void Repaint();
  // Nothing by default: the drag loop asks a control for its images.
  virtual TDragImageList* GetDragImages() { return nullptr; }
  virtual void Click();
  // Captures the mouse for this control (a windowless one through its parent's window).
  bool GetMouseCapture() const;
  void SetMouseCapture(bool AValeur);

  TNotifyEvent OnClick;

  // Drag and drop (Glisser.cpp): dmAutomatic starts a drag on a left press. BeginDrag runs the
  // drag until the release or Escape; AThreshold -1: SM_CXDRAG.
  TDragMode DragMode = dmManual;
  TCursor DragCursor = crDrag;
  void BeginDrag(bool AImmediate, int32_t AThreshold = -1);
  // Ends this control's drag: a drop where the pointer is when ADrop, else a cancel.
  void EndDrag(bool ADrop);
  bool Dragging() const;
  // The source's side of its drag (Glisser.cpp), called by the drag loop: before the loop takes the drag object (null: the
  // layer's own; by default OnStartDrag's), and after the drop or the cancel (ATarget null then;
  // by default OnEndDrag).
  virtual void DoStartDrag(TDragObject*& ADragObject);
  virtual void DoEndDrag(TObject* ATarget, int32_t AX, int32_t AY);
  TStartDragEvent OnStartDrag;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;

 protected:
  friend class TWinControl;
  friend class TScrollingWinControl;
  // CM_DRAG's default: OnDragOver, OnDragDrop (Glisser.cpp).
  void MessageGlisser(TMessage& AMessage);
  virtual void WndProc(TMessage& AMessage);
  // The mouse messages' default: capture on a press with csCaptureMouse, Click on a release inside
  // after a press with csClickEvents.
  void MessageSouris(TMessage& AMessage);
  // The default answers of the control's own messages.
  void MessageParDefaut(TMessage& AMessage);
  // Scales bounds, constraints, margins and an own font's height by MulDiv(value, AM, AD), as a
  // move to a monitor of another resolution asks (Echelle.cpp).
  virtual void ChangeScale(int32_t AM, int32_t AD);
  // The canvas of painting controls; null for the others.
  virtual TControlCanvas* CanevasControle() { return nullptr; }

  TRect FBounds;
  String FCaption;
  TColor FColor = clBtnFace;
  TFont FFont;
  bool FVisible = true;
  bool FEnabled = true;

 private:
  // The rectangle constrained, and the parent told when it must realign.
  void AppliquerLimites(int32_t& AWidth, int32_t& AHeight) const;
  void RetenirAncrage();
  void AncrerDans(TSize ATailleParent);
  void SurPoliceChangee();
  void RealignerParent();
  void SuivreParent(bool& ASuit, bool AValeur, UINT ANotification);
  void PlacerEnZ(bool ADevant);

  TWinControl* FParent = nullptr;
  TAlign FAlign = alNone;
  TAnchors FAnchors = akLeft | akTop;
  TMargins FMargins;
  bool FAlignWithMargins = false;
  TSizeConstraints FConstraints;
  // The bounds and the parent's client size when they were last set by hand: anchors follow them.
  TRect FBoundsAncrage;
  TSize FTailleParentAncrage;
  bool FParentColor = true;
  bool FParentFont = true;
  String FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  bool FPolicePropagee = false;
  TStyleElements FStyleElements = seFont | seClient | seBorder;
};

// A control with a window handle and a Qt widget behind it, made on first need. Children are held
// in z-order (the first at the back); the windowless ones are painted by this control after its
// own WM_PAINT.
class TWinControl : public TControl {
 public:
  KZ_CLASSE(TWinControl, TControl)
  TWinControl(TCleComposant ACle, TComponent* AOwner);
  ~TWinControl() override;

  HWND GetHandle();
  bool HandleAllocated() const { return FHandle != 0; }
  void HandleNeeded() { GetHandle(); }
  // Posted (CM_RECREATEWND): the window is made again from CreateParams at the next message.
  void RecreateWnd();

  int32_t GetControlCount() const { return static_cast<int32_t>(FControls.size()); }
  TControl* GetControls(int32_t AIndex) const { return FControls.at(AIndex); }
  bool ContainsControl(const TControl* AControl) const;
  // The visible, enabled child under the client point, the front one first; null when none.
  TControl* ControlAtPos(TPoint APoint, bool AAllowDisabled = false,
                         bool AAllowWinControls = false);

  const TPadding& GetPadding() const { return FPadding; }
  void SetPadding(const TPadding& APadding);
  int32_t GetBorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int32_t ABorderWidth);
  TRect GetClientRect() const override;
  TPoint GetClientOrigin() const override;
  bool Showing() const override;
  // The client rectangle inside the window (WM_NCCALCSIZE's answer).
  TRect RectangleClientFenetre() const { return FClientFenetre; }

  void DisableAlign();
  void EnableAlign();
  void Realign();
  // A new size realigns the children, then sends WM_SIZE (WParam GenreTaille(), LParam the client
  // width and height); a new place sends WM_MOVE (LParam the client area's corner in the parent's
  // client area, on the screen for a top-level window). A size the window manager gives comes
  // through here too.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void SetCaption(StringView ACaption) override;

  int32_t GetTabOrder() const;
  void SetTabOrder(int32_t ATabOrder);
  bool GetTabStop() const { return FTabStop; }
  void SetTabStop(bool ATabStop);
  // The windowed children in TabOrder.
  const std::vector<TWinControl*>& TabList() const { return FTabList; }

  // Visible and enabled up to the top-level window.
  bool CanFocus() const;
  bool Focused();
  void SetFocus();
  // The next (or previous) windowed descendant in tab order after ACurrent that can take the
  // focus, with TabStop when ACheckTabStop; wraps around; null when none.
  TWinControl* FindNextControl(TWinControl* ACurrent, bool AGoForward, bool ACheckTabStop);
  void SelectNext(TWinControl* ACurrent, bool AGoForward, bool ACheckTabStop);

  void Broadcast(TMessage& AMessage);
  void NotifyControls(UINT AMessage);
  void Invalidate() override;
  void Update() override;
  // The control and its children painted onto ACanvas with the window's corner at (AX, AY).
  void PaintTo(TCanvas* ACanvas, int32_t AX, int32_t AY);

  // Inside the layer: the widget, made with the handle.
  THoteFenetre* Hote() const { return FHote; }

 protected:
  friend class TControl;
  virtual void CreateParams(TCreateParams& AParams);
  virtual void CreateWnd();
  virtual void DestroyWnd();
  void CreateHandle();
  void DestroyHandle();
  void WndProc(TMessage& AMessage) override;
  // The client rectangle alignment shares out: less Padding.
  virtual void AdjustClientRect(TRect& ARect);
  virtual void AlignControls(TControl* AControl, TRect& ARect);
  // Where an alCustom child goes; ARect is what is left to share.
  virtual void CustomAlignPosition(TControl* AControl, int32_t& ALeft, int32_t& ATop,
                                   int32_t& AWidth, int32_t& AHeight, TRect& ARect);
  // Its own scaling, then Padding and its children's.
  void ChangeScale(int32_t AM, int32_t AD) override;
  // The frame's size changed (WM_NCCALCSIZE answers otherwise): the client area measured again,
  // the frame repainted, the children realigned.
  void CadreChange();
  // Whether any child's move or resize realigns it (panels that place their children).
  virtual bool PlaceSesEnfants() const { return false; }
  // WM_SIZE's WParam: SIZE_RESTORED but for a maximised or minimised form.
  virtual WPARAM GenreTaille() const { return SIZE_RESTORED; }
  void SignalerTaille();
  // The window's own painting, then its windowless children in z-order.
  virtual void PaintWindow(HDC ADc);
  void PaintControls(HDC ADc);

 private:
  friend class THoteFenetre;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  void AlignerEnfants();
  // Mouse messages to the windowless child under the pointer or holding the capture; true when
  // one took it.
  bool RouterSouris(TMessage& AMessage);
  // CN_KEYDOWN: Tab, arrows, Enter and Escape go to the form unless the control wants them.
  void TouchesDialogue(TMessage& AMessage);
  void DescendantsTabulation(std::vector<TWinControl*>& AListe);
  void PlacerHote();
  void CalculerCadre();
  void DessinerCadre(HDC ADc);
  friend bool SetWindowPos(HWND, HWND, int32_t, int32_t, int32_t, int32_t, UINT);

  std::vector<TControl*> FControls;  // not owned; z-order, back first
  std::vector<TWinControl*> FTabList;
  TPadding FPadding;
  int32_t FBorderWidth = 0;
  int32_t FAlignLevel = 0;
  bool FTabStop = false;
  uint32_t FStyleFenetre = 0;
  uint32_t FStyleClasse = 0;

 public:
  // Inside the layer: the class style the window was made with.
  uint32_t StyleClasse() const { return FStyleClasse; }
  // And its style (WS_POPUP, WS_BORDER).
  uint32_t StyleFenetre() const { return FStyleFenetre; }

 private:
  TRect FClientFenetre;
  HWND FHandle = 0;
  THoteFenetre* FHote = nullptr;  // owned; deleted with the handle
};

// A windowless control, painted and fed by its parent.
class TGraphicControl : public TControl {
 public:
  KZ_CLASSE(TGraphicControl, TControl)
  TGraphicControl(TCleComposant ACle, TComponent* AOwner);
  TCanvas* GetCanvas();

 protected:
  void WndProc(TMessage& AMessage) override;
  virtual void Paint() {}
  TControlCanvas* CanevasControle() override { return &FCanvas; }

 private:
  TControlCanvas FCanvas{*this};
};

// A windowed control that paints itself in Paint.
class TCustomControl : public TWinControl {
 public:
  KZ_CLASSE(TCustomControl, TWinControl)
  using TWinControl::TWinControl;
  TCanvas* GetCanvas();

 protected:
  void PaintWindow(HDC ADc) override;
  virtual void Paint() {}
  TControlCanvas* CanevasControle() override { return &FCanvas; }

 private:
  TControlCanvas FCanvas{*this};
};

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };

// WM_HSCROLL and WM_VSCROLL: the code in WParam's low word, the thumb's position in its high word
// for SB_THUMBPOSITION and SB_THUMBTRACK (the platform's numbers).
inline constexpr WPARAM SB_LINEUP = 0;
inline constexpr WPARAM SB_LINELEFT = 0;
inline constexpr WPARAM SB_LINEDOWN = 1;
inline constexpr WPARAM SB_LINERIGHT = 1;
inline constexpr WPARAM SB_PAGEUP = 2;
inline constexpr WPARAM SB_PAGELEFT = 2;
inline constexpr WPARAM SB_PAGEDOWN = 3;
inline constexpr WPARAM SB_PAGERIGHT = 3;
inline constexpr WPARAM SB_THUMBPOSITION = 4;
inline constexpr WPARAM SB_THUMBTRACK = 5;
inline constexpr WPARAM SB_TOP = 6;
inline constexpr WPARAM SB_LEFT = 6;
inline constexpr WPARAM SB_BOTTOM = 7;
inline constexpr WPARAM SB_RIGHT = 7;
inline constexpr WPARAM SB_ENDSCROLL = 8;
// The window timer that repeats a held arrow or track of a scroll bar: first after
// kDelaiRepetitionBarre ms, then every kIntervalleRepetitionBarre ms while the pointer stays on it.
inline constexpr UINT_PTR kMinuterieRepetitionBarre = 0xFFF0;
inline constexpr UINT kDelaiRepetitionBarre = 400;
inline constexpr UINT kIntervalleRepetitionBarre = 50;
// WM_NCHITTEST's answers over a window's own scroll bars.
inline constexpr LRESULT HTHSCROLL = 6;
inline constexpr LRESULT HTVSCROLL = 7;

class TScrollingWinControl;

// A scroll bar of a form, frame or scroll box, painted by the layer in the window's non-client
// area: the client area shrinks by SM_CXVSCROLL or SM_CYHSCROLL while it shows (Defilement.cpp).
class TControlScrollBar {
 public:
  TControlScrollBar(TScrollingWinControl& AControl, TScrollBarKind AKind)
      : FControl(AControl), FKind(AKind) {}
  TControlScrollBar(const TControlScrollBar&) = delete;
  TControlScrollBar& operator=(const TControlScrollBar&) = delete;

  TScrollBarKind GetKind() const { return FKind; }
  // The extent of the contents: the bar shows when Visible and the client area is shorter.
  int32_t GetRange() const { return FRange; }
  void SetRange(int32_t ARange);
  // From 0 to Range less the client extent; moving it scrolls the children (ScrollBy).
  int32_t GetPosition() const { return FPosition; }
  void SetPosition(int32_t APosition);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AVisible);
  bool IsScrollBarVisible() const { return FMontree; }
  // Pixels of a line: an arrow's click, a notch of the wheel.
  int32_t Increment = 8;
  // The children follow the dragged thumb, not only where it is let go.
  bool Tracking = false;
  // Pixels kept after the farthest child when AutoScroll computes Range.
  int32_t Margin = 0;

 private:
  friend class TScrollingWinControl;
  // The client area's extent along the bar, and the farthest position.
  int32_t Etendue() const;
  int32_t PositionMax() const;

  TScrollingWinControl& FControl;
  TScrollBarKind FKind;
  int32_t FRange = 0;
  int32_t FPosition = 0;
  bool FVisible = true;
  bool FMontree = false;  // shown now
};

// A windowed control whose contents scroll: forms, frames and scroll boxes (Defilement.cpp).
// WM_HSCROLL and WM_VSCROLL move the position (a line is Increment, a page the client extent);
// clicks on the bars' arrows and tracks send them, as a drag of a thumb does, and a held arrow
// or track repeats; the wheel scrolls the vertical bar (the horizontal one with Shift, as the
// sideways wheel does) by Increment a notch when it shows, else goes up to the parent. The bars' thickness is
// SM_CXVSCROLL and SM_CYHSCROLL at the dpi the control was scaled to, or that of the scrolling
// parent it was put in.
class TScrollingWinControl : public TWinControl {
 public:
  KZ_CLASSE(TScrollingWinControl, TWinControl)
  using TWinControl::TWinControl;

  TControlScrollBar* GetHorzScrollBar() { return &FHorzScrollBar; }
  TControlScrollBar* GetVertScrollBar() { return &FVertScrollBar; }
  // The ranges follow the visible, unaligned children (and Margin) each time the control aligns
  // them, a child's move included.
  bool GetAutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool AValeur);
  // Moves every child by the deltas, in pixels.
  void ScrollBy(int32_t ADeltaX, int32_t ADeltaY);
  // Scrolls the least that shows AControl, a descendant, whole when it fits (its start first when
  // not), Margin pixels beyond it.
  void ScrollInView(TControl* AControl);
  // The wheel scrolls the vertical bar when it shows.
  bool UseWheelForScrolling = true;
  // A control made after its form moved to another dpi draws its bars at the form's.
  void SetParent(TWinControl* AParent) override;

 protected:
  void WndProc(TMessage& AMessage) override;
  // The dpi the bars and the frame are drawn at.
  int32_t PpiBarres() const { return FPpiBarres; }
  // The contents' rectangle: the client area moved by the positions, as large as the ranges.
  void AdjustClientRect(TRect& ARect) override;
  // The positions, and the ranges the program set, scale with the children.
  void ChangeScale(int32_t AM, int32_t AD) override;
  void AlignControls(TControl* AControl, TRect& ARect) override;
  // With AutoScroll, the ranges follow the children.
  bool PlaceSesEnfants() const override { return FAutoScroll && !FMiseAJour; }

 private:
  friend class TControlScrollBar;
  // Each bar shown when it is needed; the frame changes when one shows or goes (then true).
  bool MettreAJourBarres();
  void CalculerPlages();
  TControlScrollBar& Barre(TScrollBarKind AKind) {
    return AKind == sbHorizontal ? FHorzScrollBar : FVertScrollBar;
  }
  // A bar's thickness, which is also its arrows' length, at the dpi the control was scaled to.
  int32_t Epaisseur(TScrollBarKind AKind) const;
  // A bar's rectangle in the window, empty when it does not show.
  TRect RectangleBarre(TScrollBarKind AKind) const;
  // The thumb's start and length along the track, from the bar's start.
  std::pair<int32_t, int32_t> Pouce(TScrollBarKind AKind) const;
  void DessinerBarres(HDC ADc);
  // The code of the bar's part under APoint (window coordinates): SB_THUMBTRACK on the thumb,
  // SB_ENDSCROLL off the bar.
  WPARAM PartieBarre(TScrollBarKind AKind, TPoint APoint) const;
  // A press at APoint (window coordinates) on a bar: its arrow or its track, repeated while held
  // there, or its thumb, which the mouse then drags (APoint of the moves in client coordinates)
  // until it is let go.
  void PresserBarre(TScrollBarKind AKind, TPoint APoint);
  void RepeterPression();
  void FinirPression();
  void Glisser(TPoint APoint);
  void FinirGlisse(bool AValider);
  void Defiler(TScrollBarKind AKind, WPARAM AWParam);

  TControlScrollBar FHorzScrollBar{*this, sbHorizontal};
  TControlScrollBar FVertScrollBar{*this, sbVertical};
  bool FAutoScroll = true;
  bool FMiseAJour = false;
  int32_t FPpiBarres = USER_DEFAULT_SCREEN_DPI;
  // The thumb being dragged, where it was taken and the position it shows; -1: none.
  int32_t FBarreGlissee = -1;
  int32_t FPriseGlisse = 0;
  int32_t FPositionSuivie = -1;
  // The bar whose arrow or track is held, its code and the pointer (window coordinates); -1: none.
  int32_t FBarrePressee = -1;
  WPARAM FCodePresse = SB_ENDSCROLL;
  TPoint FPointPresse;
};

// Saves the control painted afresh through PaintTo as a PNG file; false when it cannot be written.
bool EnregistrerCapturePng(TWinControl& AControle, StringView AChemin);
// Saves the window's pixels as they stand, what was drawn outside painting included.
bool EnregistrerFenetrePng(TWinControl& AControle, StringView AChemin);

// The screens, the one at the desktop's origin first: their count, rectangles in desktop pixels and
// names (empty for an index out of range).
int32_t NombreEcrans();
TRect RectangleEcran(int32_t AIndex);
String NomEcran(int32_t AIndex);
// The index of the screen the platform shows the control's window on; -1 when unknown.
int32_t EcranDuControle(TWinControl& AControle);

// The control whose window is AFenetre; null when none.
TWinControl* FindControl(HWND AFenetre);

inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
// AApres: the front or the back of its siblings; a top-level window kept above the others or no
// longer.
inline constexpr HWND HWND_TOP = 0;
inline constexpr HWND HWND_BOTTOM = 1;
inline constexpr HWND HWND_TOPMOST = static_cast<HWND>(-1);
inline constexpr HWND HWND_NOTOPMOST = static_cast<HWND>(-2);
// Moves and sizes the control's window and places it in the z-order unless SWP_NOZORDER (another
// window as AApres leaves the order as it is); SWP_FRAMECHANGED asks WM_NCCALCSIZE again and
// repaints the frame; SWP_SHOWWINDOW shows it without activating it when SWP_NOACTIVATE.
bool SetWindowPos(HWND AFenetre, HWND AApres, int32_t AX, int32_t AY, int32_t ALargeur,
                  int32_t AHauteur, UINT AFlags);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
// SW_SHOWNOACTIVATE shows the window without taking the focus from the active one.
bool ShowWindow(HWND AFenetre, int ACommande);
