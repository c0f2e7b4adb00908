/*
 * Lets a scroll event see and change the position in a scroll message, and shows or hides a
 * container's bars by comparing its size with their ranges.
 */
#include "CommunProduits/Affichage/Controles/EvenementDefilement.h"

void AppelerEvenementDefilement(TObject* ASender, TMessage& AMessage,
                                const TScrollEvent& AHorizontal, const TScrollEvent& AVertical) {
  const TScrollEvent& evenement = AMessage.Msg == WM_HSCROLL ? AHorizontal : AVertical;
  if (!evenement) return;
  // The high word is read as signed 16 bits. For 0x00640005 the event gets code 5 and position
  // 100; if it sets 40, the message becomes 0x00280005.
  int32_t position = static_cast<int16_t>(AMessage.WParam >> 16);
  evenement(ASender, static_cast<TScrollCode>(AMessage.WParam & 0xFFFF), position);
  AMessage.WParam = (AMessage.WParam & 0xFFFF) | (static_cast<WPARAM>(position & 0xFFFF) << 16);
}

void AjusterAscenseursSelonTaille(TScrollingWinControl& AControle) {
  if (AControle.GetComponentState() & csDesigning) return;
  TControlScrollBar& horizontale = *AControle.GetHorzScrollBar();
  TControlScrollBar& verticale = *AControle.GetVertScrollBar();
  horizontale.SetVisible(AControle.GetWidth() < horizontale.GetRange());
  verticale.SetVisible(AControle.GetHeight() < verticale.GetRange());
}
