/*
 * Builds the themed list box and, on top of it, a list that lives in a pop-up window of its own.
 * DropDown fills, measures, places, shows and focuses that window; from then on WndProc turns
 * window messages into a choice, a closing or a hover frame. Closing goes through Hide, which
 * gives the focus back to the owner and fires OnHide; CloseAccept adds the event for a choice. The
 * opening counter and the combo rectangle decide what a loss of focus means: a real departure, a
 * click on the opening control, or an old message overtaken by a new opening.
 */
#include "CommunProduits/Affichage/Widgets/BoiteListe.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/StyleControles.h"
#include "CommunProduits/Affichage/Plateforme/CrochetsStyle.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Affichage/Plateforme/Moniteurs.h"

namespace {

constexpr int32_t kMargeItems = 4;  // at 96 dpi
constexpr TColor kCouleurSurvol = static_cast<TColor>(0xE47501);

}  // namespace

TKzListBox::TKzListBox(TCleComposant ACle, TComponent* AOwner) : TCustomListBox(ACle, AOwner) {
  InitialiserStyleControle(this, kStyleElementsBordure);
  InitialiserPoliceGras(GetFont(), clWindowText);
  SetColor(GetCouleurFondSaisie(false));
}

bool TKzListBox::Focaliser() { return FocaliserControle(this); }

TAutoCloseListBox::TAutoCloseListBox(TCleComposant ACle, TComponent* AOwner)
    : TKzListBox(ACle, AOwner) {
  SetVisible(false);
  ControlStyle |= csCaptureMouse | csClickEvents;
  SetStyle(lbOwnerDrawFixed);
  ExtendedSelect = false;
}

// Null when there is no owner or when it is not a windowed control, so callers test the result.
TWinControl* TAutoCloseListBox::ControleProprietaire() const {
  return dynamic_cast<TWinControl*>(GetOwner());
}

void TAutoCloseListBox::CreateParams(TCreateParams& AParams) {
  TKzListBox::CreateParams(AParams);
  if (TWinControl* proprietaire = ControleProprietaire())
    AParams.WndParent = proprietaire->GetHandle();
  // WS_CHILD and WS_POPUP exclude each other. As a pop-up the list is not clipped to its owner and
  // is placed in screen coordinates.
  AParams.Style = (AParams.Style & ~WS_CHILD) | WS_POPUP;
  AParams.ClassStyle |= CS_SAVEBITS | CS_DROPSHADOW;
}

int32_t TAutoCloseListBox::HauteurZero() {
  TCanvas* canevas = GetCanvas();
  canevas->GetFont()->Assign(*GetFont());
  return canevas->TextHeight(u"0");
}

// HauteurZero has to run first because it also copies the list's font to the canvas, which
// TextWidth relies on. The height of a digit then serves as padding: with a height of 15, a widest
// text of 120 gives 135, and an empty list gives 75.
int32_t TAutoCloseListBox::LargeurNecessaire() {
  const int32_t zero = HauteurZero();
  if (GetCount() == 0) return 5 * zero;
  TCanvas* canevas = GetCanvas();
  int32_t largeur = 0;
  for (int32_t i = 0; i < GetCount(); ++i)
    largeur = std::max(largeur, canevas->TextWidth(TexteElement(i)));
  if (GetCount() > DropDownCount)
    largeur += GetSystemMetricsForDpi(SM_CXVSCROLL, PPIControle(this));
  return largeur + zero;
}

void TAutoCloseListBox::DropDown(TPoint APos, TStrings* AItems, int32_t ARefWidth,
                                 int32_t ARefHeight, int32_t AItemIndex) {
  TWinControl* proprietaire = ControleProprietaire();
  const int32_t marge =
      ValeurSelonDPI(kMargeItems, PPIControle(proprietaire ? proprietaire : this));
  const int32_t hauteurItem = HauteurZero() + marge;
  SetItems(*AItems);
  const TPoint origine = proprietaire ? proprietaire->GetClientOrigin() : TPoint{};
  const int32_t gauche = APos.X + origine.X;
  const int32_t haut = APos.Y + origine.Y;
  const int32_t largeur = std::max(LargeurNecessaire(), ARefWidth);
  // With a margin of 4 and items 20 high, 12 items and a DropDownCount of 8 give 4 + 8 * 20 = 164.
  int32_t hauteur = marge + hauteurItem * std::min(GetCount(), DropDownCount);
  int32_t y = haut + ARefHeight + 1;
  if (TMonitor* moniteur =
          proprietaire ? Screen()->MonitorFromWindow(proprietaire->GetHandle(), mdNull) : nullptr) {
    const TRect zone = moniteur->WorkareaRect();
    if (y + hauteur > zone.Bottom) {
      // The height is first cut to the larger of the two gaps, then the side is chosen. In a work
      // area from 0 to 1000, a reference at 800 that is 20 high gives y = 821; a list of 300 does
      // not fit in the 179 below, so it goes to 800 - 300 = 500.
      hauteur = std::min(hauteur, std::max(y - zone.Top, zone.Bottom - y));
      if (y - zone.Top > zone.Bottom - y) y = haut - hauteur;
    }
  }
  FBoundsRect = {gauche, y, gauche + largeur, y + hauteur};
  ++FOuverture;
  // With lbOwnerDrawFixed one height holds for the whole list, and the item index passed must be
  // 0.
  SendMessage(GetHandle(), LB_SETITEMHEIGHT, 0, hauteurItem);
  SetVisible(true);
  SetWindowPos(GetHandle(), HWND_TOPMOST, FBoundsRect.Left, FBoundsRect.Top, FBoundsRect.Width(),
               FBoundsRect.Height(), SWP_SHOWWINDOW);
  SetItemIndex(AItemIndex);
  Focaliser();
}

