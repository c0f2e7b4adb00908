#include "CommunProduits/Communication/Connecteurs/ConnecteurClientSocket.h"

#include "CommunProduits/Communication/ServiceCommPointDAttache.h"
#include "CommunProduits/Transports/PointDAttacheSockets.h"

TConnecteurClientSocket::TConnecteurClientSocket(
    const IPtr<IAttente>& AAttente, const TAdresseSocket& AAdresse,
    const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs, int32_t AVersionProtocole)
    : TConnecteurServiceCommunicationDe(AFabriqueInvocateurs, AVersionProtocole),
      FAttente(AAttente) {
  SetAdresse(AAdresse);
}

void TConnecteurClientSocket::SetAdresse(const TAdresseSocket& AAdresse) {
  FAdresse = AAdresse;
  if (FAdresse.Famille == kFamilleNonSpecifiee) {
    SetServiceCommunication(nullptr);
    return;
  }
  SetServiceCommunication(CreerServiceCommPointDAttache(
      CreerReference<IPointDAttacheCanauxCommunication, TPointDAttacheClientSocket>(FAdresse),
      FAttente, true));
}
