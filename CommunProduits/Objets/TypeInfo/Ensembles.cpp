#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

const TTypeInfo& TypeElementEnsemble(const TTypeInfo& AEnsemble) { return AEnsemble.Element(); }

uint32_t TailleEnsemble(const TTypeInfo& AEnsemble, bool AArrondir) {
  const TTypeInfo& element = TypeElementEnsemble(AEnsemble);
  const uint32_t taille = TailleEnsemble(element.Min, element.Max);
  return AArrondir ? ArrondirTailleEnsemble(taille) : taille;
}
