#include "CommunProduits/Plateforme/PolitiqueMemoire.h"

#include <malloc.h>

void AppliquerPolitiqueMemoire() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kMemoireLibreConservee));
}
