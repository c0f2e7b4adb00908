#pragma once

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// Base of the rights objects that a session carries as extensions, registered under the GUID of
// their interface; a service looks them up before acting for its caller.
class TDroit : public TObjetInterfacable {
 public:
  KZ_CLASSE(TDroit, TObjetInterfacable)
  TDroit() : TObjetInterfacable(true) {}
};
