#include "CommunProduits/Base/EntiersDecimaux.h"

#include <algorithm>

bool LireEntierDecimal(StringView ATexte, int64_t APlafond, int64_t& AValeur) {
  size_t i = 0;
  if (!ATexte.empty() && (ATexte[0] == u'-' || ATexte[0] == u'+')) i = 1;
  if (i == ATexte.size()) return false;
  int64_t valeur = 0;
  for (size_t j = i; j < ATexte.size(); ++j) {
    if (ATexte[j] < u'0' || ATexte[j] > u'9') return false;
    valeur = std::min<int64_t>(valeur * 10 + (ATexte[j] - u'0'), APlafond);
  }
  AValeur = ATexte[0] == u'-' ? -valeur : valeur;
  return true;
}
