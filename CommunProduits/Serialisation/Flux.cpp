#include "CommunProduits/Serialisation/Flux.h"

#include <algorithm>
#include <cstring>
#include <utility>

size_t TFluxMemoire::Lire(void* ATampon, size_t ATaille) {
  if (FPosition >= FOctets.size()) return 0;
  const size_t n = std::min<uint64_t>(ATaille, FOctets.size() - FPosition);
  if (n > 0) std::memcpy(ATampon, FOctets.data() + FPosition, n);
  FPosition += n;
  return n;
}

size_t TFluxMemoire::EcrireAuDela(const void* ATampon, size_t ATaille) {
  if (ATaille == 0) return 0;
  const auto* octets = static_cast<const uint8_t*>(ATampon);
  if (FPosition > FOctets.size()) FOctets.resize(FPosition);
  const size_t recouvert = FOctets.size() - FPosition;
  if (recouvert > 0) std::memcpy(FOctets.data() + FPosition, octets, recouvert);
  FOctets.insert(FOctets.end(), octets + recouvert, octets + ATaille);
  FPosition += ATaille;
  return ATaille;
}

void TFluxMemoire::ReserverCapacite(uint64_t ATaille) {
  if (ATaille > FOctets.capacity()) FOctets.reserve(ATaille);
}

TBytes TFluxMemoire::Detacher() {
  FPosition = 0;
  return std::exchange(FOctets, TBytes());
}
