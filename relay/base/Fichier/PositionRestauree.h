#pragma once

#include <cstdint>

#include "CommunProduits/Serialisation/Flux.h"

// Puts the stream back where it was when the scope ends, also by an exception.
class TPositionRestauree {
 public:
  explicit TPositionRestauree(TFlux& AFlux) : FFlux(AFlux), FPosition(AFlux.Position()) {}
  ~TPositionRestauree() { FFlux.SetPosition(FPosition); }
  TPositionRestauree(const TPositionRestauree&) = delete;
  TPositionRestauree& operator=(const TPositionRestauree&) = delete;

 private:
  TFlux& FFlux;
  const uint64_t FPosition;
};
