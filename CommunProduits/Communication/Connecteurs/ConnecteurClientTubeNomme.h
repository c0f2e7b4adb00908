#pragma once

#include "CommunProduits/Communication/Connecteurs/ConnecteurServiceCommunication.h"
#include "CommunProduits/Transports/PointDAttacheTubesNommes.h"

// The named-pipe client connector: a service on a client of the pipe, framed when the pipe is
// read as a byte stream. Without a name it has no service. Application thread.
class TConnecteurClientTubeNomme final : public TConnecteurServiceCommunication {
 public:
  KZ_CLASSE(TConnecteurClientTubeNomme, TConnecteurServiceCommunication)

  // AAccesDesire: the access mask of the pipe (0xC0000000, read and write); AModeLecture: 0
  // byte stream, 2 messages. Raises what the service's creation raises.
  TConnecteurClientTubeNomme(const IPtr<IAttente>& AAttente, StringView ANom,
                             const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs,
                             int32_t AVersionProtocole, uint32_t AAccesDesire,
                             uint32_t AModeLecture);

  // Also accept a server run by a member of the administrators' group (a console's socket).
  void SetServeurAdministrateurAutorise(bool AAutorise);

 private:
  IPtr<TPointDAttacheClientTubeNomme> FPointDAttache;  // null without a name
};
