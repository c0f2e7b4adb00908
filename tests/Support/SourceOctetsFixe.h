#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CommunProduits/Securite/Crypto/Aleatoire.h"

// Gives its bytes in turn, starting again after the last; counts the bytes asked.
class TSourceOctetsFixe final : public ISourceOctetsAleatoires {
 public:
  explicit TSourceOctetsFixe(std::vector<uint8_t> AOctets) : FOctets(std::move(AOctets)) {}

  void Remplir(uint8_t* AAdresse, size_t ATaille) override {
    for (size_t i = 0; i < ATaille; ++i) AAdresse[i] = FOctets[FLus++ % FOctets.size()];
  }
  size_t Lus() const { return FLus; }

 private:
  std::vector<uint8_t> FOctets;
  size_t FLus = 0;
};

// Bytes 0, 1, ..., 255, then again.
inline std::vector<uint8_t> OctetsTousDansLOrdre() {
  std::vector<uint8_t> octets(256);
  for (int i = 0; i < 256; ++i) octets[i] = static_cast<uint8_t>(i);
  return octets;
}
