#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Base/Geometrie.h"

// What the horizontal panel places, from the left: the shown counters (each its caption's width
// plus 10), the application's buttons, the zoom buttons and the bar.
struct TypeEntreesAscenseurH {
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
  std::vector<int32_t> Compteurs;
  std::vector<int32_t> Boutons;
  bool Barre = true;
  bool BarreActive = true;
  int32_t HauteurBarre = 0;
  // Written by the host's layout.
  int32_t LargeurPartieFixe = 0;
  bool Compact = false;
  bool ZoomAutorise = false;
  int32_t LargeurZoomMoins = 0;
  int32_t LargeurZoomPlus = 0;
};

struct TypeDispositionAscenseurH {
  std::vector<TRect> Compteurs;
  std::vector<TRect> Boutons;
  // Empty when the zoom buttons are hidden.
  bool Zoom = false;
  TRect ZoomMoins;
  TRect ZoomPlus;
  TRect Barre;
};

// The counters touch; the buttons keep room for the bar (four bar heights, three when it has
// nothing to scroll) and overlap the counters rather than leave the panel; the bar begins past
// the grid's fixed columns; the zoom buttons show only when they leave the bar its room.
TypeDispositionAscenseurH DisposerAscenseurH(const TypeEntreesAscenseurH& AEntrees);

// The vertical panel: ANombre square buttons of the panel's width less 2, one pixel apart from
// the top, then the bar (when ABarre) down to one pixel above the bottom. The bar is last.
std::vector<TRect> DisposerAscenseurV(int32_t ALargeur, int32_t AHauteur, int32_t ANombre,
                                      bool ABarre);
