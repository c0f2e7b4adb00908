#include "CommunProduits/Serialisation/Valeurs/IntervalleDateTime.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"

namespace {

constexpr double kUneMilliseconde = 1.0 / 86400000;

// The platform's comparison of date-times: values closer than a millisecond are equal.
int ComparerDateTime(double A, double B) {
  if (std::fabs(A - B) < kUneMilliseconde) return 0;
  return A < B ? -1 : 1;
}

TIntervalDatetimeDynArray CopieTriee(const TIntervalDatetimeDynArray& ATableau) {
  TIntervalDatetimeDynArray copie = ATableau;
  std::sort(copie.begin(), copie.end());
  return copie;
}

}  // namespace

bool TypeIntervalDateTime::Inclut(const TypeIntervalDateTime& ALIntervalle) const {
  return !(ComparerDateTime(DateDebut, ALIntervalle.DateDebut) > 0 ||
           ComparerDateTime(DateFin, ALIntervalle.DateFin) < 0);
}

bool operator<(const TypeIntervalDateTime& A, const TypeIntervalDateTime& B) {
  int resultat = 0;
  ComparerIntervalles(A, B, resultat);
  return resultat < 0;
}

bool ComparerIntervalles(const TypeIntervalDateTime& A, const TypeIntervalDateTime& B,
                         int& AResultat) {
  return ComparerReels(A.DateDebut, B.DateDebut, AResultat) ||
         ComparerReels(A.DateFin, B.DateFin, AResultat);
}

int TCompareIntervalDateTimeDynArray::ComparerTableaux(const TIntervalDatetimeDynArray& ALeft,
                                                       const TIntervalDatetimeDynArray& ARight,
                                                       bool ADecroissant) {
  if (ALeft.empty()) return ARight.empty() ? 0 : 1;
  if (ARight.empty()) return -1;
  const TIntervalDatetimeDynArray gauche = CopieTriee(ALeft);
  const TIntervalDatetimeDynArray droite = CopieTriee(ARight);
  const size_t commun = std::min(gauche.size(), droite.size());
  int resultat = 0;
  for (size_t i = 0; i < commun; ++i)
    if (ADecroissant ? ComparerIntervalles(droite[i], gauche[i], resultat)
                     : ComparerIntervalles(gauche[i], droite[i], resultat))
      break;
  return resultat;
}

int TCompareIntervalDateTimeDynArray::Comparer(const void* A, const void* B) {
  return Compare(*static_cast<const TIntervalDatetimeDynArray*>(A),
                 *static_cast<const TIntervalDatetimeDynArray*>(B));
}

IPtr<IComparateurNonType> TComparerIntervallesDecl::GetComparateur() const {
  return CreerReference<IComparateurNonType, TCompareIntervalDateTimeDynArray>(false);
}
