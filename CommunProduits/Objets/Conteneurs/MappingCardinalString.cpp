#include "CommunProduits/Objets/Conteneurs/MappingCardinalString.h"

int ComparerCardinalMapping(const uint32_t& A, const uint32_t& B) {
  return A < B ? -1 : (A > B ? 1 : 0);
}

int ComparerStringOrdinal(const String& A, const String& B) {
  const int r = A.compare(B);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
