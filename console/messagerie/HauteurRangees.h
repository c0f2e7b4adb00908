#pragma once

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// The height that the visible controls of APanneau take, margins included: rows stacked from the
// top, a hidden row taking no room.
int32_t HauteurRangeesVisibles(const TWinControl& APanneau);
// APanneau as high as its visible rows.
inline void AjusterHauteurRangees(TWinControl& APanneau) {
  APanneau.SetHeight(HauteurRangeesVisibles(APanneau));
}
