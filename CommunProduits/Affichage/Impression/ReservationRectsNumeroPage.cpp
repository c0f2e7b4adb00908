/*
 * Looks up and corrects reserved rectangles in order of reservation; with no matching page, or no
 * reservation at all, the getters return the default rectangle.
 */
#include "CommunProduits/Affichage/Impression/ReservationRectsNumeroPage.h"

TRect TReservationRectsNumeroPage::GetRectPageNumero(int32_t ANumeroPage) const {
  for (const TCoupleNumeroPageRect& couple : FCouples)
    if (couple.NumeroPage == ANumeroPage) return couple.Rect;
  return RectParDefaut();
}

TRect TReservationRectsNumeroPage::GetDernierRect() const {
  return FCouples.empty() ? RectParDefaut() : FCouples.back().Rect;
}

void TReservationRectsNumeroPage::SetDernierRect(const TRect& ARect) {
  if (!FCouples.empty()) FCouples.back().Rect = ARect;
}
