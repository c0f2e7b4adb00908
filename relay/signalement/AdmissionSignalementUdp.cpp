/*
 * Recognises a discovery request by its first bytes alone; the size is compared first, so a
 * shorter datagram is refused without reading past its end.
 */
#include "relay/signalement/AdmissionSignalementUdp.h"

#include <algorithm>
#include <iterator>

#include "CommunProduits/Securite/Crypto/CorpsVerifie.h"

bool EstDemandeSignalement(std::span<const uint8_t> ADatagramme) {
  return ADatagramme.size() >= std::size(kEnteteCorpsVerifie) &&
         std::equal(std::begin(kEnteteCorpsVerifie), std::end(kEnteteCorpsVerifie),
                    ADatagramme.begin());
}
