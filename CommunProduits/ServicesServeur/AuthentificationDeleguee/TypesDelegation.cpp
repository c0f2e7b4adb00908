/*
 * Helpers for delegation settings: sorting claims in place, comparing lists whatever their order,
 * and building a copy's file name from an identifier.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/TypesDelegation.h"

#include <algorithm>

#include "CommunProduits/Base/Format.h"

void TrierClaimsParDescription(std::vector<TypeClaim>& AClaims) {
  std::stable_sort(AClaims.begin(), AClaims.end(), [](const TypeClaim& A, const TypeClaim& B) {
    return A.Description < B.Description;
  });
}

bool MemesValeurs(const std::vector<String>& A, const std::vector<String>& B) {
  if (A.size() != B.size()) return false;
  // Copies are sorted so the callers' lists keep their order; {x, x, y} and {x, y, y} still
  // differ.
  std::vector<String> a = A;
  std::vector<String> b = B;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

String NomFichierCopie(StringView AFormat, const TGUID& AIdentifiant) {
  return Format(AFormat, {AIdentifiant.Texte()});
}
