#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Objet.h"

// An object that describes itself in one line (comparers and filters owned by sorted views).
class TObjetDecrit : public TObject {
 public:
  KZ_CLASSE(TObjetDecrit, TObject)
  virtual String ToString() const { return ClassName(); }
};
