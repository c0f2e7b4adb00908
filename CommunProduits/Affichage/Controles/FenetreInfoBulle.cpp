/*
 * Measures a message, picks a place for it near a given point and paints it as a plain tip.
 * DisplayHint does the measuring and placing before activating the window, and Paint draws the
 * caption inside the margin.
 */
#include "CommunProduits/Affichage/Controles/FenetreInfoBulle.h"

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"

namespace {

constexpr int32_t kLargeurMaximale = 250;
// The hint window's margin around its text.
constexpr int32_t kMargeTexte = 2;

}  // namespace

// FControl is null when the owner is not a control.
TInfoTipWindow::TInfoTipWindow(TCleComposant ACle, TComponent* AOwner)
    : THintWindow(ACle, AOwner), FControl(dynamic_cast<TControl*>(AOwner)) {
  SetColor(clWhite);
}

void TInfoTipWindow::DisplayHint(StringView AHint, const TRect& ABounds, TPoint APos) {
  const TRect taille = CalcHintRect(ValeurSelonDPICourant(kLargeurMaximale), AHint, nullptr);
  const int32_t w = taille.Width();
  const int32_t h = taille.Height();
  // Only an overflow on the right moves the tip, and it moves vertically; X stays as given.
  if (APos.X + w > ABounds.Right) {
    if (APos.Y - h > ABounds.Top)
      APos.Y -= h;
    else
      APos.Y += GetHeight();
  }
  ActivateHint(TRect{APos.X, APos.Y, APos.X + w, APos.Y + h}, AHint);
  HandleNeeded();
}

void TInfoTipWindow::Paint() {
  TCanvas& canevas = *GetCanvas();
  canevas.GetBrush()->SetStyle(bsSolid);
  canevas.GetBrush()->SetColor(GetColor());
  canevas.FillRect(GetClientRect());
  canevas.SetFont(*GetFont());
  // Set after SetFont, which would otherwise bring back the font's own colour.
  canevas.GetFont()->SetColor(clBlack);
  canevas.GetBrush()->SetStyle(bsClear);
  const TRect client = GetClientRect();
  TRect texte{client.Left + kMargeTexte, client.Top + kMargeTexte, client.Right - kMargeTexte,
              client.Bottom - kMargeTexte};
  // DT_NOPREFIX shows an '&' in the message as it is instead of underlining the next letter.
  DrawTextW(&canevas, GetCaption(), texte, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  canevas.GetBrush()->SetStyle(bsSolid);
}
