#include "CommunProduits/Xi/RangsIndex.h"

#include "CommunProduits/Xi/IndexComparaison.h"

uint32_t NumeroAuRangIndex(TIndexComparaison_& AIndex, int32_t ARang) {
  if (ARang < 1 || ARang > AIndex.Nombre()) return 0;
  return AIndex.NumeroAuRang(ARang);
}

int32_t NombreIndex(TIndexComparaison_& AIndex) { return AIndex.Nombre(); }

int32_t RangIndexDuNumero(TIndexComparaison_& AIndex, uint32_t ANumero) {
  return ANumero == 0 ? 0 : AIndex.RangDe(ANumero);
}
