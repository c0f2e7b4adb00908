#pragma once

#include "CommunProduits/Communication/Connecteurs/ConnecteurServiceCommunication.h"

// The TCP client connector: a service on a client socket to its address, framed. Application
// thread.
class TConnecteurClientSocket final : public TConnecteurServiceCommunicationDe<IConnecteurSockets> {
 public:
  KZ_CLASSE(TConnecteurClientSocket, TConnecteurServiceCommunicationDe)

  // Raises what the service's creation raises.
  TConnecteurClientSocket(const IPtr<IAttente>& AAttente, const TAdresseSocket& AAdresse,
                          const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs,
                          int32_t AVersionProtocole);

  TAdresseSocket GetAdresse() override { return FAdresse; }
  // A new service on AAdresse replaces the old one, stopped first, even for the same address;
  // family 0 leaves the connector without a service.
  void SetAdresse(const TAdresseSocket& AAdresse) override;

 private:
  TAdresseSocket FAdresse;
  const IPtr<IAttente> FAttente;
};
