#include "CommunProduits/Serialisation/Textes/Base64.h"

namespace {

constexpr char16_t kAlphabet[] =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Valeur(char16_t c) {
  if (c >= u'A' && c <= u'Z') return c - u'A';
  if (c >= u'a' && c <= u'z') return c - u'a' + 26;
  if (c >= u'0' && c <= u'9') return c - u'0' + 52;
  if (c == u'+') return 62;
  if (c == u'/') return 63;
  return -1;
}

}  // namespace

String EncoderBase64(std::span<const uint8_t> AOctets, size_t ALongueurLigne) {
  const size_t longueur = (AOctets.size() + 2) / 3 * 4;
  const size_t coupures = ALongueurLigne && longueur ? (longueur - 1) / ALongueurLigne : 0;
  // Written in place: a mail attachment is megabytes.
  String texte(longueur + 2 * coupures, u'\0');
  char16_t* sortie = texte.data();
  size_t colonne = 0;
  const auto ajouter = [&](char16_t c) {
    if (ALongueurLigne && colonne == ALongueurLigne) {
      *sortie++ = u'\r';
      *sortie++ = u'\n';
      colonne = 0;
    }
    *sortie++ = c;
    ++colonne;
  };
  for (size_t i = 0; i < AOctets.size(); i += 3) {
    const size_t reste = AOctets.size() - i;
    const uint32_t bloc = uint32_t(AOctets[i]) << 16 |
                          (reste > 1 ? uint32_t(AOctets[i + 1]) << 8 : 0) |
                          (reste > 2 ? AOctets[i + 2] : 0);
    ajouter(kAlphabet[bloc >> 18 & 63]);
    ajouter(kAlphabet[bloc >> 12 & 63]);
    ajouter(reste > 1 ? kAlphabet[bloc >> 6 & 63] : u'=');
    ajouter(reste > 2 ? kAlphabet[bloc & 63] : u'=');
  }
  return texte;
}

TBytes DecoderBase64(StringView ATexte) {
  TBytes octets;
  octets.reserve(ATexte.size() / 4 * 3);
  uint32_t bloc = 0;
  int bits = 0;
  for (char16_t c : ATexte) {
    if (c == u'=') break;
    const int v = Valeur(c);
    if (v < 0) continue;
    bloc = bloc << 6 | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      octets.push_back(static_cast<uint8_t>(bloc >> bits & 0xFF));
    }
  }
  return octets;
}
