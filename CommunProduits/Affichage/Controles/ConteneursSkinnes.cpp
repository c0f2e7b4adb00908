/*
 * Adapts three platform containers to the console's look: a page control with a set tab height, a
 * scroll box and a tool bar with flat buttons. The scroll box does most of the work: it intercepts
 * wheel, scroll, timer and visibility messages before or after its base, and refits its bars after
 * each layout or scaling. Its size, window creation and visibility changes are all passed to
 * FPostResize, which ends in DoPostResize and the host's OnPostResize. The tool bar picks its
 * colours button by button from JeuCouleurs. The style hooks are registered and removed by two
 * functions that must stay in step.
 */
#include "CommunProduits/Affichage/Controles/ConteneursSkinnes.h"

#include "CommunProduits/Affichage/Controles/DonneesSkin.h"
#include "CommunProduits/Affichage/Controles/EvenementDefilement.h"
#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Affichage/Dessin/StyleControles.h"
#include "CommunProduits/Affichage/Plateforme/CrochetsStyle.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"

namespace {

constexpr int32_t kHauteurOnglets = 20;
// Pixels for one wheel message, whatever the size of its delta.
constexpr int32_t kPasMolette = 120;

}  // namespace

TKzPageControl::TKzPageControl(TCleComposant ACle, TComponent* AOwner)
    : TPageControl(ACle, AOwner) {
  // Scaled with the control by the layer's ChangeScale.
  TabHeight = kHauteurOnglets;
}

// --- Scroll box

TKzScrollBox::TKzScrollBox(TCleComposant ACle, TComponent* AOwner) : TScrollBox(ACle, AOwner) {
  InitialiserStyleControle(this, seClient | seBorder);
  InitialiserPoliceDefaut(PoliceA96(*this));
  // Detached from the parent's font, and from its colour below, so that a later change in the
  // parent does not replace the values chosen here.
  SetParentFont(false);
  SetAutoScroll(true);
  SetBorderStyle(bsNone);
  SetParentColor(false);
  SetColor(GetCouleurFond());
  UseWheelForScrolling = true;
  GetHorzScrollBar()->Margin = 0;
  GetVertScrollBar()->Margin = 0;
}

void TKzScrollBox::AvantDestruction() {
  // Stopped before the base is torn down, since the callback runs DoPostResize on this object.
  FPostResize.Arreter();
  TScrollBox::AvantDestruction();
}

void TKzScrollBox::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // Taken before the base applies the new bounds; afterwards the old size would be lost and no
  // change could be seen.
  const TSize avant{GetWidth(), GetHeight()};
  TScrollBox::SetBounds(ALeft, ATop, AWidth, AHeight);
  FPostResize.ApresRedimensionnement(avant);
}

void TKzScrollBox::CreateWnd() {
  TScrollBox::CreateWnd();
  // Comes after the base call, once the window exists.
  FPostResize.ApresCreationFenetre();
}

void TKzScrollBox::DoPostResize() {
  if (OnPostResize) OnPostResize(this);
}

void TKzScrollBox::AlignControls(TControl* AControl, TRect& ARect) {
  // The children are laid out first, as the bars are then adjusted to the result.
  TScrollBox::AlignControls(AControl, ARect);
  AjusterAscenseursSelonTaille(*this);
}

void TKzScrollBox::ChangeScale(int32_t AM, int32_t AD) {
  TScrollBox::ChangeScale(AM, AD);
  AjusterAscenseursSelonTaille(*this);
}

