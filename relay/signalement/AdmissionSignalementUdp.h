#pragma once

#include <cstdint>
#include <span>

#include "CommunProduits/Plateforme/Sockets.h"

// Asked on the UDP thread before each discovery answer, with the request and its sender; false
// drops it. The connection-security object's presence limits plug in here.
class IAdmissionSignalementUdp {
 public:
  virtual ~IAdmissionSignalementUdp() = default;
  virtual bool Admettre(std::span<const uint8_t> ADatagramme, const TAdresseSocket& ASource) = 0;
};

// A discovery request: at least the 8 bytes of the discovery header, which every console request
// begins with. Anything else is never answered, so that a forged sender cannot turn the relay into
// a reflector of several hundred bytes per datagram.
bool EstDemandeSignalement(std::span<const uint8_t> ADatagramme);
