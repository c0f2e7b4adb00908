/*
 * Answers capability queries by taking one snapshot from the canvas's virtual
 * CapacitesPeripherique and picking the field for the index, so an override for a page changes the
 * answers without touching the switch.
 */
#include "CommunProduits/Affichage/Plateforme/CapacitesPeripherique.h"

#include "CommunProduits/Affichage/Plateforme/Moniteurs.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"

TCanvas::TCapacites TCanvas::CapacitesPeripherique() const {
  const int32_t resolution = TMonitor(0).PixelsPerInch();
  // A canvas without a surface gets a null QRect, whose width and height are 0.
  const QRect rect = Surface() ? Surface()->Rect() : QRect();
  return {
      {resolution, resolution}, {rect.width(), rect.height()}, {0, 0, rect.width(), rect.height()}};
}

int GetDeviceCaps(HDC ADc, int AIndex) {
  if (!ADc) return 0;
  const TCanvas::TCapacites capacites = ADc->CapacitesPeripherique();
  switch (AIndex) {
    case LOGPIXELSX:
      return capacites.Resolution.cx;
    case LOGPIXELSY:
      return capacites.Resolution.cy;
    case HORZRES:
      // A width, not an edge: a printable area from 100 to 900 gives 800.
      return capacites.Imprimable.Right - capacites.Imprimable.Left;
    case VERTRES:
      return capacites.Imprimable.Bottom - capacites.Imprimable.Top;
    case PHYSICALWIDTH:
      return capacites.Papier.cx;
    case PHYSICALHEIGHT:
      return capacites.Papier.cy;
    case PHYSICALOFFSETX:
      return capacites.Imprimable.Left;
    case PHYSICALOFFSETY:
      return capacites.Imprimable.Top;
    default:
      return 0;
  }
}
