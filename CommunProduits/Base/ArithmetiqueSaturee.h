#pragma once

#include <cstdint>
#include <limits>

// Far instants and delays saturate at the ends of the 64-bit range instead of wrapping round: they
// stay far, in the right direction.
inline int64_t AjouterSature(int64_t AValeur, int64_t AAjout) {
  int64_t somme;
  if (!__builtin_add_overflow(AValeur, AAjout, &somme)) return somme;
  return AAjout > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

inline int64_t SoustraireSature(int64_t AValeur, int64_t ARetrait) {
  int64_t difference;
  if (!__builtin_sub_overflow(AValeur, ARetrait, &difference)) return difference;
  return ARetrait < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}
