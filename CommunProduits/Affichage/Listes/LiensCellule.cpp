/*
 * Builds the address in one pass, copying each character or writing it as a percent sign and two
 * hex digits.
 */
#include "CommunProduits/Affichage/Listes/LiensCellule.h"

String AdresseMailto(StringView AAdresse) {
  const StringView adresse = AAdresse.substr(0, AAdresse.find(u'?'));
  if (adresse.empty()) return {};
  static constexpr char16_t kHexa[] = u"0123456789ABCDEF";
  String resultat = u"mailto:";
  for (char16_t c : adresse) {
    if (c == u'%' || c == u'#' || c == u'&' || c <= u' ') {
      resultat += u'%';
      // High digit first: a space, 0x20, gives "%20". Two digits are enough, since no character
      // encoded here is above 0x26.
      resultat += kHexa[(c >> 4) & 0xF];
      resultat += kHexa[c & 0xF];
    } else {
      resultat += c;
    }
  }
  return resultat;
}
