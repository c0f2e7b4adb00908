#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"

class TObject;

// The candidates of a smart search box as an owner fills them, and its search started again.
class IAccesSmartSearch : public IInterface {
 public:
  static constexpr TGUID IID{"{ED3A3D1B-AFC0-4705-AE20-427140C1C9C0}"};
  using Parent = IInterface;

  virtual void BeginUpdate() = 0;
  virtual void Clear() = 0;
  virtual void EndUpdate() = 0;
  virtual int32_t AddItem(StringView AText, TObject* AObject) = 0;
  virtual void RestartSearch() = 0;
};
