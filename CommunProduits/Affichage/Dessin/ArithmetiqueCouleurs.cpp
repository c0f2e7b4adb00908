/*
 * Converts colours between RGB and the hue, lightness and saturation scale, and derives variants
 * and readable text colours from them. The variants go through CouleurRGBVersHLS, change lightness
 * or saturation, and return through CouleurHLSVersRGB, except that CouleurPastel handles greys
 * directly in RGB. The contrast functions work instead on linear light, from ComposanteLineaire up
 * to GetCouleurTexteContrastee.
 */
#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

struct TRgb {
  int32_t R, G, B;
};

TRgb Composantes(TColor ACouleur) {
  const TColor rgb = ColorToRGB(ACouleur);
  return {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};
}

// Does not clamp: each component must already be within 0..255.
TColor Composer(int32_t AR, int32_t AG, int32_t AB) { return AR | (AG << 8) | (AB << 16); }

}  // namespace

// Pure red has a sum and a spread of 255, giving lightness 120, saturation 240 and hue 0; green
// gets hue 80 and blue 160.
TypeCouleurHLS CouleurRGBVersHLS(TColor ACouleur) {
  const auto [r, g, b] = Composantes(ACouleur);
  const int32_t max = std::max({r, g, b});
  const int32_t min = std::min({r, g, b});
  const int32_t somme = max + min;
  const int32_t ecart = max - min;
  TypeCouleurHLS hls;
  const int32_t l = (somme * kHlsMax + kRgbMax) / (2 * kRgbMax);
  hls.Luminosite = static_cast<uint16_t>(l);
  // Greys leave here with saturation 0, which also keeps the divisions below from dividing by
  // zero, black and white included.
  if (max == min) {
    hls.Teinte = kTeinteIndefinie;
    return hls;
  }
  if (l <= kHlsMax / 2)
    hls.Saturation = static_cast<uint16_t>((ecart * kHlsMax + somme / 2) / somme);
  else
    hls.Saturation = static_cast<uint16_t>((ecart * kHlsMax + (2 * kRgbMax - somme) / 2) /
                                           (2 * kRgbMax - somme));
  const auto delta = [&](int32_t AC) { return ((max - AC) * (kHlsMax / 6) + ecart / 2) / ecart; };
  const int32_t rd = delta(r), gd = delta(g), bd = delta(b);
  int32_t h;
  if (r == max)
    h = bd - gd;
  else if (g == max)
    h = kHlsMax / 3 + rd - bd;
  else
    h = 2 * kHlsMax / 3 + gd - rd;
  // Hue is circular: a red with more blue than green comes out negative, and -20 becomes 220.
  if (h < 0) h += kHlsMax;
  if (h > kHlsMax) h -= kHlsMax;
  hls.Teinte = static_cast<uint16_t>(h);
  return hls;
}

// Follows one component around the hue circle: it rises from AM1 to AM2 over 0..40, stays there to
// 120, falls back by 160 and then remains at AM1. Adding 20 before dividing by 40 rounds to
// nearest. Hues may be one turn out of range at most.
int32_t TeinteVersComposante(int32_t AM1, int32_t AM2, int32_t ATeinte) {
  if (ATeinte < 0) ATeinte += kHlsMax;
  if (ATeinte > kHlsMax) ATeinte -= kHlsMax;
  if (ATeinte < kHlsMax / 6) return AM1 + ((AM2 - AM1) * ATeinte + kHlsMax / 12) / (kHlsMax / 6);
  if (ATeinte < kHlsMax / 2) return AM2;
  if (ATeinte < 2 * kHlsMax / 3)
    return AM1 + ((AM2 - AM1) * (2 * kHlsMax / 3 - ATeinte) + kHlsMax / 12) / (kHlsMax / 6);
  return AM1;
}

TColor CouleurHLSVersRGB(const TypeCouleurHLS& AHls) {
  const int32_t h = AHls.Teinte, l = AHls.Luminosite, s = AHls.Saturation;
  if (s == 0) {
    const int32_t gris = l * kRgbMax / kHlsMax;
    return Composer(gris, gris, gris);
  }
  // m2 is the highest component and m1 the lowest, symmetrical around the lightness. For lightness
  // 120 and saturation 240 they are 240 and 0, so hue 0 gives back 255, 0, 0.
  const int32_t m2 = l <= kHlsMax / 2 ? (l * (kHlsMax + s) + kHlsMax / 2) / kHlsMax
                                      : l + s - (l * s + kHlsMax / 2) / kHlsMax;
  const int32_t m1 = 2 * l - m2;
  const auto composante = [&](int32_t ATeinte) {
    return (TeinteVersComposante(m1, m2, ATeinte) * kRgbMax + kHlsMax / 2) / kHlsMax;
  };
  return Composer(composante(h + kHlsMax / 3), composante(h), composante(h - kHlsMax / 3));
}

