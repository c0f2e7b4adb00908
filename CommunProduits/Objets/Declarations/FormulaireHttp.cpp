#include "CommunProduits/Objets/Declarations/FormulaireHttp.h"

#include <string>

String EncoderValeurFormulaire(StringView ATexte) {
  static constexpr char kHexa[] = "0123456789ABCDEF";
  String resultat;
  for (const unsigned char c : EnUtf8(ATexte)) {
    const bool garde = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '*' || c == '-' || c == '.' || c == '_';
    if (garde) {
      resultat += static_cast<char16_t>(c);
    } else if (c == ' ') {
      resultat += u'+';
    } else {
      resultat += u'%';
      resultat += static_cast<char16_t>(kHexa[c >> 4]);
      resultat += static_cast<char16_t>(kHexa[c & 0xF]);
    }
  }
  return resultat;
}
