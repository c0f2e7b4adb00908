#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"

// Glyph descriptors drawn on any canvas: the main glyph or string fitted into a frame and
// aligned, a superposed glyph or text on its own background, glyphs over the whole frame,
// outlines, a white disc, state colours. Every drawing gives the canvas back as it found it (font
// name, height, style and colour, pen colour, brush colour and style), also when a step raises.
// Main thread.

inline constexpr StringView kPoliceIcones = u"Plim-Font";

// The measured drawing of one run (main glyph, superposition or overlay).
struct TypeDrawInfo {
  TRect ZoneRect;
  // The ink's offset inside the text cell.
  TPoint Origin;
  TSize Size;
  int32_t FontHeight = 0;
  String FontName;
  TFontStyles FontStyles = 0;
  String Texte;
  bool Detoure = false;
  int32_t TexteWidth = 0;
};

// A superposition resolved for drawing.
struct TypeInfoSuperpositionInternalReserved {
  TypeCodeChar SuperposChar = 0;
  TColor SuperposTColor = clNone;
  TypePlimFillMode FillMode = fmDetoure;
  TypeInfoSuperposition Origin;
};

// The colour of a colour kind in the current set; efsDown takes the light variant.
TColor CouleurPlimFont(TypePlimFontColor ACouleur, TypePlimFontState AEtat);
// fcBaseColor takes the canvas font colour (the disabled icon colour when disabled).
TypeInfoSuperpositionInternalReserved ResoudreSuperposition(const TypeInfoSuperposition& AInfo,
                                                            TypePlimFontState AEtat,
                                                            TColor ACouleurPolice);
// Whether the superposition has a background of its own: a colour given or forced, or a lock.
bool SuperpositionAvecFond(const TypeInfoChar& AInfo);

// The canvas font "Plim-Font" (bold for a text) fitted into ATaille, never below a height of 3;
// ATaille gets the text's extent. Name and height come back, the style stays. Whether it fits.
bool AjusterTextePlimFont(TCanvas& ACanvas, TSize& ATaille, StringView ATexte);

// The descriptor aligned in AFrame; the rectangle the drawing covers. ACouleurFondSuperposition
// (clNone: the descriptor's background, else the canvas brush) lies under the superposition.
TRect DessinerPicto(TCanvas& ACanvas, const TRect& AFrame, const TypeInfoChar& AInfo,
                    TAlignment AAlignement, TVerticalAlignment AAlignementVertical,
                    TColor ACouleurFondSuperposition);
// A bare glyph string or text: no superposition, overlay or outline; AFrame filled with
// ARemplissage unless clNone. An empty string draws nothing and gives AFrame.
TRect DessinerTextePicto(TCanvas& ACanvas, const TRect& AFrame, StringView ATexte,
                         TAlignment AAlignement, TVerticalAlignment AAlignementVertical,
                         TColor ACouleurFondSuperposition, TColor ARemplissage);
// Where DessinerPicto would draw at the top left, overlays left out; widened to the
// superposition's right edge when it lies outside the frame. Draws nothing.
TRect MesurerPictoZone(TCanvas& ACanvas, const TRect& AFrame, const TypeInfoChar& AInfo);
// A new bitmap of ATaille in AFond, the descriptor centred over it, AFond transparent.
std::unique_ptr<TBitmap> PictoVersBitmap(const TypeInfoChar& AInfo, TSize ATaille, TColor AFond);
// The descriptor inside a character shape: the shape's text when it has no superposition kind,
// else drawn centred in the shape made square, over the shape's fill.
TypeResultatForme DessinerPictoDansForme(TCanvas& ACanvas, const TRect& AFrame,
                                         const TypeInfoChar& AInfo, TypeCharShape AForme,
                                         const TCtrlColors& ACouleurs, TypePerimetre APerimetre,
                                         bool AMesureSeule, bool AAntiAlias);
