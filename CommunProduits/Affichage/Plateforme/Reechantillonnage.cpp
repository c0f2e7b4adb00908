/*
 * Resizes an image in two one-dimensional passes, first along x, then along y. Contributions works
 * out, for each target index, which source pixels count and by how much, and Passe applies those
 * weights to four float channels. The channels stay floats between passes and are rounded and
 * clamped only in Pixel, at the end.
 */
#include "CommunProduits/Affichage/Plateforme/Reechantillonnage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One target pixel's sources along an axis: the first index and its weights.
struct TContributions {
  // May be negative, and the weights may run past the last source pixel; Passe brings such indexes
  // back to the edge.
  int32_t Premier = 0;
  std::vector<float> Poids;
};

float CatmullRom(float AX) {
  const float x = std::abs(AX);
  if (x < 1) return 1.5f * x * x * x - 2.5f * x * x + 1;
  if (x < 2) return -0.5f * x * x * x + 2.5f * x * x - 4 * x + 2;
  return 0;
}

// The weights of each target index along an axis of ASource pixels; they sum to 1.
std::vector<TContributions> Contributions(int32_t ASource, int32_t ACible,
                                          TModeInterpolation AMode) {
  std::vector<TContributions> resultat(static_cast<size_t>(ACible));
  // Source pixels per target pixel: above 1 when shrinking, below 1 when enlarging.
  const double echelle = static_cast<double>(ASource) / ACible;
  for (int32_t i = 0; i < ACible; ++i) {
    TContributions& c = resultat[static_cast<size_t>(i)];
    // The middle of the target pixel in source units. From 4 pixels to 2, target 0 has its centre
    // at 1.0, and the nearest mode takes source 1.
    const double centre = (i + 0.5) * echelle;
    if (AMode == TModeInterpolation::PlusProche) {
      c.Premier = std::min(ASource - 1, static_cast<int32_t>(centre));
      c.Poids = {1};
      continue;
    }
    if (AMode == TModeInterpolation::Fant) {
      // The part of each source pixel the target pixel covers.
      const double debut = i * echelle, fin = (i + 1) * echelle;
      // From 3 pixels to 2, target 0 covers 0 to 1.5: source 0 weighs 1 and source 1 weighs 0.5,
      // which become 2/3 and 1/3 below.
      c.Premier = static_cast<int32_t>(std::floor(debut));
      for (int32_t s = c.Premier; s < fin; ++s)
        c.Poids.push_back(
            static_cast<float>(std::min<double>(fin, s + 1) - std::max<double>(debut, s)));
    } else {
      const bool cubique = AMode != TModeInterpolation::Bilineaire;
      const double rayon = cubique ? 2 : 1;
      // Shifted by half a pixel so that source pixel s sits at the whole number s. Bilinear from 2
      // pixels to 4, target 1: x is 0.25, so sources 0 and 1 weigh 0.75 and 0.25. The radius does
      // not grow with the scale, so a strong reduction passes over source pixels.
      const double x = centre - 0.5;
      c.Premier = static_cast<int32_t>(std::floor(x - rayon + 1));
      for (int32_t s = c.Premier; s <= static_cast<int32_t>(std::floor(x + rayon)); ++s) {
        const float d = static_cast<float>(x - s);
        c.Poids.push_back(cubique ? CatmullRom(d) : std::max(0.f, 1 - std::abs(d)));
      }
    }
    // Without this division the area weights would add up to the scale rather than to 1, and the
    // image would change brightness.
    float somme = 0;
    for (const float p : c.Poids) somme += p;
    for (float& p : c.Poids) p /= somme;
  }
  return resultat;
}

uint32_t Pixel(const float* ACanaux) {
  // Overshoot of the cubic kernel clamped; colour never above alpha, as premultiplied pixels are.
  const auto octet = [](float v) {
    return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L));
  };
  const uint32_t a = octet(ACanaux[3]);
  return (a << 24) | (std::min(a, octet(ACanaux[2])) << 16) |
         (std::min(a, octet(ACanaux[1])) << 8) | std::min(a, octet(ACanaux[0]));
}

