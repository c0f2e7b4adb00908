#pragma once

#include "CommunProduits/Base/Geometrie.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"

// A container with an unusual client area (a group box under its title) tells where it lays out
// its aligned children.
class IClientRectAtypique : public IInterface {
 public:
  static constexpr TGUID IID{"{372238FB-8C02-49E3-AA96-402153D4F1B9}"};
  using Parent = IInterface;

  virtual TRect GetClientRectAtypique() = 0;
};
