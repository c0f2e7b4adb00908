#pragma once

#include "relay/base/Tables/XiClientServeur.h"

// The persistence of an in-memory table its database does not persist: it hands out Idents and
// records nothing. Refusals raise the table's exceptions. The table outlives it.
class TPersistanceBidonPourIdentsAuto : public TImplemente<TObjetInterfacable, IPersistanceXi> {
 public:
  KZ_CLASSE(TPersistanceBidonPourIdentsAuto, TObjetInterfacable)

  explicit TPersistanceBidonPourIdentsAuto(TXiClientServeur_* ATable)
      : TImplemente(true), FTable(ATable) {}

  // A refused creation gives its Ident back.
  uint32_t CreerArticle(void* AContenu) override;
  bool ModifierArticle(uint32_t ANumero, void* AContenu) override;
  bool SupprimerArticles(std::span<const uint32_t> ANumeros) override;
  // The table's class name, then "_tmp".
  String NomPersistance() override { return FTable->ClassName() + u"_tmp"; }

 private:
  TXiClientServeur_* FTable;
};
