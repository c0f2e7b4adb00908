#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "CommunProduits/Affichage/Dessin/TypesDessin.h"
#include "CommunProduits/Affichage/Plateforme/GdiPlus.h"

// Anti-aliased shapes of the console on the layer's GDI+ object: pills, rounded rectangles, check
// boxes, radio buttons, switches, chips, tag labels, dots and the short texts in a shape. Each
// primitive saves the canvas's device-context state and restores it afterwards; the shapes take
// the canvas's pen and brush unless they say otherwise. Angles in degrees, clockwise. Main thread.

// The brush hatch that means none: a solid brush.
inline constexpr int32_t kSansHachure = 53;

struct TRectGP {
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;
  friend bool operator==(const TRectGP&, const TRectGP&) = default;
};

struct TypeResultatForme {
  TRect RectTexte;
  TRect RectForme;
  TColor CouleurStylo = clNone;
  TColor CouleurRemplissage = clNone;
};

struct TCouleursControle {
  TColor Cadre = clBlack;
  TColor Marque = clBlack;
  TColor Remplissage = clWhite;
  friend bool operator==(const TCouleursControle&, const TCouleursControle&) = default;
};

// The colour resolved to RGB; alpha 0 means opaque.
ARGB CouleurVersARGB(TColor ACouleur, uint8_t AAlpha);
TGPPen CreerStyloGP(const TPen& APen);
// A solid brush of the brush colour at AAlpha for kSansHachure, else the hatch in the pen colour
// over the brush colour.
std::unique_ptr<TGPBrush> CreerPinceauGP(TCanvas& ACanvas, int32_t AHachure, uint8_t AAlpha);
TCouleursControle CouleursControleEtat(const TypeEtatControle& AEtat);

// 8x8 anti-aliasing, high-quality compositing, half-pixel offset.
std::unique_ptr<TGPGraphics> CreerGraphicsAntiAlias(TCanvas& ACanvas);
// ARect shrunk by half the pen width rounded up, so that a stroke stays inside.
TRectGP RectGPInterieur(TCanvas& ACanvas, const TRect& ARect);
TRectGP RectVersGP(const TRect& ARect);
TRect RectGPVersRect(const TRectGP& ARect);
std::vector<TGPPointF> PointsVersGP(std::span<const TPoint> APoints);
int SauverDC(TCanvas& ACanvas);
void RestaurerDC(TCanvas& ACanvas, int ASauve);

// The fills do nothing with a clear brush; the outlines take the canvas pen inside the rectangle.
void GPPolyligne(TGPGraphics& AGraphics, TCanvas& ACanvas, std::span<const TPoint> APoints);
void GPRemplirPolygone(TGPGraphics& AGraphics, TCanvas& ACanvas, std::span<const TPoint> APoints,
                       uint8_t AAlpha, int32_t AHachure);
void GPRemplirSecteur(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, float ADebut,
                      float ABalayage, uint8_t AAlpha, int32_t AHachure);
void GPArc(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, float ADebut,
           float ABalayage);
void GPSecteur(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, float ADebut,
               float ABalayage);
void GPRemplirEllipse(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha,
                      int32_t AHachure);
void GPEllipse(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect);
// Pixel centres on whole coordinates during these two.
void GPLigne(TGPGraphics& AGraphics, TCanvas& ACanvas, TPoint AP1, TPoint AP2);
void GPRectangle(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha,
                 int32_t AHachure);

void DessinerPilule(TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha);
// The two corners of one side rounded (0 top, 1 right, 2 bottom, 3 left), filled only.
void DessinerCoinsArrondis(TCanvas& ACanvas, const TRect& ARect, int32_t ACote, int32_t ATailleArc,
                           uint8_t AAlpha);
void DessinerRectangleArrondi(TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha,
                              int32_t ATailleArc);
void DessinerCaseACocher(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect,
                         TypeEtatControle AEtat);
// The pen keeps the frame colour and a tenth of the width.
void DessinerBoutonRadio(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect,
                         TypeEtatControle AEtat);
void DessinerInterrupteur(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect,
                          TypeEtatControle AEtat, int32_t ALargeurStylo);
// A tag label pointing left (ACote 0) or right (1) from APoint; its rectangle. The brush is left
// clear.
TRect DessinerEtiquetteFleche(TGPGraphics& AGraphics, TCanvas& ACanvas, TPoint APoint,
                              int32_t ALargeurMax, StringView ATexte, int32_t ACote,
                              TColor ARemplissage, TColor ACadre);
// Layout 0 the image on the left, 1 on the right, 2 draws nothing.
void DessinerChip(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, StringView ATexte,
                  TKzPngImage* AImage, int32_t ADisposition);
// clNone: the theme's text colour.
void DessinerTroisPoints(TCanvas& ACanvas, const TRect& ARect, int32_t ATaillePoint,
                         TColor ACouleur);
void DessinerCerclePlus(TGPGraphics& AGraphics, TCanvas& ACanvas, TColor ACouleur,
                        const TRect& ARect);
// AN vertices on the circle inscribed in the square of ARect's width from AAngleDebut (radians),
// the first repeated at the end.
std::vector<TPoint> PointsPolygoneRegulier(const TRect& ARect, int32_t AN, double AAngleDebut);
// A short bold text in a shape; AMesureSeule draws nothing. The canvas comes back as it was, but
// for a pen width of 1.
TypeResultatForme DessinerFormeCaractere(TCanvas& ACanvas, TypeCharShape AForme, const TRect& ARect,
                                         const TCtrlColors& ACouleurs, StringView ATexte,
                                         TypePerimetre APerimetre, bool AMesureSeule,
                                         bool AAntiAlias);
