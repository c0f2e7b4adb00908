#include "CommunProduits/Base/Guid.h"

#include <cstdio>
#include <cstring>
#include <sys/random.h>

#include <stdexcept>

std::optional<TGUID> TGUID::Analyser(StringView ATexte) {
  std::string ascii;
  ascii.reserve(ATexte.size());
  for (char16_t c : ATexte) {
    if (c > 0x7F) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  return Analyser(std::string_view(ascii));
}

std::string TGUID::TexteUtf8() const {
  char tampon[39];
  std::snprintf(tampon, sizeof tampon, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", D1, D2,
                D3, D4[0], D4[1], D4[2], D4[3], D4[4], D4[5], D4[6], D4[7]);
  return tampon;
}

String TGUID::Texte() const { return DepuisLatin1(TexteUtf8()); }

std::array<uint8_t, 16> TGUID::Octets() const {
  std::array<uint8_t, 16> o{};
  for (int i = 0; i < 4; ++i) o[i] = static_cast<uint8_t>(D1 >> (8 * i));
  for (int i = 0; i < 2; ++i) o[4 + i] = static_cast<uint8_t>(D2 >> (8 * i));
  for (int i = 0; i < 2; ++i) o[6 + i] = static_cast<uint8_t>(D3 >> (8 * i));
  std::memcpy(o.data() + 8, D4.data(), 8);
  return o;
}

TGUID TGUID::DepuisOctets(const uint8_t* AOctets) {
  TGUID g;
  for (int i = 0; i < 4; ++i) g.D1 |= uint32_t(AOctets[i]) << (8 * i);
  g.D2 = static_cast<uint16_t>(AOctets[4] | AOctets[5] << 8);
  g.D3 = static_cast<uint16_t>(AOctets[6] | AOctets[7] << 8);
  std::memcpy(g.D4.data(), AOctets + 8, 8);
  return g;
}

size_t HachageGuid::operator()(const TGUID& AGuid) const noexcept {
  uint64_t a = uint64_t(AGuid.D1) << 32 | uint64_t(AGuid.D2) << 16 | AGuid.D3;
  uint64_t b;
  std::memcpy(&b, AGuid.D4.data(), 8);
  return std::hash<uint64_t>()(a * 0x9E3779B97F4A7C15ULL ^ b);
}

TGUID NouveauGuid() {
  // GUIDs name sessions and exchanges: they come from the kernel's secure generator.
  uint8_t octets[16];
  if (getrandom(octets, sizeof octets, 0) != sizeof octets)
    throw std::runtime_error("getrandom a échoué");
  octets[7] = static_cast<uint8_t>((octets[7] & 0x0F) | 0x40);  // version 4 in D3's high nibble
  octets[8] = static_cast<uint8_t>((octets[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return TGUID::DepuisOctets(octets);
}
