#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Securite/Crypto/Aleatoire.h"
#include "tests/Support/SourceOctetsFixe.h"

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
