#pragma once

#include <cstddef>
#include <cstdint>

// The stream header: 16 bytes in front of every message on a framed byte stream (local channels
// in byte mode, TCP). It is the outermost layer of the remote-call protocol; peers built apart
// from this code read and write it, so nothing here may change. Integers are little-endian.
//
//   offset  size  content
//   0       1     stream protocol version: 160 (0xA0)
//   1       7     the ASCII characters "MorvnLx"
//   8       8     signed 64-bit: message length in bytes (header excluded) times kControle
//
// Bytes 0 to 7 are one 64-bit value whose low byte is the version. A header holds when the
// field divided by kControle (unsigned 64-bit division) is a non-negative 32-bit integer whose
// product with kControle gives the field back; that quotient is the length. The message follows
// the header at once, and the next header follows the message.
namespace EnTeteFlux {
inline constexpr size_t kTaille = 16;
inline constexpr size_t kOffsetVersion = 0;
inline constexpr size_t kOffsetSignature = 1;
inline constexpr size_t kTailleSignature = 7;
inline constexpr size_t kOffsetControle = 8;
inline constexpr uint8_t kVersion = 160;
inline constexpr char kSignature[kTailleSignature + 1] = "MorvnLx";
// Part of the format, the same in every program of the system ("Morv" as a little-endian word).
inline constexpr uint64_t kControle = 1299149430;  // 0x4D6F7276
// The longest message a header can announce.
inline constexpr uint32_t kLongueurMax = 2147483647;
}  // namespace EnTeteFlux

enum class TypeControleEnTeteFlux {
  cefValide,
  cefApplicationInconnue,  // bytes 1 to 7 are not the signature
  cefVersionObsolete,      // version below 160
  cefVersionRecente,       // version above 160
  cefLongueurIncorrecte    // the check field gives no length
};

// Writes the header of a message of ALongueur bytes (at most EnTeteFlux::kLongueurMax).
void EcrireEnTeteFlux(uint32_t ALongueur, uint8_t (&AEnTete)[EnTeteFlux::kTaille]);

// Checks the 16 bytes at AEnTete, in this order: signature, version, check field. ALongueur is
// set only for a valid header.
TypeControleEnTeteFlux LireEnTeteFlux(const uint8_t* AEnTete, uint32_t& ALongueur);
