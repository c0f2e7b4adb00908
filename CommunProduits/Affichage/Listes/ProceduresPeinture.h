#pragma once

#include <array>
#include <cstdint>

#include "CommunProduits/Affichage/Listes/InfosCellule.h"
#include "CommunProduits/Affichage/Listes/InfosCumul.h"
#include "CommunProduits/Affichage/Listes/TypesListe.h"

class TCanvas;
class TVeskListe;

// The background of each draw state, light or dark: not editable alternate 1, alternate 2,
// fixed, normal; editable the same; deactivated.
const std::array<TColor, 9>& CouleursEtatsListe(bool ASombre);

// Receives, for each paint procedure a cell runs, its name, the cell and the rectangle it
// returned. A journal, not a canvas: a canvas without a device would put the grid in capture mode.
class TTracePeinture {
 public:
  virtual ~TTracePeinture() = default;
  virtual void Procedure(StringView ANom, TListCoord ACellule, const TRect& ARect) = 0;
};

// The paint procedures the grid draws its cells and frame with, on its drawing canvas (a capture
// during an export: texts then go to the capture, nothing else is drawn). Each reports its name to
// the grid's trace and returns the rectangle it drew. These are the least ones: backgrounds, plain
// texts and numbers, check boxes, glyphs and HTML through the document; pictures draw nothing.
// The skinned host panel gives its own. Main thread.
class TProceduresPeinture {
 public:
  virtual ~TProceduresPeinture() = default;

  // The background of a draw state.
  virtual TRect FillStdCell(TVeskListe& AGrille, const TRect& ARect, TListQovDrawState AState);
  // ATexte in the record's alignment and font style, one cell margin from the sides, centred
  // vertically.
  virtual TRect DrawStdCell(TVeskListe& AGrille, const TRect& ARect, const TypeInfosCell& AInfo,
                            StringView ATexte);
  virtual TRect DrawStdCoche(TVeskListe& AGrille, const TRect& ARect, TypeCocheSelec ACoche,
                             bool AFille);
  // The record's document, else one made from the record's HTML text for this drawing.
  virtual TRect DrawStdHTML(TVeskListe& AGrille, const TRect& ARect, const TypeInfosCell& AInfo);
  virtual TRect DrawPlimFontCell(TVeskListe& AGrille, const TRect& ARect,
                                 const TypeInfoChar& AGlyphe, TAlignment AAlignement);
  virtual TRect DrawPicCell(TVeskListe& AGrille, const TRect& ARect, const TypeInfosCell& AInfo);
  // A title-like shaded cell with a text.
  virtual TRect DrawShadeCell(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                              TListQovDrawState AState);
  // A cumul line's text on the level background.
  virtual TRect DrawStdCumul(TVeskListe& AGrille, const TRect& ARect, const TypeInfoCumul& ACumul,
                             TListQovDrawState AState);
  virtual TRect DrawDeactivatedCell(TVeskListe& AGrille, const TRect& ARect);
  // The line under the titles, from AX1 to AX2 at AY.
  virtual TRect DessinerLigneTitre(TVeskListe& AGrille, int32_t AX1, int32_t AY, int32_t AX2);
  // ADirection 1 ascending, -1 descending.
  virtual TRect DessinerMarqueTri(TVeskListe& AGrille, const TRect& ARect, int32_t ADirection);
  // A 2-pixel frame in the frame's selection colour around ARect.
  virtual TRect DessinerContourSelection(TVeskListe& AGrille, const TRect& ARect);
};
