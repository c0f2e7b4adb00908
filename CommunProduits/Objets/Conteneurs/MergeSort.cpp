#include "CommunProduits/Objets/Conteneurs/MergeSort.h"

void VerifierBornes(int32_t AArrayLen, int32_t AFromIndex, int32_t AToIndex) {
  if (AFromIndex > AToIndex) throw Exception(u"fromIndex > toIndex");
  if (AFromIndex < 0) throw Exception(u"fromIndex < 0");
  if (AToIndex > AArrayLen) throw Exception(u"toIndex > arrayLen");
}

int32_t LongueurRunMin(int32_t AN) {
  int32_t reste = 0;
  while (AN >= TMergeSort<int32_t>::LongueurMinMerge) {
    reste |= AN & 1;
    AN >>= 1;
  }
  return AN + reste;
}

void LeverContratComparaisonViole() {
  throw Exception(u"Comparison method violates its general contract!");
}
