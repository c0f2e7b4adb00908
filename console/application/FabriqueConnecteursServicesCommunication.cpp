/*
 * Makes the client connector for the link to a managed server, over a named pipe or a TCP socket,
 * from the name or address the factory holds. Both kinds pass the same options value; the socket
 * factory can also hand its address to a connector already made.
 */
#include "console/application/FabriqueConnecteursServicesCommunication.h"

#include "CommunProduits/Communication/Connecteurs/ConnecteurClientSocket.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"

namespace {

// Read and write: the one access a local-socket connector has.
constexpr uint32_t kAccesLectureEcriture = 0xC0000000;
constexpr int32_t kOptionsConnecteurClient = 17;

}  // namespace

IPtr<IConnecteurServiceCommunication> TFabriqueConnecteursClientsTubesNommes::CreerConnecteur(
    const IPtr<IAttente>& AAttente,
    const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs) {
  return CreerReference<IConnecteurServiceCommunication, TConnecteurClientTubeNomme>(
      AAttente, FNomTube, AFabriqueInvocateurs, kOptionsConnecteurClient, kAccesLectureEcriture, 0);
}

IPtr<IConnecteurServiceCommunication> TFabriqueConnecteursClientsSockets::CreerConnecteur(
    const IPtr<IAttente>& AAttente,
    const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs) {
  return CreerReference<IConnecteurServiceCommunication, TConnecteurClientSocket>(
      AAttente, FAdresse, AFabriqueInvocateurs, kOptionsConnecteurClient);
}

// SetAdresse on the factory changes only FAdresse; this call carries the new address to a
// connector made earlier.
void TFabriqueConnecteursClientsSockets::ReconfigurerConnecteur(
    const IPtr<IConnecteurServiceCommunication>& AConnecteur) {
  if (const IPtr<IConnecteurSockets> sockets = As<IConnecteurSockets>(AConnecteur))
    sockets->SetAdresse(FAdresse);
}
