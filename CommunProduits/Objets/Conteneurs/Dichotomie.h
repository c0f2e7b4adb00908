#pragma once

#include <cstdint>

// Halving search of the positions ALo..AHi (inclusive) of a sorted sequence, AComparer(APosition)
// giving the item at that position against the key sought (negative, zero or positive, or an
// ordering). True with the position of an equal item, else false with the first position above
// the key, where it would be inserted.
template <class F>
bool ChercherParDichotomie(int32_t ALo, int32_t AHi, F&& AComparer, int32_t& APosition) {
  while (ALo <= AHi) {
    const int32_t milieu = (ALo + AHi) / 2;
    const auto r = AComparer(milieu);
    if (r < 0) {
      ALo = milieu + 1;
    } else if (r > 0) {
      AHi = milieu - 1;
    } else {
      APosition = milieu;
      return true;
    }
  }
  APosition = ALo;
  return false;
}
