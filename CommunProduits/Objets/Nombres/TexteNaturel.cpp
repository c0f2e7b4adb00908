#include "CommunProduits/Objets/Nombres/TexteNaturel.h"

#include <limits>

bool LireNaturelTexte(StringView ATexte, uint64_t& AValeur) {
  unsigned base = 10;
  if (!ATexte.empty() && (ATexte[0] == u'$' || ATexte[0] == u'x' || ATexte[0] == u'X')) {
    base = 16;
    ATexte.remove_prefix(1);
  } else if (ATexte.size() > 1 && ATexte[0] == u'0' && (ATexte[1] == u'x' || ATexte[1] == u'X')) {
    base = 16;
    ATexte.remove_prefix(2);
  }
  if (ATexte.empty()) return false;
  uint64_t valeur = 0;
  for (char16_t c : ATexte) {
    unsigned chiffre;
    if (c >= u'0' && c <= u'9')
      chiffre = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
      chiffre = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
      chiffre = c - u'A' + 10;
    else
      return false;
    if (valeur > (std::numeric_limits<uint64_t>::max() - chiffre) / base) return false;
    valeur = valeur * base + chiffre;
  }
  AValeur = valeur;
  return true;
}
