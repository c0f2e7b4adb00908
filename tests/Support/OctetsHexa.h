#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Byte arrays written as hexadecimal pairs ("FE FF 00"), for golden bytes and failure messages.

inline std::vector<uint8_t> OctetsHexa(std::string_view AHexa) {
  std::vector<uint8_t> octets;
  int demi = -1;
  for (char c : AHexa) {
    int valeur;
    if (c >= '0' && c <= '9')
      valeur = c - '0';
    else if (c >= 'A' && c <= 'F')
      valeur = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      valeur = c - 'a' + 10;
    else
      continue;
    if (demi < 0) {
      demi = valeur;
    } else {
      octets.push_back(static_cast<uint8_t>(demi * 16 + valeur));
      demi = -1;
    }
  }
  return octets;
}

inline std::string EnHexa(std::span<const uint8_t> AOctets) {
  std::string texte;
  for (uint8_t octet : AOctets) {
    char paire[4];
    std::snprintf(paire, sizeof paire, texte.empty() ? "%02X" : " %02X", octet);
    texte += paire;
  }
  return texte;
}
