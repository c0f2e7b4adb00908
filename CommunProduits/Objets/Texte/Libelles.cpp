#include "CommunProduits/Objets/Texte/Libelles.h"

#include <algorithm>

#include "CommunProduits/Base/Format.h"

String LibelleAvecDeuxPoints(StringView ATexte) { return Format(u"%s :", {ATexte}); }

String EntierAvecSeparateurMilliers(int64_t AValeur, const TParametresRegionaux& AParametres) {
  // Negated as unsigned: the absolute value of INT64_MIN has no signed twin.
  uint64_t reste =
      AValeur < 0 ? 0 - static_cast<uint64_t>(AValeur) : static_cast<uint64_t>(AValeur);
  String envers;
  int chiffres = 0;
  do {
    if (chiffres > 0 && chiffres % 3 == 0) envers.push_back(AParametres.SeparateurMilliers);
    envers.push_back(static_cast<char16_t>(u'0' + reste % 10));
    reste /= 10;
    ++chiffres;
  } while (reste != 0);
  if (AValeur < 0) envers.push_back(u'-');
  std::reverse(envers.begin(), envers.end());
  return envers;
}
