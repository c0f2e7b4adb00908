#pragma once

#include <cstdint>

// Small helpers kept next to the declarations that use them.

// Does nothing: the default callback of several modules.
inline void NeRienFaire() {}

// Stops in the debugger (SIGTRAP) when one traces the process; does nothing otherwise, so that a
// program run without one (a service) never dies of it.
void PointArretDebogueur();

// The 0-based position of the first occurrence of the pattern in the buffer; -1 when absent or
// when the pattern is longer than the buffer. An empty pattern is found at 0.
int32_t PositionOctets(const uint8_t* AMotif, int32_t ALongueurMotif, const uint8_t* ATampon,
                       int32_t ALongueurTampon);

// Whether an ICU status is a failure (greater than 0).
constexpr bool EchecIcu(int32_t AStatut) { return AStatut > 0; }

// Whether a coefficient is finite (neither infinite nor NaN).
bool CoefficientEstFini(double ACoefficient);

// v = AValeur, or with ADiviser AValeur / 2 rounded up; v grows by 1 when v > 5 or AForcer; the
// result is v > 5 (print preview).
bool SeuilCinqAtteint(int32_t AValeur, bool ADiviser, bool AForcer);
