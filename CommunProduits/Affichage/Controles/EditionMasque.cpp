/*
 * Places the information tip of a masked edit, and ends the tip and press phases once the base
 * class has handled the exit.
 */
#include "CommunProduits/Affichage/Controles/EditionMasque.h"

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"

namespace {

constexpr int32_t kEcartInfo = 20;

}  // namespace

TPoint TKzCustomMaskEdit::PositionInfo() {
  const TPoint origine = GetClientOrigin();
  int32_t x = origine.X + GetWidth() + kEcartInfo;
  // Without a single border the tip follows the text, not the edit's width; the 1x1 bitmap only
  // supplies a canvas for measuring.
  if (GetBorderStyle() != bsSingle) {
    TBitmap mesure;
    mesure.SetSize(1, 1);
    mesure.GetCanvas()->SetFont(*GetFont());
    x = origine.X + mesure.GetCanvas()->TextWidth(GetText()) + 2;
  }
  return {x, origine.Y - Bord()};
}

void TKzCustomMaskEdit::WndProc(TMessage& AMessage) {
  TKzEditionZone::WndProc(AMessage);
  if (AMessage.Msg == CM_EXIT) {
    TerminerPhase(kPhaseInfo);
    TerminerPhase(kPhaseAppui);
  }
}
