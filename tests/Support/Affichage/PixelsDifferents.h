#pragma once

#include <cstdint>
#include <cstdlib>

#include "CommunProduits/Affichage/Plateforme/Images.h"

// The pixels of A (B of the same size or larger) whose channels differ by more than ATolerance
// from B's pixel and from every pixel within AVoisinage of it (glyph edges rasterised apart).
inline int PixelsDifferents(TBitmap& A, TBitmap& B, int ATolerance, int AVoisinage) {
  const auto proche = [ATolerance](TColor a, TColor b) {
    for (int decalage : {0, 8, 16})
      if (std::abs(static_cast<int>((a >> decalage) & 0xFF) -
                   static_cast<int>((b >> decalage) & 0xFF)) > ATolerance)
        return false;
    return true;
  };
  TCanvas& canvasA = *A.GetCanvas();
  TCanvas& canvasB = *B.GetCanvas();
  int differents = 0;
  for (int32_t y = 0; y < A.GetHeight(); ++y)
    for (int32_t x = 0; x < A.GetWidth(); ++x) {
      bool trouve = false;
      for (int dy = -AVoisinage; dy <= AVoisinage && !trouve; ++dy)
        for (int dx = -AVoisinage; dx <= AVoisinage && !trouve; ++dx)
          trouve = proche(canvasA.GetPixel(x, y), canvasB.GetPixel(x + dx, y + dy));
      differents += !trouve;
    }
  return differents;
}