// One separable pass: AEntree (largeur x hauteur, 4 floats a pixel) along x, or along y.
std::vector<float> Passe(const std::vector<float>& AEntree, int32_t ALargeur, int32_t AHauteur,
                         const std::vector<TContributions>& AContributions, bool AHorizontale,
                         int32_t ASourceAxe) {
  // The axis being resized takes its length from the contributions; the other keeps its own.
  const int32_t largeur = AHorizontale ? static_cast<int32_t>(AContributions.size()) : ALargeur;
  const int32_t hauteur = AHorizontale ? AHauteur : static_cast<int32_t>(AContributions.size());
  std::vector<float> sortie(static_cast<size_t>(largeur) * hauteur * 4, 0.f);
  for (int32_t y = 0; y < hauteur; ++y)
    for (int32_t x = 0; x < largeur; ++x) {
      const TContributions& c = AContributions[static_cast<size_t>(AHorizontale ? x : y)];
      float* cible = &sortie[(static_cast<size_t>(y) * largeur + x) * 4];
      for (size_t k = 0; k < c.Poids.size(); ++k) {
        // Repeats the edge pixel for indexes outside the source; ASourceAxe must be at least 1 for
        // the range to exist.
        const int32_t s = std::clamp(c.Premier + static_cast<int32_t>(k), 0, ASourceAxe - 1);
        const float* source = &AEntree[(AHorizontale ? static_cast<size_t>(y) * ALargeur + s
                                                     : static_cast<size_t>(s) * ALargeur + x) *
                                       4];
        for (int canal = 0; canal < 4; ++canal) cible[canal] += source[canal] * c.Poids[k];
      }
    }
  return sortie;
}

}  // namespace

void Reechantillonner(TPixelsArgb ASource, std::span<uint32_t> ACible, int32_t ALargeur,
                      int32_t AHauteur, TModeInterpolation AMode) {
  std::vector<float> canaux(static_cast<size_t>(ASource.Largeur) * ASource.Hauteur * 4);
  // Channel 0 is the low byte, blue, and channel 3 is alpha, the order Pixel packs them back in.
  for (size_t i = 0; i < canaux.size() / 4; ++i)
    for (int canal = 0; canal < 4; ++canal)
      canaux[i * 4 + canal] = static_cast<float>((ASource.Pixels[i] >> (8 * canal)) & 0xFF);
  int32_t largeur = ASource.Largeur, hauteur = ASource.Hauteur;
  const auto redimensionner = [&](int32_t ANouvelleLargeur, int32_t ANouvelleHauteur,
                                  TModeInterpolation AModeAxe) {
    canaux = Passe(canaux, largeur, hauteur, Contributions(largeur, ANouvelleLargeur, AModeAxe),
                   true, largeur);
    // Updated between the passes because the second one reads rows that already have the new
    // width.
    largeur = ANouvelleLargeur;
    canaux = Passe(canaux, largeur, hauteur, Contributions(hauteur, ANouvelleHauteur, AModeAxe),
                   false, hauteur);
    hauteur = ANouvelleHauteur;
  };
  if (AMode == TModeInterpolation::CubiqueHauteQualite) {
    // Shrinking: an area average down to twice the target first, so that no source pixel is
    // skipped, then the cubic.
    const int32_t largeurIntermediaire = std::min(largeur, 2 * ALargeur);
    const int32_t hauteurIntermediaire = std::min(hauteur, 2 * AHauteur);
    // When just one axis shrinks this far, the other goes through the average at scale 1, which
    // copies it.
    if (largeurIntermediaire < largeur || hauteurIntermediaire < hauteur)
      redimensionner(largeurIntermediaire, hauteurIntermediaire, TModeInterpolation::Fant);
    AMode = TModeInterpolation::Cubique;
  }
  redimensionner(ALargeur, AHauteur, AMode);
  for (size_t i = 0; i < ACible.size() && i * 4 < canaux.size(); ++i)
    ACible[i] = Pixel(&canaux[i * 4]);
}
