#pragma once

#include "CommunProduits/Objets/Modele/Interfaces.h"

// A decorator of the column choice of lists, named so that list code can name it; nothing in the
// program implements it.
class IDecorateurChoixColonne : public IInterface {
 public:
  static constexpr TGUID IID{"{9898C731-FA1F-41B7-B9BF-5D61AE467E77}"};
  using Parent = IInterface;
};
