#pragma once

#include "CommunProduits/Base/Geometrie.h"

// Where a cell's layout put its text and its element (picture, glyph or shape).
struct TypeRectsCellule {
  TRect RectTexte;
  TRect RectElement;
  // A title's text had to wrap.
  bool TexteSurPlusieursLignes = false;
  // The cell was narrower than its text and its element.
  bool TropEtroit = false;
};
