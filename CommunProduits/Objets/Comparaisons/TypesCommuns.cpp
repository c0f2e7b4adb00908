#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"

#include <algorithm>
#include <cstring>

#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"
#include "CommunProduits/Objets/Nombres/KzDouble.h"

namespace {

template <class T>
bool Ordonner(T A, T B, int& AResultat) {
  AResultat = A < B ? -1 : B < A ? 1 : 0;
  return AResultat != 0;
}

bool ComparerChainesOptions(StringView A, StringView B, uint32_t AOptions, int& AResultat) {
  if (A.data() == B.data() && A.size() == B.size()) {
    AResultat = 0;
    return false;
  }
  AResultat = ComparerChainesLocale(LOCALE_USER_DEFAULT, AOptions, A, B) - CSTR_EQUAL;
  return AResultat != 0;
}

}  // namespace

bool ComparerEntiers(int32_t A, int32_t B, int& AResultat) { return Ordonner(A, B, AResultat); }

bool ComparerOctets(uint8_t A, uint8_t B, int& AResultat) {
  AResultat = int(A) - int(B);
  return AResultat != 0;
}

bool ComparerOctetsOrdre(uint8_t A, uint8_t B, int& AResultat) { return Ordonner(A, B, AResultat); }

bool ComparerCardinaux(uint32_t A, uint32_t B, int& AResultat) { return Ordonner(A, B, AResultat); }

bool ComparerInt64(int64_t A, int64_t B, int& AResultat) { return Ordonner(A, B, AResultat); }

bool ComparerCaracteres(char16_t A, char16_t B, int& AResultat) {
  return Ordonner(A, B, AResultat);
}

bool ComparerReels(double A, double B, int& AResultat) {
  AResultat = A == B ? 0 : A < B ? -1 : 1;
  return AResultat != 0;
}

bool ComparerReelsTotal(double A, double B, int& AResultat) {
  AResultat = ComparerDoubles(A, B);
  return AResultat != 0;
}

bool ComparerChaines(StringView A, StringView B, int& AResultat) {
  return ComparerChainesOptions(A, B, 0, AResultat);
}

bool ComparerChainesSansCasse(StringView A, StringView B, int& AResultat) {
  return ComparerChainesOptions(A, B, NORM_IGNORECASE, AResultat);
}

bool ComparerOctetsMemoire(const void* A, const void* B, size_t ALongueur, int& AResultat) {
  const int difference = ALongueur == 0 ? 0 : std::memcmp(A, B, ALongueur);
  AResultat = difference < 0 ? -1 : difference > 0 ? 1 : 0;
  return AResultat != 0;
}

bool ComparerTableauxOctets(const TBytes& A, const TBytes& B, int& AResultat) {
  if (&A == &B) {
    AResultat = 0;
    return false;
  }
  if (A.size() != B.size()) {
    const int64_t difference = static_cast<int64_t>(A.size()) - static_cast<int64_t>(B.size());
    AResultat = static_cast<int>(std::clamp<int64_t>(difference, INT32_MIN, INT32_MAX));
    return true;
  }
  return ComparerOctetsMemoire(A.data(), B.data(), A.size(), AResultat);
}

bool ComparerTableauxCardinaux(std::span<const uint32_t> A, std::span<const uint32_t> B,
                               int& AResultat) {
  const size_t commun = std::min(A.size(), B.size());
  for (size_t i = 0; i < commun; ++i)
    if (ComparerCardinaux(A[i], B[i], AResultat)) return true;
  return Ordonner(A.size(), B.size(), AResultat);
}

int ComparerChainesSansCasseNiAccents(StringView A, StringView B) {
  if (A.empty() || B.empty()) return A.empty() ? (B.empty() ? 0 : -1) : 1;
  return ComparerChainesLocale(LOCALE_USER_DEFAULT, NORM_IGNORECASE | NORM_IGNORENONSPACE, A, B) -
         CSTR_EQUAL;
}
