#pragma once

#include "CommunProduits/Plateforme/Horloge.h"
#include "relay/securite/LimitationDemandeDePresence.h"
#include "relay/signalement/AdmissionSignalementUdp.h"

// The UDP responder's hook answered by the connection-security object's presence limits, on the
// tick of the given clock. Both outlive this object.
class TAdmissionPresenceSignalementUdp final : public IAdmissionSignalementUdp {
 public:
  explicit TAdmissionPresenceSignalementUdp(TAdmissionSignalerPresence& ALimites,
                                            IHorloge& AHorloge = Horloge())
      : FLimites(ALimites), FHorloge(AHorloge) {}

  bool Admettre(std::span<const uint8_t> ADatagramme, const TAdresseSocket& ASource) override;

 private:
  TAdmissionSignalerPresence& FLimites;
  IHorloge& FHorloge;
};
