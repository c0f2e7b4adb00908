#pragma once

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// Whether the relay sends its error reports by itself (kept in the product's "config.xcfg").
class IStockagePolitiqueRapportErreur : public IInterface {
 public:
  static constexpr TGUID IID{"{31146E16-DE0A-4255-A8F7-435388FD7EB8}"};
  using Parent = IInterface;

  // Reads the file again, so that another program's change is seen; false without the element.
  // An attribute that is not a Boolean raises EConvertError "'%s' n'est pas une valeur booléenne".
  virtual bool GetEnvoiAutomatique() = 0;
  // Writes "True" or "False" and saves the file.
  virtual void SetEnvoiAutomatique(bool AActiveAuto) = 0;
};
