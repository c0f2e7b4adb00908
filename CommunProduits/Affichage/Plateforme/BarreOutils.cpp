/*
 * Lays out and paints a tool bar whose buttons are windowless children drawn by the bar itself. A
 * button keeps its down, hot and pressed state from the mouse messages it gets and invalidates
 * itself when they change; its Paint then hands its canvas back to the parent bar, which draws
 * background, edges, arrow, image and caption from that state. Sizes belong to the bar: changes to
 * the button size, wrapping, font, captions or children lead to Realign, and AlignControls
 * recomputes the row positions. A button whose parent is not a tool bar paints nothing.
 */
#include "CommunProduits/Affichage/Plateforme/BarreOutils.h"

#include <algorithm>
#include <array>

#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"

namespace {

constexpr int32_t kLargeurSeparateur = 8;
constexpr int32_t kLargeurFleche = 13;  // a drop-down button's arrow part

bool EstSeparateur(const TToolButton& ABouton) {
  return ABouton.Style == tbsSeparator || ABouton.Style == tbsDivider;
}

}  // namespace

// --- TToolButton

TToolButton::TToolButton(TCleComposant ACle, TComponent* AOwner) : TGraphicControl(ACle, AOwner) {
  SetBounds(0, 0, 23, 22);
}

// Null when the parent is missing or is another kind of control, so callers test the result before
// using it.
TToolBar* TToolButton::Barre() const { return dynamic_cast<TToolBar*>(GetParent()); }

void TToolButton::SetDown(bool ADown) {
  if (ADown == FDown) return;
  FDown = ADown;
  // Pressing a grouped button releases its neighbours. The search runs outwards on both sides and
  // stops at the first child that is not a grouped check button, so a separator splits two groups.
  // The released buttons get SetDown(false), which skips this block, so the calls do not come back
  // here.
  if (FDown && Grouped && GetParent()) {
    // The adjacent grouped check buttons: the run around this one.
    TWinControl& parent = *GetParent();
    // The loop has no bound of its own: it relies on this button being among its parent's
    // controls.
    int32_t i = 0;
    while (parent.GetControls(i) != this) ++i;
    const auto groupe = [&parent](int32_t AIndex) {
      auto* bouton = dynamic_cast<TToolButton*>(parent.GetControls(AIndex));
      return bouton && bouton->Grouped && bouton->Style == tbsCheck ? bouton : nullptr;
    };
    for (int32_t j = i - 1; j >= 0 && groupe(j); --j) groupe(j)->SetDown(false);
    for (int32_t j = i + 1; j < parent.GetControlCount() && groupe(j); ++j)
      groupe(j)->SetDown(false);
  }
  Invalidate();
}

void TToolButton::Click() {
  // A grouped button already down stays down, since Grouped makes the argument true; an ungrouped
  // one toggles. The state changes before the inherited Click runs.
  if (Style == tbsCheck) SetDown(!FDown || Grouped);
  TGraphicControl::Click();
}

void TToolButton::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      // Separators and disabled buttons never turn hot, and leaving clears the flag in every case.
      FHot = AMessage.Msg == CM_MOUSEENTER && GetEnabled() && !EstSeparateur(*this);
      Invalidate();
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Returning here keeps the press from the inherited handling, so a separator or a disabled
      // button starts no click.
      if (EstSeparateur(*this) || !GetEnabled()) return;
      // A press on the arrow part opens the menu at the button's lower left corner and is not a
      // click. With a button 36 wide the arrow part starts at x = 23. Without a menu the press is
      // an ordinary one.
      if (Style == tbsDropDown && DropdownMenu &&
          GET_X_LPARAM(AMessage.LParam) >= GetWidth() - kLargeurFleche) {
        const TPoint coin = ClientToScreen({0, GetHeight()});
        DropdownMenu->Popup(coin.X, coin.Y);
        return;
      }
      FPresse = true;
      Invalidate();
      break;
    case WM_LBUTTONUP:
    // Losing the capture or a cancelled mode also ends the press, otherwise the button would stay
    // drawn as pushed.
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      if (FPresse) {
        FPresse = false;
        Invalidate();
      }
      break;
    case CM_TEXTCHANGED:
      // With captions shown, the bar sizes its buttons to them.
      if (TToolBar* barre = Barre()) barre->Realign();
      break;
    default:
      break;
  }
  TGraphicControl::WndProc(AMessage);
}

