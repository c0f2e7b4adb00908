#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "CommunProduits/Base/String.h"

// The text encoding of a formatter's strings: UTF-8, without byte-order mark. Neither direction
// fails: an unpaired surrogate encodes as EF BF BD (U+FFFD), and each maximal invalid
// subsequence of UTF-8 decodes to one U+FFFD.
class TEncodage {
 public:
  static const TEncodage& UTF8();

  // Bytes enough for any text of AUnites UTF-16 code units.
  static constexpr size_t TailleMaximale(size_t AUnites) { return 3 * AUnites; }

  // Writes the encoded text at ADestination (TailleMaximale bytes at least); returns its length.
  size_t Encoder(StringView ATexte, uint8_t* ADestination) const;
  String Decoder(std::span<const uint8_t> AOctets) const;

 private:
  TEncodage() = default;
};
