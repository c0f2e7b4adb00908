#pragma once

#include "CommunProduits/Serialisation/Flux.h"

// A read-only window of ATaille bytes of another stream from its position at creation: a reader
// inside sees the window's end as the end of the stream, so its counts are bounded by the window.
// Positions are the window's own. The stream must outlive the window and not move under it.
class TFluxSection final : public TFlux {
 public:
  TFluxSection(TFlux& AFlux, uint64_t ATaille);

  size_t Lire(void* ATampon, size_t ATaille) override;
  size_t Ecrire(const void* ATampon, size_t ATaille) override;
  uint64_t Position() const override { return FPosition; }
  void SetPosition(uint64_t APosition) override;
  uint64_t Taille() const override { return FTaille; }

 private:
  TFlux& FFlux;
  uint64_t FDebut;
  uint64_t FTaille;
  uint64_t FPosition = 0;
};
