#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"

#include "CommunProduits/Communication/ServiceCommPointDAttache.h"
#include "CommunProduits/Transports/PointDAttacheTubesNommes.h"

TConnecteurClientTubeNomme::TConnecteurClientTubeNomme(
    const IPtr<IAttente>& AAttente, StringView ANom,
    const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs, int32_t AVersionProtocole,
    uint32_t AAccesDesire, uint32_t AModeLecture)
    : TConnecteurServiceCommunication(AFabriqueInvocateurs, AVersionProtocole) {
  if (ANom.empty()) return;
  SetServiceCommunication(CreerServiceCommPointDAttache(
      CreerReference<IPointDAttacheCanauxCommunication, TPointDAttacheClientTubeNomme>(
          ANom, AAccesDesire, AModeLecture),
      AAttente, true));
}
