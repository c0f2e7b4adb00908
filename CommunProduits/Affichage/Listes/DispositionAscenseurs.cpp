/*
 * Computes where the parts of two scroll panels go, from sizes alone. The horizontal layout
 * carries one x cursor rightwards through counters, buttons, zoom buttons and bar, so the order of
 * the steps fixes every position. The vertical one stacks squares downwards.
 */
#include "CommunProduits/Affichage/Listes/DispositionAscenseurs.h"

#include <algorithm>

TypeDispositionAscenseurH DisposerAscenseurH(const TypeEntreesAscenseurH& AEntrees) {
  const TypeEntreesAscenseurH& E = AEntrees;
  TypeDispositionAscenseurH D;
  const int32_t h = E.Hauteur - 2;
  int32_t x = 1;
  for (int32_t largeur : E.Compteurs) {
    D.Compteurs.push_back(Bounds(x, 1, largeur, h));
    x += largeur;
  }
  int32_t reserve = 0;
  for (int32_t largeur : E.Boutons) reserve += largeur + 1;
  if (E.Barre) reserve += E.HauteurBarre * (E.BarreActive ? 4 : 3);
  // With Largeur 300, x at 200 and reserve 120, x drops back to 180, so the first button covers
  // the counters' last 20 pixels.
  if (E.Largeur - x < reserve) x = E.Largeur - reserve;
  for (int32_t largeur : E.Boutons) {
    D.Boutons.push_back(Bounds(x, 1, largeur, h));
    x += largeur + 1;
  }
  int32_t largeur = E.Largeur - x;
  if (E.Barre) {
    x = std::max(E.LargeurPartieFixe, x);
    largeur = E.Largeur - x - (E.Compact ? 1 : 0);
  }
  D.Zoom = E.ZoomAutorise && E.LargeurZoomMoins + E.LargeurZoomPlus < largeur - reserve;
  if (D.Zoom) {
    const int32_t avant = x;
    D.ZoomMoins = Bounds(x + 1, 1, E.LargeurZoomMoins, h);
    x += E.LargeurZoomMoins + 2;
    D.ZoomPlus = Bounds(x, 1, E.LargeurZoomPlus, h);
    x += E.LargeurZoomPlus + 1;
    // The bar gives up all the room the buttons and their gaps take, so it stays in the panel.
    largeur -= x - avant;
  }
  if (E.Barre) D.Barre = Bounds(x, 1, largeur, h);
  return D;
}

std::vector<TRect> DisposerAscenseurV(int32_t ALargeur, int32_t AHauteur, int32_t ANombre,
                                      bool ABarre) {
  const int32_t cote = ALargeur - 2;
  std::vector<TRect> rects;
  int32_t haut = 1;
  for (int32_t i = 0; i < ANombre; ++i) {
    rects.push_back(Bounds(1, haut, cote, cote));
    haut += cote + 1;
  }
  // For a width of 17 and two buttons, haut is 33 here, and a height of AHauteur - 34 ends the bar
  // at AHauteur - 1.
  if (ABarre) rects.push_back(Bounds(1, haut, cote, AHauteur - haut - 1));
  return rects;
}
