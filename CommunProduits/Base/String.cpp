#include "CommunProduits/Base/String.h"

#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

String DepuisUtf8(std::string_view AUtf8) {
  String resultat;
  resultat.reserve(AUtf8.size());
  const auto* octets = reinterpret_cast<const uint8_t*>(AUtf8.data());
  const int32_t longueur = static_cast<int32_t>(AUtf8.size());
  int32_t i = 0;
  while (i < longueur) {
    UChar32 c;
    U8_NEXT_OR_FFFD(octets, i, longueur, c);
    if (U_IS_BMP(c)) {
      resultat.push_back(static_cast<char16_t>(c));
    } else {
      resultat.push_back(U16_LEAD(c));
      resultat.push_back(U16_TRAIL(c));
    }
  }
  return resultat;
}

std::string EnUtf8(StringView ATexte) {
  std::string resultat;
  resultat.reserve(ATexte.size());
  const int32_t longueur = static_cast<int32_t>(ATexte.size());
  int32_t i = 0;
  while (i < longueur) {
    UChar32 c;
    U16_NEXT_OR_FFFD(ATexte.data(), i, longueur, c);
    uint8_t tampon[U8_MAX_LENGTH];
    int32_t n = 0;
    U8_APPEND_UNSAFE(tampon, n, c);
    resultat.append(reinterpret_cast<const char*>(tampon), n);
  }
  return resultat;
}

String DepuisLatin1(std::string_view ATexte) {
  String resultat;
  resultat.reserve(ATexte.size());
  for (unsigned char c : ATexte) resultat.push_back(c);
  return resultat;
}