void TAutoCloseListBox::Hide() {
  // Emptied before the focus moves, so that PerteFocus cannot find the cursor inside it and treat
  // the closing as a click on the opening control. It has to be set again for the next opening.
  FComboRect = {};
  if (GetVisible()) {
    if (TWinControl* proprietaire = ControleProprietaire()) FocaliserControle(proprietaire);
    SetVisible(false);
  }
  if (OnHide) OnHide(this);
}

// Hide leaves the item index alone, so the handler can still read the choice. It runs after the
// list is hidden and OnHide has fired.
void TAutoCloseListBox::CloseAccept() {
  Hide();
  if (OnCloseAccept) OnCloseAccept(this);
}

void TAutoCloseListBox::DeplacerSelection(bool ASuivant) {
  SetItemIndex(GetItemIndex() + (ASuivant ? 1 : -1));
}

void TAutoCloseListBox::DrawItem(int32_t AIndex, TRect ARect, TOwnerDrawState AState) {
  if (OnDrawItem) return OnDrawItem(this, AIndex, ARect, AState);
  TKzListBox::DrawItem(AIndex, ARect, AState);
}

void TAutoCloseListBox::PerteFocus() {
  if (Focused()) return;
  TWinControl* proprietaire = ControleProprietaire();
  TPoint curseur;
  GetCursorPos(&curseur);
  if (proprietaire && PtInRect(FComboRect, proprietaire->ScreenToClient(curseur))) {
    FocaliserControle(proprietaire);
    return;
  }
  // Closed once the focus has settled where it goes, unless the list was opened again meanwhile
  // (its own Hide gives the focus back while it shows).
  PostMessage(GetHandle(), WM_FERMER_LISTE_AUTO, FOuverture, 0);
}

void TAutoCloseListBox::EncadrerSurvol(TPoint APoint) {
  TCanvas* canevas = GetCanvas();
  canevas->Lock();
  canevas->GetBrush()->SetStyle(bsSolid);
  canevas->GetBrush()->SetColor(GetCouleurFondSaisie(false));
  // Every visible frame is repainted in the background colour, which wipes the previous hover
  // frame without having to remember where it was.
  for (int32_t i = FPremierVisible; i < GetCount(); ++i) {
    const TRect rectangle = ItemRect(i);
    if (rectangle.Top >= GetHeight()) break;
    canevas->FrameRect(rectangle);
  }
  if (const int32_t index = ItemAtPos(APoint, true); index >= 0) {
    canevas->GetBrush()->SetColor(kCouleurSurvol);
    canevas->FrameRect(ItemRect(index));
  }
  canevas->Unlock();
}

void TAutoCloseListBox::WndProc(TMessage& AMessage) {
  // The base class goes first, so the cases below see the new selection and the new top index.
  TKzListBox::WndProc(AMessage);
  if (!GetVisible()) return;
  switch (AMessage.Msg) {
    case WM_KILLFOCUS:
      PerteFocus();
      break;
    case WM_ACTIVATEAPP:
      Hide();
      break;
    case WM_FERMER_LISTE_AUTO:
      // If opening 3 posts its closing and the list is reopened as 4 before the message arrives, 3
      // differs from 4 and the list stays open.
      if (AMessage.WParam == FOuverture) Hide();
      break;
    case WM_NCLBUTTONDOWN:
      // A press on the scroll bar is a non-client click; the flag keeps the release that follows
      // from counting as a choice.
      FClicNonClient = true;
      break;
    case WM_LBUTTONDOWN:
      FClicNonClient = false;
      break;
    case WM_LBUTTONUP:
      if (FClicNonClient) break;
      // OnHide is told twice, as the combo boxes expect.
      CloseAccept();
      Hide();
      break;
    case WM_KEYUP:
      if (AMessage.WParam == VK_RETURN) {
        CloseAccept();
        AMessage.WParam = 0;
      } else if (AMessage.WParam == VK_ESCAPE) {
        Hide();
        AMessage.WParam = 0;
      }
      break;
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case CM_VISIBLECHANGED:
      FPremierVisible = GetTopIndex();
      break;
    case WM_MOUSEMOVE:
      EncadrerSurvol({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)});
      break;
    default:
      break;
  }
}

TAutoCloseListBoxAbstractLinker::TAutoCloseListBoxAbstractLinker(TWinControl* AOwner)
    : FListBox(CreerComposant<TAutoCloseListBox>(AOwner)) {}

TAutoCloseListBoxAbstractLinker::~TAutoCloseListBoxAbstractLinker() { Detruire(FListBox); }

TAutoCloseListBoxAbstractLinker* TAutoCloseListBoxAbstractLinker::CreateControl(
    TWinControl* AOwner) {
  return new TAutoCloseListBoxAbstractLinker(AOwner);
}

void EnregistrerCrochetsBoiteListe() {
  TStyleManager::Engine()->RegisterStyleHook(TKzListBox::Classe(), TListBoxStyleHook::Classe());
}

// Must name the same pair of classes as the registration.
void RetirerCrochetsBoiteListe() {
  TStyleManager::Engine()->UnRegisterStyleHook(TKzListBox::Classe(), TListBoxStyleHook::Classe());
}
