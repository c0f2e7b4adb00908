#pragma once

#include "CommunProduits/Application/TraitementDiffere.h"

// The menu items the deferred-processing manager can click by name. The GUI layer, which knows
// menus, implements it and installs it on the manager; without one (the relay) recording does
// nothing and no name is known.
//
// Thread: main thread.
class IRegistreMenusDiffere {
 public:
  virtual ~IRegistreMenusDiffere() = default;

  // Every item of AMenu, through its sub-items, under its component name; an error stops the
  // items left at its level, silently.
  virtual void EnregistrerMenu(TObject* AMenu) = 0;
  // One item; a name already recorded raises EListError.
  virtual void EnregistrerElementMenu(TObject* AElement) = 0;
  // The click of the item recorded under ANomElement with ASender (the item when null), raising
  // what the click raises; null when no item is recorded so, or it has no click handler, or it is
  // disabled.
  virtual IPtr<ITraitementDiffere> TraitementMenu(StringView ANomElement, TObject* ASender) = 0;
};