void TKzScrollBox::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_MOUSEWHEEL:
      // Only the sign of the delta counts: from position 300, a notch towards the user gives 420
      // and one away from the user 180. The message stops here, otherwise the base would handle
      // the same notch too. With the option off or the bar hidden, it goes on to the base.
      if (MoletteVerticale && GetVertScrollBar()->IsScrollBarVisible()) {
        TControlScrollBar& barre = *GetVertScrollBar();
        barre.SetPosition(barre.GetPosition() +
                          (GET_WHEEL_DELTA_WPARAM(AMessage.WParam) < 0 ? kPasMolette : -kPasMolette));
        AMessage.Result = 1;
        return;
      }
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The host's event runs before the base handles the message, which is what lets it act on
      // the position first.
      AppelerEvenementDefilement(this, AMessage, OnHScroll, OnVScroll);
      break;
    case WM_TIMER:
      // A timer message that FPostResize does not claim continues to the base.
      if (FPostResize.TraiterTimer(AMessage)) return;
      break;
    case CM_VISIBLECHANGED:
      // The base goes first, so that FPostResize sees the new visibility already applied.
      TScrollBox::WndProc(AMessage);
      FPostResize.ApresVisibilite(AMessage);
      return;
    default:
      break;
  }
  TScrollBox::WndProc(AMessage);
}

// --- Tool bar

TKzToolBar::TKzToolBar(TCleComposant ACle, TComponent* AOwner)
    : TToolBar(ACle, AOwner), JeuCouleurs(JeuCouleursNeutre()), CouleurFond(GetCouleurFond()) {
  InitialiserStyleControle(this, seClient | seBorder);
  SetParentFont(false);
  // The menu font's points, read at 96 dpi as the controls are written.
  SetFont(*Screen()->GetMenuFont());
  PoliceA96(*this)->SetSize(Screen()->GetMenuFont()->GetSize());
}

// True for each target and stage, so that the buttons reach CustomDrawButton; CustomDraw itself
// paints nothing.
bool TKzToolBar::IsCustomDrawn(TCustomDrawTarget, TCustomDrawStage) { return true; }

bool TKzToolBar::CustomDraw(const TRect&, TCustomDrawStage) { return true; }

bool TKzToolBar::CustomDrawButton(TToolButton* AButton, TCustomDrawState AState,
                                  TCustomDrawStage, TTBCustomDrawFlags& AFlags) {
  AFlags = tbNoOffset;
  TCanvas& canevas = *AButton->GetCanvas();
  // The button's rectangle, where the layer's own drawing writes the caption again.
  TRect rect = AButton->GetClientRect();
  const bool chaud = (AState & cdsHot) != 0;
  const bool choisi = (AState & cdsSelected) != 0;
  TColor texte = CouleurTexte;
  TColor fond = CouleurFond;
  // The order sets the priority: down wins over hot, and hot over disabled. An enabled button at
  // rest keeps CouleurTexte on CouleurFond.
  if (choisi) {
    texte = JeuCouleurs.CouleurClaire;
    fond = JeuCouleurs.CouleurFoncee;
  } else if (chaud) {
    fond = JeuCouleurs.CouleurFoncee;
  } else if (!AButton->GetEnabled()) {
    texte = JeuCouleurs.CouleurMoyen;
  }
  canevas.GetBrush()->SetStyle(bsSolid);
  canevas.GetBrush()->SetColor(fond);
  canevas.FillRect(rect);
  canevas.GetFont()->SetColor(texte);
  // A clear brush lets the caption be written over the fill without a background box of its own.
  canevas.GetBrush()->SetStyle(bsClear);
  DrawTextW(canevas.GetHandle(), AButton->GetCaption(), rect,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  return true;
}

void EnregistrerCrochetsConteneurs() {
  TStyleEngine& moteur = *TStyleManager::Engine();
  moteur.RegisterStyleHook(TKzPageControl::Classe(), TTabControlStyleHook::Classe());
  moteur.RegisterStyleHook(TKzScrollBox::Classe(), TScrollBoxStyleHook::Classe());
  moteur.RegisterStyleHook(TKzToolBar::Classe(), TToolBarStyleHook::Classe());
}

// Takes back exactly the pairs registered above; a class added to one function must be added to
// the other.
void RetirerCrochetsConteneurs() {
  TStyleEngine& moteur = *TStyleManager::Engine();
  moteur.UnRegisterStyleHook(TKzPageControl::Classe(), TTabControlStyleHook::Classe());
  moteur.UnRegisterStyleHook(TKzScrollBox::Classe(), TScrollBoxStyleHook::Classe());
  moteur.UnRegisterStyleHook(TKzToolBar::Classe(), TToolBarStyleHook::Classe());
}
