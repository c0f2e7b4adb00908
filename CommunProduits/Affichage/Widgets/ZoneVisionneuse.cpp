/*
 * Bridges a drawing zone and the HTML viewer it holds by reference: painting, clicks and mouse
 * messages reach the inherited class and are also passed to the viewer, which therefore has to
 * outlive the zone's use.
 */
#include "CommunProduits/Affichage/Widgets/ZoneVisionneuse.h"

#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Widgets/EtatSouris.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"

TZoneVisionneuse::TZoneVisionneuse(TCleComposant ACle, TComponent* AOwner,
                                   TKzCustomHTMLViewer& AVisionneuse)
    : TKzDrawingZone(ACle, AOwner), FVisionneuse(AVisionneuse) {}

void TZoneVisionneuse::Click() {
  TKzDrawingZone::Click();
  // The sender is the viewer, not this zone, so a handler sees the control it was attached to.
  if (FVisionneuse.OnClick) FVisionneuse.OnClick(&FVisionneuse);
}

void TZoneVisionneuse::Paint() {
  TKzDrawingZone::Paint();
  FVisionneuse.DessinerSurcouches();
}

void TZoneVisionneuse::WndProc(TMessage& AMessage) {
  // The macros sign-extend each 16-bit half, so a drag past the top edge stays negative:
  // 0xFFFB000A gives x = 10, y = -5.
  const int32_t x = GET_X_LPARAM(AMessage.LParam);
  const int32_t y = GET_Y_LPARAM(AMessage.LParam);
  const TShiftState etat = EtatDepuisMK(AMessage.WParam);
  switch (AMessage.Msg) {
    case WM_LBUTTONDOWN:
      FVisionneuse.SourisEnfoncee(mbLeft, etat, x, y);
      break;
    case WM_RBUTTONDOWN:
      FVisionneuse.SourisEnfoncee(mbRight, etat, x, y);
      break;
    case WM_MBUTTONDOWN:
      FVisionneuse.SourisEnfoncee(mbMiddle, etat, x, y);
      break;
    case WM_MOUSEMOVE:
      FVisionneuse.SourisDeplacee(etat, x, y);
      break;
    case WM_LBUTTONUP:
      FVisionneuse.SourisRelachee(mbLeft, etat, x, y);
      break;
    case WM_RBUTTONUP:
      FVisionneuse.SourisRelachee(mbRight, etat, x, y);
      break;
    case WM_MBUTTONUP:
      FVisionneuse.SourisRelachee(mbMiddle, etat, x, y);
      break;
    default:
      break;
  }
  // The inherited handler gets each message too, after the viewer has acted on the mouse ones.
  TKzDrawingZone::WndProc(AMessage);
}
