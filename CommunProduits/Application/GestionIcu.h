#pragma once

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The collation service. ICU is linked into the programs, so it is always loaded.
class IGestionIcu : public IInterface {
 public:
  static constexpr TGUID IID{"{44B5EEF8-E09E-4EC9-BEFB-D4F22BDC7FA6}"};
  using Parent = IInterface;

  virtual bool GetIcuCharge() = 0;
};

class TGestionIcu final : public TImplemente<TObjetInterfacable, IGestionIcu> {
 public:
  KZ_CLASSE(TGestionIcu, TObjetInterfacable)
  TGestionIcu() : TImplemente(true) {}

  bool GetIcuCharge() override { return true; }
};
