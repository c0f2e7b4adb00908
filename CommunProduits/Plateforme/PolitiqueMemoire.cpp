#include "CommunProduits/Plateforme/PolitiqueMemoire.h"

#include <malloc.h>

#include "CommunProduits/Plateforme/Horloge.h"

void AppliquerPolitiqueMemoire() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kMemoireLibreConservee));
}

bool RendreMemoireLibre() {
  static int64_t prochaine = 0;
  const int64_t maintenant = Horloge().Tick();
  if (maintenant < prochaine) return false;
  prochaine = maintenant + kIntervalleRestitutionMs;
  if (mallinfo2().fordblks < kMemoireLibreRendue) return false;
  return malloc_trim(0) != 0;
}
