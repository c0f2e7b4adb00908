#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "CommunProduits/Base/String.h"

// A GUID in the Windows memory layout: Data1-3 little-endian integers, Data4 eight bytes in order.
struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  std::array<uint8_t, 8> D4{};

  constexpr TGUID() = default;

  // Registry text form "{8-4-4-4-12}", checked at compile time when used in a constant expression.
  consteval explicit TGUID(const char (&ATexte)[39]) {
    auto valeur = Analyser(std::string_view(ATexte, 38));
    if (!valeur) throw "GUID mal formé";
    *this = *valeur;
  }

  static constexpr std::optional<TGUID> Analyser(std::string_view ATexte) {
    if (ATexte.size() != 38 || ATexte[0] != '{' || ATexte[37] != '}') return std::nullopt;
    for (size_t tiret : {9u, 14u, 19u, 24u})
      if (ATexte[tiret] != '-') return std::nullopt;
    uint8_t octets[16]{};
    size_t n = 0;
    for (size_t i = 1; i < 37; ++i) {
      if (ATexte[i] == '-') continue;
      const int h = ChiffreHexa(ATexte[i]);
      const int b = ChiffreHexa(ATexte[i + 1]);
      if (h < 0 || b < 0) return std::nullopt;
      octets[n++] = static_cast<uint8_t>(h * 16 + b);
      ++i;
    }
    TGUID g;
    g.D1 = uint32_t(octets[0]) << 24 | uint32_t(octets[1]) << 16 | uint32_t(octets[2]) << 8 |
           octets[3];
    g.D2 = static_cast<uint16_t>(octets[4] << 8 | octets[5]);
    g.D3 = static_cast<uint16_t>(octets[6] << 8 | octets[7]);
    for (size_t i = 0; i < 8; ++i) g.D4[i] = octets[8 + i];
    return g;
  }

  static std::optional<TGUID> Analyser(StringView ATexte);

  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal digits.
  String Texte() const;
  std::string TexteUtf8() const;

  bool EstVide() const { return *this == TGUID(); }

  // The 16 bytes in memory order (the byte form peers exchange).
  std::array<uint8_t, 16> Octets() const;
  static TGUID DepuisOctets(const uint8_t* AOctets);

  friend constexpr bool operator==(const TGUID&, const TGUID&) = default;
  friend constexpr auto operator<=>(const TGUID&, const TGUID&) = default;

 private:
  static constexpr int ChiffreHexa(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  }
};

struct HachageGuid {
  size_t operator()(const TGUID& AGuid) const noexcept;
};

// A fresh random (version 4) GUID.
TGUID NouveauGuid();
