#pragma once

#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"

// The modifiers and the left button a mouse message's MK_ flags carry.
inline TShiftState EtatDepuisMK(WPARAM AWParam) {
  TShiftState etat = 0;
  if (AWParam & MK_SHIFT) etat |= ssShift;
  if (AWParam & MK_CONTROL) etat |= ssCtrl;
  if (AWParam & MK_LBUTTON) etat |= ssLeft;
  return etat;
}
