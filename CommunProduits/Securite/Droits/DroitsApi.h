#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Conteneurs/TypeEnsemble.h"
#include "CommunProduits/Securite/Droits/Droit.h"

// The rights of an API client: the names of the operations it may call.
class IDroitsApi : public IInterface {
 public:
  static constexpr TGUID IID{"{5DEE2F79-03CD-4B51-BFAC-3381C44B4A5C}"};
  using Parent = IInterface;

  // A copy: changing it leaves the rights as they are.
  virtual TypeEnsemble<String> GetDroits() = 0;
};

class TDroitsApi : public TImplemente<TDroit, IDroitsApi> {
 public:
  KZ_CLASSE(TDroitsApi, TDroit)

  explicit TDroitsApi(TypeEnsemble<String> ADroits) : FDroits(std::move(ADroits)) {}

  TypeEnsemble<String> GetDroits() override { return FDroits; }

 private:
  const TypeEnsemble<String> FDroits;
};

// A rights object holding a copy of ADroits.
IPtr<IDroitsApi> CreerDroitsApi(const TypeEnsemble<String>& ADroits);
