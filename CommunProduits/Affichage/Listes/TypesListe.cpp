/*
 * Puts -1 in both slots of every pair in the paint index and limit tables, which hold zeros when
 * first constructed.
 */
#include "CommunProduits/Affichage/Listes/TypesListe.h"

namespace {

template <size_t N>
void Remplir(std::array<std::array<int32_t, 2>, N>& ATable) {
  for (auto& ligne : ATable) ligne = {-1, -1};
}

}  // namespace

void TListQovDrawInfo::ReinitialiserColonnes() { Remplir(FTabIndexCol); }

void TListQovDrawInfo::ReinitialiserRows() { Remplir(FTabIndexRow); }

void TypeDelimiteurCadranMatrix::Reinitialiser() { Remplir(FTabLimitesCadransMatrix); }
