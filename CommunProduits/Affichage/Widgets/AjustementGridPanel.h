#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/PanneauxSkinnes.h"

// A grid panel's rows and columns made absolute and just large enough for the controls they hold,
// spans included, and the panel sized to them. Main thread.

// A span of rows or columns and the size it must reach: the rows (columns) but the last keep
// their sizes as far as they go, the last takes what is missing.
struct TypeSpanAjust {
  int32_t FIndexSpanDebut = 0;
  int32_t FIndexSpanFin = 0;
  int32_t FDimSpan = 0;

  static TypeSpanAjust Create(int32_t AIndexSpanDebut, int32_t AIndexSpanFin, int32_t ADimSpan) {
    return {AIndexSpanDebut, AIndexSpanFin, ADimSpan};
  }
  void AjusterSur(TKzGridPanel& AGridPanel, bool ASurColonnes) const;
};

// Nothing for a null or hidden panel. Aligned at the top, the bottom or over the client, the
// panel's width is its parent's: its last column then fills what is left and keeps its size.
void AjusterGridPanel(TKzGridPanel* APanel);
