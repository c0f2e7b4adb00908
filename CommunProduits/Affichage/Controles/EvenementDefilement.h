#pragma once

#include "CommunProduits/Affichage/Plateforme/BarresDefilement.h"

// WM_HSCROLL or WM_VSCROLL told to the window's own scroll event before its handling: the event
// may change the position the message carries.
void AppelerEvenementDefilement(TObject* ASender, TMessage& AMessage,
                                const TScrollEvent& AHorizontal, const TScrollEvent& AVertical);