void TToolButton::Paint() {
  if (TToolBar* barre = Barre()) barre->DessinerBouton(*this, *GetCanvas());
}

void TToolButton::Notification(TComponent* AComponent, TOperation AOperation) {
  TGraphicControl::Notification(AComponent, AOperation);
  // The menu is not owned, so the pointer is cleared when the menu goes away; a later press on the
  // arrow then finds null.
  if (AOperation == opRemove && AComponent == DropdownMenu) DropdownMenu = nullptr;
}

// --- TToolBar

TToolBar::TToolBar(TCleComposant ACle, TComponent* AOwner) : TCustomControl(ACle, AOwner) {
  ControlStyle |= csAcceptsControls | csOpaque;
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
}

void TToolBar::SetButtonSize(int32_t AWidth, int32_t AHeight) {
  FButtonWidth = AWidth;
  FButtonHeight = AHeight;
  Realign();
}

void TToolBar::ChangeScale(int32_t AM, int32_t AD) {
  // The sizes are scaled before the inherited call, so a layout it sets off already uses the new
  // ones. From 96 to 144 dpi, 23 x 22 becomes 35 x 33, as MulDiv rounds to nearest.
  FButtonWidth = MulDiv(FButtonWidth, AM, AD);
  FButtonHeight = MulDiv(FButtonHeight, AM, AD);
  TCustomControl::ChangeScale(AM, AD);
}

void TToolBar::SetWrapable(bool AValeur) {
  FWrapable = AValeur;
  Realign();
}

bool TToolBar::IsCustomDrawn(TCustomDrawTarget, TCustomDrawStage) { return false; }

bool TToolBar::CustomDraw(const TRect&, TCustomDrawStage) { return true; }

bool TToolBar::CustomDrawButton(TToolButton*, TCustomDrawState, TCustomDrawStage,
                                TTBCustomDrawFlags&) {
  return true;
}

// Places the visible buttons in child order; other children keep their bounds and take no room.
// With buttons 23 x 22 and 60 pixels of width, the first two go to x = 0 and 23, and the third,
// which would end at 69, starts a new row at y = 22.
void TToolBar::AlignControls(TControl* AControl, TRect& ARect) {
  (void)AControl;
  AdjustClientRect(ARect);
  int32_t x = ARect.Left;
  int32_t y = ARect.Top;
  for (int32_t i = 0; i < GetControlCount(); ++i) {
    auto* bouton = dynamic_cast<TToolButton*>(GetControls(i));
    if (!bouton || !bouton->GetVisible()) continue;
    int32_t largeur = EstSeparateur(*bouton) ? kLargeurSeparateur : FButtonWidth;
    if (ShowCaptions && !EstSeparateur(*bouton)) {
      // The text is measured with the bar's font, the one DessinerBouton draws it with by default.
      GetCanvas()->SetFont(*GetFont());
      const int32_t texte = GetCanvas()->TextWidth(bouton->GetCaption()) + 8;
      const int32_t image = List && Images ? Images->GetWidth() + 4 : 0;
      largeur = std::max(largeur, texte + image);
    }
    if (bouton->Style == tbsDropDown) largeur += kLargeurFleche;
    // The first test keeps a button wider than the bar on its row, where wrapping would only leave
    // an empty row above it.
    if (FWrapable && x > ARect.Left && x + largeur > ARect.Right) {
      x = ARect.Left;
      y += FButtonHeight;
    }
    bouton->SetBounds(x, y, largeur, FButtonHeight);
    x += largeur;
  }
}

void TToolBar::WndProc(TMessage& AMessage) {
  TCustomControl::WndProc(AMessage);
  // Runs after the inherited handling, so the new layout sees the changed children or font.
  if (AMessage.Msg == CM_CONTROLCHANGE || AMessage.Msg == CM_FONTCHANGED) Realign();
}

void TToolBar::Paint() {
  TCanvas& canvas = *GetCanvas();
  const TRect client = GetClientRect();
  if (IsCustomDrawn(dtControl, cdPrePaint) && !CustomDraw(client, cdPrePaint)) return;
  Remplir(canvas, client, GetColor());
}

