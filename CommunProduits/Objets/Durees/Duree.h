#pragma once

#include <cstdint>

// Durations are counts of days (one hour is 1/24, one minute 1/1440). NaN is the undefined
// duration, ±∞ the infinite ones. None of these functions raises.
using TypeDuree = double;

inline constexpr double kMinutesParJour = 1440;
inline constexpr double kSecondesParJour = 86400;
inline constexpr double kMillisecondesParJour = 86400000;
inline constexpr double kCentiemesParJour = 2400;

// AUnitesParJour × ADuree rounded to the nearest, halves up, within 1e-12 (floor of the product
// + 0.5 + 1e-12: -1.5 minutes gives -1). NaN gives 0; values beyond 64 bits saturate.
int64_t DureeEnNombreEntier(TypeDuree ADuree, double AUnitesParJour);
TypeDuree NombreEntierEnDuree(double AUnitesParJour, int64_t ANombre);
TypeDuree DureeFoisNombre(TypeDuree ADuree, double ANombre);
TypeDuree NombreEnDuree(double AUnitesParJour, double ANombre);
// Below a tenth of a microsecond: -0 and rounding noise are not negative.
bool DureeNegative(TypeDuree ADuree);
// Whole periods in ADuree (rounded down within 1e-12, clamped to 32 bits); 2147483647 for a
// period of 0.
int32_t NombreDePeriodes(TypeDuree ADuree, TypeDuree APeriode);
bool DureeIndefinie(TypeDuree ADuree);
bool DureeInfinie(TypeDuree ADuree);
bool DureeMoinsInfinie(TypeDuree ADuree);
bool DureePlusInfinie(TypeDuree ADuree);

// Real minutes to the duration whose hundredths of an hour are the ones shown: continuous and
// increasing, a whole number of minutes lands on the nearest whole hundredth (1 minute on 2, 2 on
// 3, 3 on 5) and CentiemesVersDuree brings it back. NaN and values too large pass unchanged.
TypeDuree DureeVersCentiemes(TypeDuree ADuree);
TypeDuree CentiemesVersDuree(TypeDuree ADuree);
// The whole number of hundredths of an hour shown for ADuree.
int64_t DureeEnCentiemes(TypeDuree ADuree);
