#pragma once

#include "CommunProduits/Communication/Connecteurs/ConnecteurServiceCommunication.h"
#include "CommunProduits/Transports/PointDAttacheTubesNommes.h"

// The named-pipe server connector: a service that listens on the pipe name for local processes,
// framed when the pipe is a byte stream. Without a name it has no service. Application thread.
//
// Who may connect is decided by the local channels, not by a security descriptor: the socket is
// 0660 in a 0750 folder of the administrators' group (0600 and 0700 without that group), and
// every peer is checked by its credentials (same user, root or that group) before the service
// hears of it.
class TConnecteurServeurTubesNommes final : public TConnecteurServiceCommunication {
 public:
  KZ_CLASSE(TConnecteurServeurTubesNommes, TConnecteurServiceCommunication)

  // AModeOuverture: 0x40080003 (duplex, first instance, overlapped): a name another listener
  // holds is refused at activation. AModeTube: 0 byte stream, 4 messages. Raises what the
  // service's creation raises.
  TConnecteurServeurTubesNommes(
      const IPtr<IAttente>& AAttente, StringView ANom,
      const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs,
      int32_t AVersionProtocole, uint32_t AModeOuverture, uint32_t AModeTube);

  // Also accept a peer run by the service user (a console's declaration socket).
  void SetClientServiceAutorise(bool AAutorise);

 private:
  IPtr<TPointDAttacheServeurTubesNommes> FPointDAttache;  // null without a name
};
