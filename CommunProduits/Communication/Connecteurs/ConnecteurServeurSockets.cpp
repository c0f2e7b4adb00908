#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurSockets.h"

#include "CommunProduits/Communication/ServiceCommPointDAttache.h"
#include "CommunProduits/Transports/PointDAttacheServeurSockets.h"

TConnecteurServeurSockets::TConnecteurServeurSockets(
    const IPtr<IAttente>& AAttente, const IPtr<IFiltreSockets>& AFiltre,
    const TAdresseSocket& AAdresse,
    const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs, int32_t AVersionProtocole)
    : TConnecteurServiceCommunicationDe(AFabriqueInvocateurs, AVersionProtocole),
      FAttente(AAttente),
      FFiltre(AFiltre) {
  SetAdresse(AAdresse);
}

void TConnecteurServeurSockets::SetAdresse(const TAdresseSocket& AAdresse) {
  FAdresse = AAdresse;
  if (FAdresse.Famille == kFamilleNonSpecifiee) {
    SetServiceCommunication(nullptr);
    return;
  }
  SetServiceCommunication(CreerServiceCommPointDAttache(
      CreerReference<IPointDAttacheCanauxCommunication, TPointDAttacheServeurSockets>(
          FAdresse, FFiltre, TPointDAttacheServeurSockets::kNbMaxConnexionsEnAttente),
      FAttente, true));
}