// The three components are written whatever the answer.
bool EstCouleurGrise(TColor ACouleur, uint8_t& ARouge, uint8_t& AVert, uint8_t& ABleu) {
  const auto [r, g, b] = Composantes(ACouleur);
  ARouge = static_cast<uint8_t>(r);
  AVert = static_cast<uint8_t>(g);
  ABleu = static_cast<uint8_t>(b);
  if (std::abs(r - g) <= 9 && std::abs(r - b) <= 9 && std::abs(g - b) <= 9) return true;
  return CouleurRGBVersHLS(ACouleur).Saturation < 8;
}

// Greys are raised by 50 within 180..255: 100 gives 180, 150 gives 200, 230 gives 255. Other
// colours keep their hue, lose 100 of saturation down to 60 at least, and take one of three light
// levels; pure red goes to lightness 160 and saturation 140.
TColor CouleurPastel(TColor ACouleur) {
  uint8_t r, g, b;
  if (EstCouleurGrise(ACouleur, r, g, b)) {
    const auto pastel = [](int32_t AC) { return std::clamp(AC + 50, 180, 255); };
    return Composer(pastel(r), pastel(g), pastel(b));
  }
  TypeCouleurHLS hls = CouleurRGBVersHLS(ACouleur);
  hls.Saturation = static_cast<uint16_t>(std::max(hls.Saturation - 100, 60));
  hls.Luminosite = hls.Luminosite < 140 ? 160 : hls.Luminosite < 160 ? 200 : 220;
  return CouleurHLSVersRGB(hls);
}

TColor AjusterLuminositeSaturation(bool AActif, TColor ACouleur, int32_t APourcentLuminosite,
                                   int32_t APourcentSaturation) {
  if (!AActif) return ACouleur;
  TypeCouleurHLS hls = CouleurRGBVersHLS(ACouleur);
  // Truncated, not rounded: a lightness of 200 at 41% gives 82.
  hls.Luminosite = static_cast<uint16_t>(hls.Luminosite * APourcentLuminosite / 100);
  hls.Saturation = static_cast<uint16_t>(hls.Saturation * APourcentSaturation / 100);
  return CouleurHLSVersRGB(hls);
}

TColor AssombrirCouleur(TColor ACouleur, int32_t APas) {
  TypeCouleurHLS hls = CouleurRGBVersHLS(ACouleur);
  // Stops at 0, since a negative result would wrap in the unsigned field.
  hls.Luminosite = static_cast<uint16_t>(hls.Luminosite < APas ? 0 : hls.Luminosite - APas);
  return CouleurHLSVersRGB(hls);
}

TColor EclaircirCouleur(TColor ACouleur, int32_t APas) {
  TypeCouleurHLS hls = CouleurRGBVersHLS(ACouleur);
  hls.Luminosite = static_cast<uint16_t>(std::min(kHlsMax, hls.Luminosite + APas));
  return CouleurHLSVersRGB(hls);
}

double ComposanteLineaire(uint8_t AComposante) {
  const double x = AComposante / 255.0;
  // The sRGB transfer curve, linear near black and a power above.
  return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

double LuminanceRelative(TColor ACouleur) {
  const auto [r, g, b] = Composantes(ACouleur);
  return 0.2126 * ComposanteLineaire(static_cast<uint8_t>(r)) +
         0.7152 * ComposanteLineaire(static_cast<uint8_t>(g)) +
         0.0722 * ComposanteLineaire(static_cast<uint8_t>(b));
}

double RapportDeContraste(TColor ACouleur1, TColor ACouleur2) {
  const double rapport =
      (LuminanceRelative(ACouleur1) + 0.05) / (LuminanceRelative(ACouleur2) + 0.05);
  // Inverting a ratio below 1 makes the order of the arguments irrelevant; black and white give
  // 1.05 / 0.05 = 21.
  return rapport < 1 ? 1 / rapport : rapport;
}

TColor GetCouleurTexteContrastee(TColor AFond) {
  // A middle grey of 128 reaches only about 3.9 with white, so its text is black.
  return RapportDeContraste(AFond, clWhite) >= 4.5 ? clWhite : clBlack;
}
