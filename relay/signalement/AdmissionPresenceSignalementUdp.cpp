/*
 * Reduces a datagram's sender to raw address bytes, 16 for IPv6 and 4 otherwise, and its port,
 * then puts both to the presence limits.
 */
#include "relay/signalement/AdmissionPresenceSignalementUdp.h"

bool TAdmissionPresenceSignalementUdp::Admettre(std::span<const uint8_t> ADatagramme,
                                                const TAdresseSocket& ASource) {
  const bool v6 = ASource.Famille == kFamilleIPv6;
  const uint8_t* octets = v6 ? ASource.OctetsIPv6() : ASource.OctetsIPv4();
  const TBytes source(octets, octets + (v6 ? 16 : 4));
  return FLimites.Admettre(ADatagramme, source, ASource.Port(), FHorloge.Tick());
}
