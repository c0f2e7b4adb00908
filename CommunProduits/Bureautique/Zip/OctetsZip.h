/*
 * Builds and splits the little-endian integers of zip records byte by byte, so neither the host's
 * byte order nor the buffer's alignment matters. Callers make sure enough bytes are there.
 */
#pragma once

#include <cstdint>

// The zip format's little-endian fields and record signatures.

namespace OctetsZip {

inline constexpr uint32_t kSignatureLocale = 0x04034B50;
inline constexpr uint32_t kSignatureCentrale = 0x02014B50;
inline constexpr uint32_t kSignatureFin = 0x06054B50;
inline constexpr uint32_t kSignatureFin64 = 0x06064B50;
inline constexpr uint32_t kSignatureLocalisateur64 = 0x07064B50;

inline uint16_t Lire16(const uint8_t* A) { return static_cast<uint16_t>(A[0] | (A[1] << 8)); }
// The low half comes first: bytes 50 4B 03 04 give 0x4B50 and 0x0403, hence 0x04034B50,
// kSignatureLocale.
inline uint32_t Lire32(const uint8_t* A) {
  return Lire16(A) | (static_cast<uint32_t>(Lire16(A + 2)) << 16);
}
inline uint64_t Lire64(const uint8_t* A) {
  return Lire32(A) | (static_cast<uint64_t>(Lire32(A + 4)) << 32);
}
inline void Poser16(uint8_t* A, uint16_t AValeur) {
  A[0] = static_cast<uint8_t>(AValeur);
  A[1] = static_cast<uint8_t>(AValeur >> 8);
}
inline void Poser32(uint8_t* A, uint32_t AValeur) {
  Poser16(A, static_cast<uint16_t>(AValeur));
  Poser16(A + 2, static_cast<uint16_t>(AValeur >> 16));
}

}  // namespace OctetsZip
