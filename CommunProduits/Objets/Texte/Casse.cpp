#include "CommunProduits/Objets/Texte/Casse.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace {

template <UChar32 (*Convertir)(UChar32)>
String ConvertirParCodePoint(StringView ATexte) {
  String resultat;
  resultat.reserve(ATexte.size());
  const char16_t* texte = ATexte.data();
  const size_t longueur = ATexte.size();
  size_t i = 0;
  while (i < longueur) {
    UChar32 c;
    U16_NEXT(texte, i, longueur, c);
    c = Convertir(c);
    if (U_IS_BMP(c)) {
      resultat.push_back(static_cast<char16_t>(c));
    } else {
      resultat.push_back(U16_LEAD(c));
      resultat.push_back(U16_TRAIL(c));
    }
  }
  return resultat;
}

}  // namespace

String MajusculesInvariantes(StringView ATexte) { return ConvertirParCodePoint<u_toupper>(ATexte); }

String MinusculesInvariantes(StringView ATexte) { return ConvertirParCodePoint<u_tolower>(ATexte); }
