/*
 * Looks up the program's embedded resources by type and name and reads them as a stream, without
 * copying the table or its bytes. Both lookups go through one binary search, which relies on the
 * table being sorted by the same comparison as the one used here.
 */
#include "CommunProduits/Affichage/Noyau/Ressources.h"

#include <algorithm>
#include <cstring>

namespace {

// Folds ASCII letters only; an accented letter matches just its own case.
char16_t Majuscule(char16_t ACaractere) {
  return ACaractere >= u'a' && ACaractere <= u'z' ? ACaractere - 32 : ACaractere;
}

// Compares in upper case, as the table is sorted.
int Comparer(StringView A, StringView B) {
  const size_t n = std::min(A.size(), B.size());
  for (size_t i = 0; i < n; ++i) {
    const char16_t a = Majuscule(A[i]), b = Majuscule(B[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  // With a common prefix the shorter string comes first: "AB" before "ABC".
  return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

int Comparer(const TRessource& ARessource, StringView AType, StringView ANom) {
  const int type = Comparer(ARessource.Type, AType);
  return type != 0 ? type : Comparer(ARessource.Nom, ANom);
}

}  // namespace

const TRessource* TrouverEntreeRessource(StringView AType, StringView ANom) {
  // An undefined weak symbol has a null address, so the address is tested before the pointer is
  // read.
  if (&kz_table_ressources == nullptr || kz_table_ressources == nullptr) return nullptr;
  const TRessource* debut = kz_table_ressources->Ressources;
  const TRessource* fin = debut + kz_table_ressources->Nombre;
  const TRessource* trouvee = std::lower_bound(
      debut, fin, 0,
      [&](const TRessource& ARessource, int) { return Comparer(ARessource, AType, ANom) < 0; });
  // The search gives the first entry not below the key, which may be another resource or the end,
  // hence the equality test.
  return trouvee != fin && Comparer(*trouvee, AType, ANom) == 0 ? trouvee : nullptr;
}

std::optional<std::span<const uint8_t>> TrouverRessource(StringView AType, StringView ANom) {
  const TRessource* ressource = TrouverEntreeRessource(AType, ANom);
  if (!ressource) return std::nullopt;
  return std::span<const uint8_t>(ressource->Debut, ressource->Fin);
}

TResourceStream::TResourceStream(HINSTANCE, StringView ANom, StringView AType) {
  const std::optional<std::span<const uint8_t>> octets = TrouverRessource(AType, ANom);
  if (!octets) throw EResNotFound(u"Ressource " + String(ANom) + u" non trouvée");
  FOctets = *octets;
}

size_t TResourceStream::Lire(void* ATampon, size_t ATaille) {
  // A read past the end is shortened to what remains, and gives 0 at the end.
  const size_t n = static_cast<size_t>(std::min<uint64_t>(ATaille, OctetsRestants()));
  if (n > 0) std::memcpy(ATampon, FOctets.data() + FPosition, n);
  FPosition += n;
  return n;
}

const uint8_t* TResourceStream::LireSurPlace(size_t ATaille) {
  // All or nothing, unlike Lire: a request that is too long leaves the position where it was.
  if (ATaille > OctetsRestants()) return nullptr;
  const uint8_t* octets = FOctets.data() + FPosition;
  FPosition += ATaille;
  return octets;
}
