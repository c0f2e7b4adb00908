#include "CommunProduits/Securite/Systeme/Partition.h"

#include "CommunProduits/Plateforme/Volumes.h"

uint32_t TKzPartition::GetVolumeInformation(StringView AChemin) {
  if (AChemin.empty() || EstSystemeFichiersDistant(AChemin)) return 0;
  return IdentifiantSystemeFichiers(AChemin);
}

bool TKzPartition::EstDisqueDistant(StringView AChemin) {
  return EstSystemeFichiersDistant(AChemin);
}
