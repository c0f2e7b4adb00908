#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurTubesNommes.h"

#include "CommunProduits/Communication/ServiceCommPointDAttache.h"

namespace {

// Instances, buffers and time-out of the pipe server; no meaning on local sockets.
constexpr uint32_t kNbInstancesMax = 255;
constexpr uint32_t kTailleTampon = 65536;
constexpr uint32_t kTimeoutParDefaut = 50;

}  // namespace

TConnecteurServeurTubesNommes::TConnecteurServeurTubesNommes(
    const IPtr<IAttente>& AAttente, StringView ANom,
    const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs, int32_t AVersionProtocole,
    uint32_t AModeOuverture, uint32_t AModeTube)
    : TConnecteurServiceCommunication(AFabriqueInvocateurs, AVersionProtocole) {
  if (ANom.empty()) return;
  // No descriptor opening the pipe to every local account: the local channels' access stands.
  FPointDAttache = CreerReference<TPointDAttacheServeurTubesNommes>(
      ANom, AModeOuverture, AModeTube, kNbInstancesMax, kTailleTampon, kTailleTampon,
      kTimeoutParDefaut, u"");
  SetServiceCommunication(CreerServiceCommPointDAttache(
      IPtr<IPointDAttacheCanauxCommunication>(FPointDAttache.get()), AAttente, true));
}

void TConnecteurServeurTubesNommes::SetClientServiceAutorise(bool AAutorise) {
  if (FPointDAttache) FPointDAttache->SetClientServiceAutorise(AAutorise);
}
