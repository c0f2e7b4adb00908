#include "CommunProduits/Transports/Memoire.h"

#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Plateforme/Acces.h"

uint64_t TMemory::ProcessMemory() {
  uint64_t octets = 0;
  const uint32_t code = MemoirePriveeProcessus(octets);
  if (code != 0) RaiserErreurSysteme(u"GetProcessMemoryInfo", code);
  return octets;
}
