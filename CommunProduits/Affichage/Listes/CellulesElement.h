#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Dessin/TypesDessin.h"
#include "CommunProduits/Base/Geometrie.h"

class TCanvas;
class TVeskListe;

// Where a cell's layout put its text and its element (picture, glyph or shape).
struct TypeRectsCellule {
  TRect RectTexte;
  TRect RectElement;
  // A title's text had to wrap.
  bool TexteSurPlusieursLignes = false;
  // The cell was narrower than its text and its element.
  bool TropEtroit = false;
};

// Empty at ARect's top-left corner: where a procedure that drew nothing points.
inline TRect RectVide(const TRect& ARect) { return {ARect.Left, ARect.Top, ARect.Left, ARect.Top}; }
// The row height of the list's size setting, scaled.
int32_t HauteurLigneStandard(const TVeskListe& AGrille);
// The height of a shape element: the standard row less a scaled pixel above and below.
int32_t HauteurFormeCellule(const TVeskListe& AGrille);
// The width the shape takes at AHauteur; only rectangles may be wider than high.
int32_t LargeurForme(TCanvas& ACanvas, const TShapeInfos& AForme, int32_t AHauteur);
// The shape of ALargeur x AHauteur, both within ABoite, aligned there; where it went.
TRect DessinerForme(TCanvas& ACanvas, const TShapeInfos& AForme, const TRect& ABoite,
                    int32_t ALargeur, int32_t AHauteur, TAlignment AAlignement,
                    TVerticalAlignment AVertical);
