#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Xi/HookXi.h"

// The articles in number order, computed from the table's free slots. The table creates it and
// never registers it as an observer: it reads the table directly.
class TIndexCreation_ : public TIndexXi {
 public:
  KZ_CLASSE(TIndexCreation_, TIndexXi)
  explicit TIndexCreation_(TCustomXi* ATable);

  // Free slots up to this many are walked one by one; above, the search halves the list.
  static constexpr int32_t SeuilRechercheLineaire = 7;

  void Premier(int32_t& ARang, LeafNodeRef& ACurseur, int64_t& AMarque, uint32_t& ANumero) override;
  void Suivant(int32_t& ARang, LeafNodeRef& ACurseur, int64_t& AMarque, uint32_t& ANumero) override;
  uint32_t NumeroAuRang(int32_t ARang) override;
  // 0 for a number the table does not hold.
  int32_t RangDe(uint32_t ANumero) override;
  std::vector<uint32_t> TousLesNumeros() override;
  int32_t Nombre() override;

  void AnnulerTransactionHook(TObject*) override {}
  void ValiderTransactionHook(TObject*) override {}
};
