#include "CommunProduits/Objets/Nombres/Mathematique.h"

#include <zlib.h>

#include <array>
#include <bit>
#include <cmath>

namespace {

constexpr std::array<uint16_t, 256> TableCrc16 = [] {
  std::array<uint16_t, 256> table{};
  for (unsigned octet = 0; octet < 256; ++octet) {
    unsigned crc = octet;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    table[octet] = static_cast<uint16_t>(crc);
  }
  return table;
}();

constexpr double Epsilon = 1e-12;
constexpr double EntierMaximum = 2147483647.0;

}  // namespace

uint16_t TMethodesMathematique::Crc16(const uint8_t* ABuffer, size_t ATaille) {
  uint16_t crc = 0;
  for (size_t i = 0; i < ATaille; ++i)
    crc = static_cast<uint16_t>((crc >> 8) ^ TableCrc16[(crc ^ ABuffer[i]) & 0xFF]);
  return crc;
}

uint32_t TMethodesMathematique::Crc32(const uint8_t* ABuffer, size_t ATaille,
                                      uint32_t ACrcInitial) {
  return static_cast<uint32_t>(crc32_z(ACrcInitial, ABuffer, ATaille));
}

uint32_t TMethodesMathematique::Crc32(const TBytes& ADonnees, uint32_t ACrcInitial) {
  if (ADonnees.empty()) return 0;
  return Crc32(ADonnees.data(), ADonnees.size(), ACrcInitial);
}

uint32_t TMethodesMathematique::Crc32_Old(StringView AChaine) {
  // The characters are hashed as they lie in memory, which is UTF-16LE here.
  static_assert(std::endian::native == std::endian::little);
  if (AChaine.empty()) return 0xFFFFFFFF;
  return ~Crc32(reinterpret_cast<const uint8_t*>(AChaine.data()), AChaine.size() * 2, 0xFFFFFFFF);
}

int32_t TMethodesMathematique::DoubleEnEntier(double AValeur, TRoundingMode AMode) {
  if (std::isnan(AValeur)) return 0;
  if (AValeur > EntierMaximum) return 2147483647;
  if (AValeur < -EntierMaximum) return -2147483647;
  double arrondi = 0;
  switch (AMode) {
    case rmNearest:
      arrondi = std::floor(AValeur + 0.5 + Epsilon);
      break;
    case rmDown:
      arrondi = std::floor(AValeur + Epsilon);
      break;
    case rmUp:
      arrondi = std::ceil(AValeur - Epsilon);
      break;
    case rmTruncate:
      arrondi = std::trunc(AValeur + (AValeur < 0 ? -Epsilon : Epsilon));
      break;
  }
  return static_cast<int32_t>(arrondi);
}
