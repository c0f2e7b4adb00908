#include "CommunProduits/Plateforme/CodesSortie.h"

#include <atomic>
#include <cassert>

namespace {

std::atomic<int32_t> GCodeSortie{0};

struct TypeLigneCodeSortie {
  int32_t Code;
  int Statut;
};

constexpr TypeLigneCodeSortie kTableCodesSortie[] = {
    {1000, 100}, {1001, 101}, {1002, 102}, {-500, 120}, {-501, 121}, {-502, 122},
};

}  // namespace

int32_t CodeSortieProcessus() { return GCodeSortie.load(); }

void DefinirCodeSortieProcessus(int32_t ACode) { GCodeSortie.store(ACode); }

int StatutSortieProcessus(int32_t ACode) {
  if (ACode >= 0 && ACode <= 255) return ACode;
  for (const TypeLigneCodeSortie& ligne : kTableCodesSortie)
    if (ligne.Code == ACode) return ligne.Statut;
  assert(!"exit code without a row");
  return 255;
}

int32_t CodeDepuisStatutSortie(int AStatut) {
  for (const TypeLigneCodeSortie& ligne : kTableCodesSortie)
    if (ligne.Statut == AStatut) return ligne.Code;
  return AStatut;
}
