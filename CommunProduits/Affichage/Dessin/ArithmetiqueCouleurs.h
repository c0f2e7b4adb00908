#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Noyau/Couleurs.h"

// Colour arithmetic of the drawing code: hue, lightness and saturation on a 0..240 scale (160 the
// undefined hue of greys), in integers rounded as the formulas say, and the readable text colour
// from the relative luminance and contrast ratio of WCAG 2.x. Each function resolves a system
// colour to its RGB value first. Pure functions: any thread.

struct TypeCouleurHLS {
  uint16_t Teinte = 0;
  uint16_t Luminosite = 0;
  uint16_t Saturation = 0;
  friend bool operator==(const TypeCouleurHLS&, const TypeCouleurHLS&) = default;
};

inline constexpr int32_t kHlsMax = 240;
inline constexpr int32_t kRgbMax = 255;
inline constexpr int32_t kTeinteIndefinie = 160;

TypeCouleurHLS CouleurRGBVersHLS(TColor ACouleur);
TColor CouleurHLSVersRGB(const TypeCouleurHLS& AHls);
// One component on the 0..240 scale.
int32_t TeinteVersComposante(int32_t AM1, int32_t AM2, int32_t ATeinte);
// Every pair of components within 9, else a saturation below 8.
bool EstCouleurGrise(TColor ACouleur, uint8_t& ARouge, uint8_t& AVert, uint8_t& ABleu);
TColor CouleurPastel(TColor ACouleur);
// Lightness and saturation scaled by the percentages; unchanged when AActif is false.
TColor AjusterLuminositeSaturation(bool AActif, TColor ACouleur, int32_t APourcentLuminosite,
                                   int32_t APourcentSaturation);
TColor AssombrirCouleur(TColor ACouleur, int32_t APas);
TColor EclaircirCouleur(TColor ACouleur, int32_t APas);

double ComposanteLineaire(uint8_t AComposante);
double LuminanceRelative(TColor ACouleur);
// At least 1.
double RapportDeContraste(TColor ACouleur1, TColor ACouleur2);
// White when it reaches a contrast of 4.5 with the background, else black.
TColor GetCouleurTexteContrastee(TColor AFond);
