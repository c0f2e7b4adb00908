#include "CommunProduits/Objets/Nombres/KzDouble.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr uint64_t MoinsInfini = 0xFFF0000000000000;
constexpr uint64_t PlusInfini = 0x7FF0000000000000;
constexpr uint64_t BitSigne = 0x8000000000000000;

int Signe(bool AInferieur, bool ASuperieur) { return AInferieur ? -1 : ASuperieur ? 1 : 0; }

}  // namespace

uint64_t DoubleEnBits(double AValeur) { return std::bit_cast<uint64_t>(AValeur); }

double BitsEnDouble(uint64_t ABits) { return std::bit_cast<double>(ABits); }

int ClasseDouble(double AValeur) {
  const uint64_t bits = DoubleEnBits(AValeur);
  if (bits > MoinsInfini) return 0;
  if (bits == MoinsInfini) return 1;
  if (bits == PlusInfini) return 3;
  if (bits > PlusInfini && bits < BitSigne) return 4;
  return 2;
}

int ComparerDoubles(double A, double B) {
  const uint64_t bitsA = DoubleEnBits(A);
  const uint64_t bitsB = DoubleEnBits(B);
  if (bitsA == bitsB) return 0;
  const int classeA = ClasseDouble(A);
  const int classeB = ClasseDouble(B);
  if (classeA != classeB) return classeA < classeB ? -1 : 1;
  switch (classeA) {
    case 0:
      return Signe(bitsA > bitsB, bitsA < bitsB);
    case 2:
      return Signe(A<B, A> B);
    default:  // 4; classes 1 and 3 hold one pattern each
      return Signe(bitsA<bitsB, bitsA> bitsB);
  }
}

bool DoublesEgaux(double A, double B) { return ComparerDoubles(A, B) == 0; }

bool MemeValeur(double A, double B) {
  return std::fabs(A - B) <= std::max(std::min(std::fabs(A), std::fabs(B)) * 1e-12, 1e-12);
}

int ComparerValeurs(double A, double B) {
  if (MemeValeur(A, B)) return 0;
  return A < B ? -1 : 1;
}
