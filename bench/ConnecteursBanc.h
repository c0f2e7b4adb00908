#pragma once

// The two ends of a benchmark's channel in one process: a listener and a client of protocol 17,
// on a free loopback TCP port or on the local socket ANomTube.

#include "CommunProduits/Communication/Connecteurs/ConnecteurClientSocket.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurSockets.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurTubesNommes.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "tests/Support/PortsLibres.h"

struct TConnecteursBanc {
  IPtr<IConnecteurServiceCommunication> Serveur;
  IPtr<IConnecteurServiceCommunication> Client;
};

inline TConnecteursBanc CreerConnecteursBanc(
    const IPtr<IAttente>& AAttente, const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabrique,
    bool ATcp, const String& ANomTube) {
  if (ATcp) {
    TAdresseSocket adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
    adresse.DefinirPort(PortLibreEssai());
    return {CreerReference<IConnecteurServiceCommunication, TConnecteurServeurSockets>(
                AAttente, nullptr, adresse, AFabrique, 17),
            CreerReference<IConnecteurServiceCommunication, TConnecteurClientSocket>(
                AAttente, adresse, AFabrique, 17)};
  }
  return {CreerReference<IConnecteurServiceCommunication, TConnecteurServeurTubesNommes>(
              AAttente, ANomTube, AFabrique, 17, 0x40080003, 0),
          CreerReference<IConnecteurServiceCommunication, TConnecteurClientTubeNomme>(
              AAttente, ANomTube, AFabrique, 17, 0xC0000000, 0)};
}
