#include "CommunProduits/Xi/IndexCreation.h"

#include "CommunProduits/Xi/CustomXi.h"

TIndexCreation_::TIndexCreation_(TCustomXi* ATable)
    : TIndexXi(ATable, nullptr,
               {[](void*, const void*, const void*, int32_t) { return 0; }, nullptr}) {}

void TIndexCreation_::Premier(int32_t& ARang, LeafNodeRef&, int64_t& AMarque, uint32_t& ANumero) {
  ARang = 1;
  AMarque = -1;
  ANumero = NumeroAuRang(1);
}

void TIndexCreation_::Suivant(int32_t& ARang, LeafNodeRef&, int64_t&, uint32_t& ANumero) {
  ++ARang;
  ANumero = NumeroAuRang(ARang);
}

uint32_t TIndexCreation_::NumeroAuRang(int32_t ARang) {
  const TCustomXi& table = *FTable;
  const int32_t nbArticles = table.FEtat.FNbArticles;
  if (ARang <= 0 || ARang > nbArticles) return 0;
  const uint32_t base = table.FEtat.FBaseNumeros;
  const TEnsemble_Transactionnel& libres = table.FNumerosLibres;
  const int32_t nbLibres = libres.Count();
  const uint32_t rang = static_cast<uint32_t>(ARang);
  if (nbLibres == 0) return rang + base;
  if (rang >= libres.Item(nbLibres - 1)) return rang + static_cast<uint32_t>(nbLibres) + base;
  uint32_t candidat = rang;
  if (nbLibres <= SeuilRechercheLineaire) {
    for (int32_t i = 0; i < nbLibres && libres.Item(i) <= candidat; ++i) ++candidat;
    return candidat + base;
  }
  // k free slots lie below the answer exactly when the k-th one (from 0) satisfies
  // slot - k <= rang; that quantity grows with k, so halving finds k.
  int32_t lo = 0;
  int32_t hi = nbLibres;
  while (lo < hi) {
    const int32_t milieu = (lo + hi) / 2;
    if (libres.Item(milieu) - static_cast<uint32_t>(milieu) <= rang)
      lo = milieu + 1;
    else
      hi = milieu;
  }
  return rang + static_cast<uint32_t>(lo) + base;
}

int32_t TIndexCreation_::RangDe(uint32_t ANumero) {
  const TCustomXi& table = *FTable;
  if (!table.ArticleExiste(ANumero)) return 0;
  const uint32_t slot = ANumero - table.FEtat.FBaseNumeros;
  int32_t position;
  table.FNumerosLibres.Rechercher(slot, position);
  return static_cast<int32_t>(slot) - position;
}

std::vector<uint32_t> TIndexCreation_::TousLesNumeros() { return FTable->GetNumerosArticles(); }

int32_t TIndexCreation_::Nombre() { return FTable->NombreArticles(); }
