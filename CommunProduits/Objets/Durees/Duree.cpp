#include "CommunProduits/Objets/Durees/Duree.h"

#include <cmath>
#include <limits>

#include "CommunProduits/Objets/Nombres/KzDouble.h"
#include "CommunProduits/Objets/Nombres/Mathematique.h"

namespace {

constexpr double kSeuilNegatif = -1.1574074074074076e-12;
constexpr double kTolerance = 1e-12;
// 2^63: the first value a signed 64-bit integer cannot hold.
constexpr double kDeux63 = 9223372036854775808.0;
// Beyond these the count of 3-minute runs no longer fits 32 bits.
constexpr double kMaxVersCentiemes = 372827.02204861114;
constexpr double kMaxVersMinutes = 223696.21322916666;
constexpr double kQuartsDeMinuteParJour = 5760;
constexpr double kUnitesCentiemesParJour = 9600;

// The platform's tolerant "A < B".
bool Inferieur(double A, double B) { return ComparerValeurs(A, B) < 0; }

}  // namespace

int64_t DureeEnNombreEntier(TypeDuree ADuree, double AUnitesParJour) {
  const double valeur = std::floor(ADuree * AUnitesParJour + 0.5 + kTolerance);
  if (std::isnan(valeur)) return 0;
  if (valeur >= kDeux63) return std::numeric_limits<int64_t>::max();
  if (valeur < -kDeux63) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(valeur);
}

TypeDuree NombreEntierEnDuree(double AUnitesParJour, int64_t ANombre) {
  return static_cast<double>(ANombre) / AUnitesParJour;
}

TypeDuree DureeFoisNombre(TypeDuree ADuree, double ANombre) { return ADuree * ANombre; }

TypeDuree NombreEnDuree(double AUnitesParJour, double ANombre) { return ANombre / AUnitesParJour; }

bool DureeNegative(TypeDuree ADuree) { return ADuree < kSeuilNegatif; }

int32_t NombreDePeriodes(TypeDuree ADuree, TypeDuree APeriode) {
  if (APeriode == 0) return std::numeric_limits<int32_t>::max();
  return TMethodesMathematique::DoubleEnEntier(ADuree / APeriode + kTolerance, rmDown);
}

bool DureeIndefinie(TypeDuree ADuree) { return std::isnan(ADuree); }
bool DureeInfinie(TypeDuree ADuree) { return std::isinf(ADuree); }
bool DureeMoinsInfinie(TypeDuree ADuree) { return DureeInfinie(ADuree) && ADuree < 0; }
bool DureePlusInfinie(TypeDuree ADuree) { return DureeInfinie(ADuree) && ADuree > 0; }

TypeDuree DureeVersCentiemes(TypeDuree ADuree) {
  if (std::isnan(ADuree) || std::fabs(ADuree) > kMaxVersCentiemes) return ADuree;
  const double a = ADuree * kQuartsDeMinuteParJour;
  const double c = std::floor(a / 12);
  const double b = a - 12 * c;
  double e;
  if (Inferieur(b, 3))
    e = b;
  else if (Inferieur(b, 4))
    e = 5 * b - 12;
  else if (Inferieur(b, 8))
    e = b + 4;
  else if (Inferieur(b, 9))
    e = 5 * b - 28;
  else
    e = b + 8;
  return (e + 20 * c) / kUnitesCentiemesParJour;
}

TypeDuree CentiemesVersDuree(TypeDuree ADuree) {
  if (std::isnan(ADuree) || std::fabs(ADuree) > kMaxVersMinutes) return ADuree;
  const double a = ADuree * kUnitesCentiemesParJour;
  const double c = std::floor(a / 20);
  const double b = a - 20 * c;
  double e;
  if (Inferieur(b, 3))
    e = b;
  else if (Inferieur(b, 8))
    e = (b + 12) / 5;
  else if (Inferieur(b, 12))
    e = b - 4;
  else if (Inferieur(b, 17))
    e = (b + 28) / 5;
  else
    e = b - 8;
  return (e + 12 * c) / kQuartsDeMinuteParJour;
}

int64_t DureeEnCentiemes(TypeDuree ADuree) {
  return DureeEnNombreEntier(DureeVersCentiemes(ADuree), kCentiemesParJour);
}
