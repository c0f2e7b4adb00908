/*
 * Sets a window's opacity through its Qt host, dividing by 255 for Qt's 0.0 to 1.0 scale: 51 gives
 * 0.2.
 */
#include "CommunProduits/Affichage/Plateforme/OpaciteFenetre.h"

#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"

bool DefinirOpaciteFenetre(HWND AFenetre, uint8_t AOpacite) {
  THoteFenetre* hote = TrouverHote(AFenetre);
  if (!hote) return false;
  hote->setWindowOpacity(AOpacite / 255.0);
  return true;
}
