#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"

class TMemory : public TClasseNonInstanciable {
 public:
  // The private bytes of the process; a failure raises "Erreur interne (GetProcessMemoryInfo,
  // ...)".
  static uint64_t ProcessMemory();
};
