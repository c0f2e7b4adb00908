#include "CommunProduits/Transports/FiltreSockets.h"

#include "CommunProduits/Objets/Temps/Horodatage.h"

bool TFiltreSocketsParAdresseIp::AccepterAdresse(const TAdresseSocket& AAdresse) {
  TBytes octets;
  if (AAdresse.Famille == kFamilleIPv4)
    octets.assign(AAdresse.OctetsIPv4(), AAdresse.OctetsIPv4() + 4);
  else if (AAdresse.Famille == kFamilleIPv6)
    octets.assign(AAdresse.OctetsIPv6(), AAdresse.OctetsIPv6() + 16);
  else
    return false;
  if (FAssocInterneAMettreAJour.load(std::memory_order_acquire)) {
    std::lock_guard verrou(FSectionCritique);
    FAssocInterne = FAssocExterne;
    FAssocInterneAMettreAJour.store(false, std::memory_order_relaxed);
  }
  int64_t tick = 0;
  return !FAssocInterne.TryGetTickcount(octets, tick) || MaintenantTick() >= tick;
}

void TFiltreSocketsParAdresseIp::SetAssoc(const TypeAssocAdresseIpTickcount& AAssoc) {
  std::lock_guard verrou(FSectionCritique);
  FAssocExterne = AAssoc;
  FAssocInterneAMettreAJour.store(true, std::memory_order_release);
}