void TToolBar::DessinerBouton(TToolButton& AButton, TCanvas& ACanvas) {
  const TRect r = AButton.GetClientRect();
  const bool enfonce = AButton.GetDown() || AButton.Presse();
  TTBCustomDrawFlags drapeaux = 0;
  const bool personnalise = IsCustomDrawn(dtItem, cdPrePaint);
  if (personnalise) {
    TCustomDrawState etat = 0;
    if (enfonce) etat |= cdsSelected;
    if (AButton.Hot()) etat |= cdsHot;
    if (!AButton.GetEnabled()) etat |= cdsDisabled | cdsGrayed;
    if (AButton.Style == tbsCheck && AButton.GetDown()) etat |= cdsChecked;
    // The override finds the canvas set to the bar's font and colour and may change both; the
    // caption below keeps its choice. A false answer ends the drawing of this button here.
    ACanvas.SetFont(*GetFont());
    ACanvas.GetBrush()->SetStyle(bsSolid);
    ACanvas.GetBrush()->SetColor(GetColor());
    if (!CustomDrawButton(&AButton, etat, cdPrePaint, drapeaux)) return;
  } else {
    Remplir(ACanvas, r, GetColor());
  }
  if (EstSeparateur(AButton)) {
    if (AButton.Style == tbsDivider) {
      TRect trait{r.Width() / 2 - 1, r.Top + 2, r.Width() / 2 + 1, r.Bottom - 2};
      Frame3D(ACanvas, trait, clBtnShadow, clBtnHighlight);
    }
    return;
  }
  // A flat bar shows edges only on hot or down buttons; swapping the two colours makes a down
  // button look sunken.
  if (!(drapeaux & tbNoEdges) && (!Flat || AButton.Hot() || enfonce)) {
    TRect bord = r;
    Frame3D(ACanvas, bord, enfonce ? clBtnShadow : clBtnHighlight,
            enfonce ? clBtnHighlight : clBtnShadow);
  }
  // The content of a down button moves one pixel right and down, unless the custom drawing set
  // tbNoOffset.
  const int32_t decalage = enfonce && !(drapeaux & tbNoOffset) ? 1 : 0;
  TRect contenu{r.Left + decalage, r.Top + decalage,
                r.Right - (AButton.Style == tbsDropDown ? kLargeurFleche : 0) + decalage,
                r.Bottom + decalage};
  if (AButton.Style == tbsDropDown) {
    const int32_t x = r.Right - kLargeurFleche / 2 - 1;
    const int32_t y = (r.Top + r.Bottom) / 2 - 1;
    const std::array<TPoint, 3> fleche{TPoint{x - 3, y}, TPoint{x + 3, y}, TPoint{x, y + 3}};
    ACanvas.GetPen()->SetColor(clBtnText);
    ACanvas.GetBrush()->SetColor(clBtnText);
    ACanvas.Polygon(fleche);
  }
  const bool image = Images && AButton.ImageIndex >= 0 && AButton.ImageIndex < Images->GetCount();
  if (image) {
    const int32_t ix = ShowCaptions && List
                           ? contenu.Left + 4
                           : (contenu.Left + contenu.Right - Images->GetWidth()) / 2;
    const int32_t iy = ShowCaptions && !List
                           ? contenu.Top + 2
                           : (contenu.Top + contenu.Bottom - Images->GetHeight()) / 2;
    Images->Draw(&ACanvas, ix, iy, AButton.ImageIndex, AButton.GetEnabled());
    if (ShowCaptions && List) contenu.Left = ix + Images->GetWidth() + 2;
    if (ShowCaptions && !List) contenu.Top = iy + Images->GetHeight();
  }
  // A button without a valid image index still shows its caption when captions are off.
  if (!ShowCaptions && image) return;
  if (!personnalise) {  // else the colours the custom drawing chose
    ACanvas.SetFont(*GetFont());
    ACanvas.GetFont()->SetColor(AButton.GetEnabled() ? clBtnText : clGrayText);
  }
  // A clear brush keeps the text from painting a box over the face; it is set back to solid for
  // whatever is drawn next.
  ACanvas.GetBrush()->SetStyle(bsClear);
  DrawTextW(ACanvas.GetHandle(), AButton.GetCaption(), contenu,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ACanvas.GetBrush()->SetStyle(bsSolid);
}
