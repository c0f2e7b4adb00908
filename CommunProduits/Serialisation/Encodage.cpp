#include "CommunProduits/Serialisation/Encodage.h"

#include <cstring>

namespace {

constexpr char16_t kRemplacement = 0xFFFD;

bool EstSurrogateHaut(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool EstSurrogateBas(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

const TEncodage& TEncodage::UTF8() {
  static const TEncodage encodage;
  return encodage;
}

size_t TEncodage::Encoder(StringView ATexte, uint8_t* ADestination) const {
  const char16_t* p = ATexte.data();
  const char16_t* const fin = p + ATexte.size();
  uint8_t* q = ADestination;
  while (p < fin) {
    // ASCII goes four code units at a time.
    while (fin - p >= 4) {
      uint64_t bloc;
      std::memcpy(&bloc, p, sizeof bloc);
      if (bloc & 0xFF80FF80FF80FF80ull) break;
      q[0] = static_cast<uint8_t>(p[0]);
      q[1] = static_cast<uint8_t>(p[1]);
      q[2] = static_cast<uint8_t>(p[2]);
      q[3] = static_cast<uint8_t>(p[3]);
      p += 4;
      q += 4;
    }
    if (p == fin) break;
    const char16_t c = *p++;
    if (c < 0x80) {
      *q++ = static_cast<uint8_t>(c);
    } else if (c < 0x800) {
      *q++ = static_cast<uint8_t>(0xC0 | c >> 6);
      *q++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
    } else if (EstSurrogateHaut(c) && p < fin && EstSurrogateBas(*p)) {
      const uint32_t point = 0x10000 + ((uint32_t(c) - 0xD800) << 10) + (uint32_t(*p++) - 0xDC00);
      *q++ = static_cast<uint8_t>(0xF0 | point >> 18);
      *q++ = static_cast<uint8_t>(0x80 | (point >> 12 & 0x3F));
      *q++ = static_cast<uint8_t>(0x80 | (point >> 6 & 0x3F));
      *q++ = static_cast<uint8_t>(0x80 | (point & 0x3F));
    } else {
      const char16_t point = EstSurrogateHaut(c) || EstSurrogateBas(c) ? kRemplacement : c;
      *q++ = static_cast<uint8_t>(0xE0 | point >> 12);
      *q++ = static_cast<uint8_t>(0x80 | (point >> 6 & 0x3F));
      *q++ = static_cast<uint8_t>(0x80 | (point & 0x3F));
    }
  }
  return static_cast<size_t>(q - ADestination);
}

String TEncodage::Decoder(std::span<const uint8_t> AOctets) const {
  // One UTF-16 code unit at most per byte.
  String texte(AOctets.size(), u'\0');
  const uint8_t* p = AOctets.data();
  const uint8_t* const fin = p + AOctets.size();
  char16_t* q = texte.data();
  while (p < fin) {
    while (fin - p >= 8) {
      uint64_t bloc;
      std::memcpy(&bloc, p, sizeof bloc);
      if (bloc & 0x8080808080808080ull) break;
      for (int i = 0; i < 8; ++i) q[i] = p[i];
      p += 8;
      q += 8;
    }
    if (p == fin) break;
    const uint8_t tete = *p++;
    if (tete < 0x80) {
      *q++ = tete;
      continue;
    }
    // The lead byte gives the count of continuation bytes and the range of the first one, so
    // that overlong forms, surrogates and points above U+10FFFF are refused at once.
    int suite;
    uint32_t point;
    uint8_t bas = 0x80;
    uint8_t haut = 0xBF;
    if (tete >= 0xC2 && tete <= 0xDF) {
      suite = 1;
      point = tete & 0x1F;
    } else if (tete >= 0xE0 && tete <= 0xEF) {
      suite = 2;
      point = tete & 0x0F;
      if (tete == 0xE0) bas = 0xA0;
      if (tete == 0xED) haut = 0x9F;
    } else if (tete >= 0xF0 && tete <= 0xF4) {
      suite = 3;
      point = tete & 0x07;
      if (tete == 0xF0) bas = 0x90;
      if (tete == 0xF4) haut = 0x8F;
    } else {
      *q++ = kRemplacement;
      continue;
    }
    int lus = 0;
    while (lus < suite && p < fin && *p >= bas && *p <= haut) {
      point = point << 6 | (*p++ & 0x3F);
      bas = 0x80;
      haut = 0xBF;
      ++lus;
    }
    if (lus < suite) {
      // The lead byte and the continuation bytes that fitted are one maximal invalid subpart.
      *q++ = kRemplacement;
    } else if (point >= 0x10000) {
      *q++ = static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
      *q++ = static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
    } else {
      *q++ = static_cast<char16_t>(point);
    }
  }
  texte.resize(static_cast<size_t>(q - texte.data()));
  return texte;
}
