#include "CommunProduits/Objets/Nombres/Numerotations.h"

namespace {

// One decimal digit with its letters for one, five and ten.
String ChiffreRomain(int32_t AChiffre, char16_t AUn, char16_t ACinq, char16_t ADix) {
  switch (AChiffre) {
    case 4:
      return {AUn, ACinq};
    case 9:
      return {AUn, ADix};
    default:
      return (AChiffre >= 5 ? String(1, ACinq) : String()) +
             String(static_cast<size_t>(AChiffre % 5), AUn);
  }
}

}  // namespace

String TNumerotation::IntToTypeNumerotation(int32_t AValue, TypeNumerotation AFormat) {
  switch (AFormat) {
    case TypeNumerotation::n123: {
      const String signe = AValue < 0 ? u"-" : u"";
      uint32_t valeur =
          AValue < 0 ? 0u - static_cast<uint32_t>(AValue) : static_cast<uint32_t>(AValue);
      String chiffres;
      do {
        chiffres.insert(chiffres.begin(), static_cast<char16_t>(u'0' + valeur % 10));
        valeur /= 10;
      } while (valeur > 0);
      return signe + chiffres;
    }
    case TypeNumerotation::nABC: {
      String texte;
      for (int64_t valeur = AValue; valeur > 0; valeur /= 26) {
        const int64_t reste = valeur % 26;
        texte.insert(texte.begin(), reste > 0 ? static_cast<char16_t>(u'A' + reste - 1) : u'Z');
        valeur -= reste > 0 ? reste : 26;
      }
      return texte;
    }
    case TypeNumerotation::NRoman:
      if (AValue <= 0) return {};
      return String(static_cast<size_t>(AValue / 1000), u'M') +
             ChiffreRomain(AValue / 100 % 10, u'C', u'D', u'M') +
             ChiffreRomain(AValue / 10 % 10, u'X', u'L', u'C') +
             ChiffreRomain(AValue % 10, u'I', u'V', u'X');
  }
  return {};
}
