#pragma once

#include "CommunProduits/Communication/Connecteurs/ConnecteurServiceCommunication.h"
#include "CommunProduits/Transports/FiltreSockets.h"

// The listening TCP connector: a service on a listening socket of its address, framed, whose
// accepted peers its filter may refuse. Application thread.
class TConnecteurServeurSockets final
    : public TConnecteurServiceCommunicationDe<IConnecteurSockets> {
 public:
  KZ_CLASSE(TConnecteurServeurSockets, TConnecteurServiceCommunicationDe)

  // AFiltre may be null: every peer stays. Raises what the service's creation raises.
  TConnecteurServeurSockets(const IPtr<IAttente>& AAttente, const IPtr<IFiltreSockets>& AFiltre,
                            const TAdresseSocket& AAdresse,
                            const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs,
                            int32_t AVersionProtocole);

  TAdresseSocket GetAdresse() override { return FAdresse; }
  // A new listening socket and service on AAdresse replace the old ones, stopped first, even for
  // the same address; family 0 leaves the connector without a service (nothing listens).
  void SetAdresse(const TAdresseSocket& AAdresse) override;

 private:
  TAdresseSocket FAdresse;
  const IPtr<IAttente> FAttente;
  const IPtr<IFiltreSockets> FFiltre;
};
