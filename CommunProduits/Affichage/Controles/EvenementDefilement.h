#pragma once

#include "CommunProduits/Affichage/Plateforme/BarresDefilement.h"

// What the console's scrolling containers share.

// WM_HSCROLL or WM_VSCROLL told to the window's own scroll event before its handling: the event
// may change the position the message carries.
void AppelerEvenementDefilement(TObject* ASender, TMessage& AMessage,
                                const TScrollEvent& AHorizontal, const TScrollEvent& AVertical);

// Each bar visible exactly when the control's outer size is below its range (not in design).
void AjusterAscenseursSelonTaille(TScrollingWinControl& AControle);
