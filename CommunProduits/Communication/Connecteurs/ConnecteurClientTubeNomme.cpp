#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"

#include "CommunProduits/Communication/ServiceCommPointDAttache.h"

TConnecteurClientTubeNomme::TConnecteurClientTubeNomme(
    const IPtr<IAttente>& AAttente, StringView ANom,
    const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs, int32_t AVersionProtocole,
    uint32_t AAccesDesire, uint32_t AModeLecture)
    : TConnecteurServiceCommunication(AFabriqueInvocateurs, AVersionProtocole) {
  if (ANom.empty()) return;
  FPointDAttache = CreerReference<TPointDAttacheClientTubeNomme>(ANom, AAccesDesire, AModeLecture);
  SetServiceCommunication(CreerServiceCommPointDAttache(
      IPtr<IPointDAttacheCanauxCommunication>(FPointDAttache.get()), AAttente, true));
}

void TConnecteurClientTubeNomme::SetServeurAdministrateurAutorise(bool AAutorise) {
  if (FPointDAttache) FPointDAttache->SetServeurAdministrateurAutorise(AAutorise);
}
