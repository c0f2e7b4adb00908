#pragma once

#include "CommunProduits/Objets/Modele/Interfaces.h"

class TPopupMenu;

// Opens the search over a popup menu's entries; the search window belongs to the implementer.
// Whether an entry was chosen and clicked.
class IInstanciateurSearchPopupMenuItem : public IInterface {
 public:
  static constexpr TGUID IID{"{A10E879B-9073-4CF6-B32D-B2F8187F4D8B}"};
  using Parent = IInterface;

  virtual bool Chercher(TPopupMenu* AMenu) = 0;
};
