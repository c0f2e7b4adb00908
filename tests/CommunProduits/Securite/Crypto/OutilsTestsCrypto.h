#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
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

// Bytes of a hexadecimal text written with spaces between groups, for readable vectors.
inline TBytes Hex(const std::string& ATexte) {
  std::u16string chiffres;
  for (char c : ATexte)
    if (c != ' ') chiffres += static_cast<char16_t>(c);
  TBytes octets;
  if (!TryHexaEnOctets(chiffres, octets)) throw std::invalid_argument("bad hex in test");
  return octets;
}

inline std::u16string EnHex(const TBytes& AOctets) { return OctetsEnHexa(AOctets, true); }
