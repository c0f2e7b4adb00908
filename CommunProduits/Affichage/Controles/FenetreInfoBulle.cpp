#include "CommunProduits/Affichage/Controles/FenetreInfoBulle.h"

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"

namespace {

constexpr int32_t kLargeurMaximale = 250;

}  // namespace

TInfoTipWindow::TInfoTipWindow(TCleComposant ACle, TComponent* AOwner)
    : THintWindow(ACle, AOwner), FControl(dynamic_cast<TControl*>(AOwner)) {
  SetColor(clWhite);
}

void TInfoTipWindow::DisplayHint(StringView AHint, const TRect& ABounds, TPoint APos) {
  const TRect taille = CalcHintRect(ValeurSelonDPICourant(kLargeurMaximale), AHint, nullptr);
  const int32_t w = taille.Width();
  const int32_t h = taille.Height();
  if (APos.X + w > ABounds.Right) {
    if (APos.Y - h > ABounds.Top)
      APos.Y -= h;
    else
      APos.Y += GetHeight();
  }
  ActivateHint(TRect{APos.X, APos.Y, APos.X + w, APos.Y + h}, AHint);
  HandleNeeded();
}
