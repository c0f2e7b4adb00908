#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"

// The tip-message service of the skinned widgets, registered in the extension dictionary.
class IMonsieurFiche : public IInterface {
 public:
  static constexpr TGUID IID{"{DA2A1438-2E27-402D-9781-EA0A61FE00FE}"};
  using Parent = IInterface;

  // Opens the tip message of the key.
  virtual void AfficherFiche(const String& ACle) = 0;
  // The title of the tip message of the key.
  virtual void GetTitreFiche(String& ATitre, const String& ACle) = 0;
};
