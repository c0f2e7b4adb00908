#pragma once

// What a server of the product may attach to a session's persistent extensions to say whether the
// session's account has authenticated. Local only: only the operation the session of a remote
// call asks is declared.

#include "CommunProduits/Objets/Modele/Interfaces.h"

class IGestionSecurisationCompteServeur : public IInterface {
 public:
  static constexpr TGUID IID{"{59EB816C-3A10-4683-80D3-A209BC038500}"};
  using Parent = IInterface;

  virtual bool EstCompteAuthentifie() = 0;
};
