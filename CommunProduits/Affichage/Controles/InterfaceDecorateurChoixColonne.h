#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// A decorator of the column choice of lists: a control the chooser shows, told of each change when
// it asks to be; nothing in the program implements it.
class IDecorateurChoixColonne : public IInterface {
 public:
  static constexpr TGUID IID{"{9898C731-FA1F-41B7-B9BF-5D61AE467E77}"};
  using Parent = IInterface;

  // Placed above the chooser's footer when aligned at the bottom, below its cumul definition when
  // aligned at the top.
  virtual TControl* GetControle() = 0;
  virtual bool AvecNotification() = 0;
  // The displayed columns in display order and the number of cumul levels.
  virtual void Notifier(const std::vector<String>& ANoms, int32_t ANombreCumuls) = 0;
};
