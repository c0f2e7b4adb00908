/*
 * Clips each read to what the window has left, then repositions the underlying stream before
 * reading from it.
 */
#include "relay/base/Fichier/FluxSection.h"

#include <algorithm>

TFluxSection::TFluxSection(TFlux& AFlux, uint64_t ATaille)
    : FFlux(AFlux), FDebut(AFlux.Position()), FTaille(ATaille) {}

size_t TFluxSection::Lire(void* ATampon, size_t ATaille) {
  // A position past the end leaves nothing to read instead of wrapping the unsigned subtraction:
  // size 10 at position 12 gives 0.
  const uint64_t restants = FPosition < FTaille ? FTaille - FPosition : 0;
  const auto taille = static_cast<size_t>(std::min<uint64_t>(ATaille, restants));
  if (taille == 0) return 0;
  FFlux.SetPosition(FDebut + FPosition);
  const size_t lus = FFlux.Lire(ATampon, taille);
  FPosition += lus;
  return lus;
}

size_t TFluxSection::Ecrire(const void* ATampon, size_t ATaille) {
  (void)ATampon;
  (void)ATaille;
  return 0;
}

void TFluxSection::SetPosition(uint64_t APosition) { FPosition = APosition; }
