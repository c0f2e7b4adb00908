#pragma once

#include <cstdint>
#include <span>

// The imaging component's interpolation modes, by their numbers.
enum class TModeInterpolation : int {
  PlusProche = 0,
  Bilineaire = 1,
  Cubique = 2,             // Catmull-Rom
  Fant = 3,                // area average
  CubiqueHauteQualite = 4  // cubic after an area average when shrinking
};

// Pixels as 32-bit premultiplied ARGB, row after row.
struct TPixelsArgb {
  const uint32_t* Pixels;
  int32_t Largeur;
  int32_t Hauteur;
};

// ASource resampled into ACible (ALargeur x AHauteur pixels), the same on every machine: the
// kernels work on premultiplied channels, so that transparent pixels lend no colour, and the
// edges repeat their pixels.
void Reechantillonner(TPixelsArgb ASource, std::span<uint32_t> ACible, int32_t ALargeur,
                      int32_t AHauteur, TModeInterpolation AMode);
