#include "CommunProduits/Base/Geometrie.h"

#include <algorithm>

TRect IntersectRect(const TRect& A, const TRect& B) {
  const TRect resultat{std::max(A.Left, B.Left), std::max(A.Top, B.Top),
                       std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
  return IsRectEmpty(resultat) ? TRect{} : resultat;
}

TRect UnionRect(const TRect& A, const TRect& B) {
  if (IsRectEmpty(A)) return IsRectEmpty(B) ? TRect{} : B;
  if (IsRectEmpty(B)) return A;
  return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
          std::max(A.Bottom, B.Bottom)};
}
