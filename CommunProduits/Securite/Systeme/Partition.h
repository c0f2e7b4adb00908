#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"

// Drive information, for paths.
class TKzPartition : public TClasseNonInstanciable {
 public:
  // An identifier of the local file system holding the path; 0 for a network file system or a
  // path the system cannot tell about.
  static uint32_t GetVolumeInformation(StringView AChemin);
  // True for a network file system, or when the system cannot tell; false for an empty text.
  static bool EstDisqueDistant(StringView AChemin);
};
