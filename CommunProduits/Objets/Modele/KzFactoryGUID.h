#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"

class TKzFactoryGUID : public TClasseNonInstanciable {
 public:
  // A new GUID in registry text form "{8-4-4-4-12}", upper-case.
  static String CreateGUID();
};
