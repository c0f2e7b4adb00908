#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/AlignementTexte.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"

// Where the console's controls, lists and charts measure and draw plain text: DrawTextW with the
// program's options, length limits, anchoring at a point, a halo over busy backgrounds, shrinking
// a font to a width, measuring at any dpi and the ink bounds of a text. Main thread.

using TypeDrawTextOptions = uint8_t;
inline constexpr TypeDrawTextOptions dtoSingleLine = 1;
// No ellipsis when the text is cut.
inline constexpr TypeDrawTextOptions dtoNoEllipsis = 2;
// The text over a one-pixel halo of a contrasting colour.
inline constexpr TypeDrawTextOptions dtoHalo = 4;
// "&" underlines the next character; without it "&" is drawn as it is.
inline constexpr TypeDrawTextOptions dtoKeepPrefix = 8;

// txaEndAtX ends the text at the anchor.
enum TypeTextAlign : uint8_t { txaLeft, txaRight, txaCenter, txaEndAtX };
inline TypeTextAlign AlignementTexte(TAlignment AAlignement) {
  return static_cast<TypeTextAlign>(AAlignement);
}

inline constexpr size_t kLongueurMaxTexteUneLigne = 2000;
inline constexpr size_t kLongueurMaxTexte = 43679;

uint32_t FormatDrawText(TypeTextAlign AAlignement, TypeDrawTextOptions AOptions);
// The text's first characters up to its limit.
StringView TronquerTexte(StringView ATexte, TypeDrawTextOptions AOptions);
// The extent of "M", the height of a line.
TSize TailleReferenceM(TCanvas& ACanvas);

// The rectangle the text needs at (X, Y), AStyle set on the canvas font; ALargeur 0 measures the
// natural width (a blank wider in italics).
TRect CalculerRectTexte(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t ALargeur,
                        StringView ATexte, TypeTextAlign AAlignement, TFontStyles AStyle,
                        TypeDrawTextOptions AOptions);
// With dtoHalo, the text eight times around ARect in the halo colour (clNone: white or black,
// whichever reads against the font colour), then in ARect. ARect returned.
TRect DessinerTexteAvecHalo(TCanvas& ACanvas, const TRect& ARect, StringView ATexte,
                            uint32_t AFormat, TypeDrawTextOptions AOptions, TColor ACouleurHalo);
// The text anchored at (X, Y) within AMaxLargeur and AMaxHauteur (0: none), whole lines only; the
// rectangle it occupies, (X, Y, X, Y) when nothing is drawn (empty text, negative width).
TRect DessinerTexteXY(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t AMaxLargeur,
                      int32_t AMaxHauteur, StringView ATexte, TypeTextAlign AAlignement,
                      TFontStyles AStyle, TypeDrawTextOptions AOptions, TColor ACouleurHalo);
TRect DessinerTexteAuPoint(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t AMaxLargeur,
                           StringView ATexte, TypeTextAlign AAlignement, TFontStyles AStyle,
                           TypeDrawTextOptions AOptions, TColor ACouleurHalo);
TRect DessinerTexteDansRect(TCanvas& ACanvas, const TRect& ARect, StringView ATexte,
                            TypeTextAlign AAlignement, TFontStyles AStyle,
                            TypeDrawTextOptions AOptions, TColor ACouleurHalo);
// Centred vertically in ARect, left-aligned when too wide.
TRect DessinerTexteCentreVerticalement(TCanvas& ACanvas, const TRect& ARect, StringView ATexte,
                                       TAlignment AAlignement, TypeDrawTextOptions AOptions,
                                       TColor ACouleurHalo);
// The text in ACouleurTexte over itself in AContour moved by one pixel each way; the brush left
// clear.
void TexteAvecContour(TCanvas& ACanvas, int32_t AX, int32_t AY, StringView ATexte,
                      TColor ACouleurTexte, TColor AContour);
// ATaille: the width available and the font's starting (cell) height in, the final extent out.
// The font shrinks, never below a height of 3, until the text fits; whether it does.
bool AjusterPoliceALargeur(TCanvas& ACanvas, TSize& ATaille, StringView ATexte);
// The extent of the text in AFont's face and size in points at ADpi; (0, 0) without a font.
TSize TailleTexteAuDPI(const TFont* AFont, StringView ATexte, int32_t ADpi);
TSize TailleTexteFormateAuDPI(const TFont* AFont, StringView ATexte, const TRect& ARect,
                              uint32_t AFormat, int32_t ADpi);
// The bounds of the glyphs' outlines in the canvas font, from the text's cell origin; false when
// the text has none (blanks), ATaille then its extent and ADecalage (0, 0).
bool LimitesEncreTexte(TCanvas& ACanvas, StringView ATexte, TSize& ATaille, TPoint& ADecalage);

// The process-wide surface measures are taken on, made at the screen's dpi on first use; freed
// by ModuleDessin's end.
TCanvas& CanevasMesure();
void LibererSurfaceMesure();

// DrawTextW as the drawing routines call it (through the seam below).
int DrawTextDessin(TCanvas& ACanvas, StringView ATexte, TRect& ARect, uint32_t AFormat);
// A test seam: the DrawTextW these routines call; null gives back the layer's.
using TFonctionDrawText = int (*)(HDC ADc, StringView ATexte, TRect& ARect, uint32_t AFormat);
void DefinirDrawTextDessin(TFonctionDrawText AFonction);
