#pragma once

#include <array>
#include <cstdint>

#include "CommunProduits/Affichage/Dessin/TypesDessin.h"

// The small recurring marks of the console's controls, drawn with the canvas's pen and brush:
// the chamfered frame of a flat button in its six states, translucent overlays, check marks,
// triangles, arrows and list ticks. The routines that say so save the pen colour, pen style,
// brush colour and brush style first and give them back at the end (not the pen width). Main
// thread.

enum EnumFBITypeImage : uint8_t {
  FBITI_Normal,
  FBITI_Disabled,
  FBITI_Click,
  FBITI_Down,
  FBITI_MouseOn,
  FBITI_DownMouseOn
};

struct TypeOutilsCanevas {
  TColor CouleurStylo = clBlack;
  TColor CouleurPinceau = clWhite;
  TBrushStyle StylePinceau = bsSolid;
  TPenStyle StyleStylo = psSolid;
};
void SauverOutils(TCanvas& ACanvas, TypeOutilsCanevas& AOutils);
void RestaurerOutils(TCanvas& ACanvas, const TypeOutilsCanevas& AOutils);

// The canvas operation a mark's outline is drawn with.
enum TypeOperationForme : uint8_t { ofRectangle, ofEllipse };

// Directions of triangles and arrows (the corner for triangles only).
inline constexpr int32_t kDirectionGauche = 0;
inline constexpr int32_t kDirectionDroite = 1;
inline constexpr int32_t kDirectionHaut = 2;
inline constexpr int32_t kDirectionBas = 3;
inline constexpr int32_t kDirectionCoin = 4;

enum TypeTick : uint8_t { tkSquare, tkCircle, tkBar, tkLine, tkArrow };

TColor GetCouleurFondEtat(EnumFBITypeImage AEtat);
// The nine points of ARect's outline with two-pixel chamfered corners.
std::array<TPoint, 9> PointsCadreChanfreine(const TRect& ARect);
// The polygon of those points, in the canvas's pen and brush.
void DessinerCadreChanfreine(TCanvas& ACanvas, const TRect& ARect);
// The font's colour, when AFace would hide it, gives way to black or white (to the faint disabled
// colour in the disabled state).
void RendreTexteLisible(TFont& APolice, TColor AFace, EnumFBITypeImage AEtat);
// The state's background in the brush and its text colour, readable on it, in the font; then
// ARect filled, or with AAvecCadre its chamfered frame drawn; the tools are left as the state sets
// them. clNone: a default text colour, the state's brush, the frame's pen.
void DessinerCadreEtat(TCanvas& ACanvas, const TRect& ARect, EnumFBITypeImage AEtat,
                       bool AAvecCadre, bool AGarderCouleursEnfoncees, TColor ACouleurPinceau,
                       TColor ACouleurTexte, TColor ACouleurTexteEnfonce, TColor ACouleurStylo);
// AColor over ARect at AOpacite (0 to 255); with a frame colour, a one-pixel frame in it, which
// the brush keeps.
void RemplirTranslucide(TCanvas& ACanvas, uint8_t AOpacite, const TRect& ARect, TColor ACadre,
                        TColor ACouleur);
// Opacity 80, no frame: kind 0 red, 1 green.
void RemplirTranslucideSelonEtat(TCanvas& ACanvas, const TRect& ARect, int32_t AGenre);
// The shape at (X, Y) in the colours given (clNone keeps the canvas's), solid pen.
TRect DessinerFormeOutil(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t ALargeur,
                         int32_t AHauteur, TypeOperationForme AOperation, TColor ACouleurStylo,
                         TColor ACouleurPinceau);
// The box of a check mark in the colours of its state; AMarque the colour of the mark inside.
TRect CouleursCaseEtat(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille,
                       TypeOperationForme AOperation, const TypeEtatControle& AEtat,
                       TColor& AMarque);
TRect DessinerRadioCercles(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille,
                           int32_t AMarge, TypeOperationForme AOperation,
                           const TypeEtatControle& AEtat);
// An odd-sized circle, a disc a quarter of it in when checked.
TRect DessinerRadioSimple(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille,
                          const TypeEtatControle& AEtat);
// A square with a tick as thick as twice the pen width when checked; the pen width is then 1.
TRect DessinerCaseSimple(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille,
                         const TypeEtatControle& AEtat);
TSize TailleTriangle(int32_t ATaille, int32_t ADirection);
TRect DessinerTriangle(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille,
                       int32_t ADirection, TColor ACouleurStylo, TColor ACouleurPinceau);
TRect DessinerTriangleAligne(TCanvas& ACanvas, const TRect& ARect, int32_t ATaille,
                             int32_t ADirection, TAlignment AHorizontal,
                             TVerticalAlignment AVertical, TColor ACouleurStylo,
                             TColor ACouleurPinceau);
TRect DessinerFleche(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille, int32_t ADirection,
                     TColor ACouleurStylo, TColor ACouleurPinceau);
// An unknown kind draws nothing and gives (0, 0, 0, 0).
TRect DrawTick(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille, TypeTick AGenre,
               TColor ACouleurStylo, TColor ACouleurPinceau);
