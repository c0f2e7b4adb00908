#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"

// The tip-message service of the skinned widgets, registered in the extension dictionary.
class IMonsieurFiche : public IInterface {
 public:
  static constexpr TGUID IID{"{DA2A1438-2E27-402D-9781-EA0A61FE00FE}"};
  using Parent = IInterface;

  // Shows the tip message of the key modally: the modal result of the button that closed it, 0
  // when nothing was shown.
  virtual int32_t AfficherFiche(const String& ACle) = 0;
  // The title of the tip message of the key.
  virtual String TitreFiche(const String& ACle) = 0;
};
