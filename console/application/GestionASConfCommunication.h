#pragma once

#include <cstdint>

#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASConfCommunication.h"
#include "console/application/GestionServeurAdministre.h"

// A relay's publication settings as last read (TCP port and listening address, IPv6, UDP
// discovery), attached to its entity and read again at each priority refresh; a refresh that
// cannot reach the relay keeps the copy. The setters go to the relay, and raise "Service non
// recensé %s" when it does not publish the service.
//
// Lifetime: AEntite is not counted: the entity owns its attached objects and outlives them.
// Thread: main thread.
class TGestionASConfCommunication final : public TImplemente<TObjetInterfacable, IActualisable> {
 public:
  KZ_CLASSE(TGestionASConfCommunication, TObjetInterfacable)
  explicit TGestionASConfCommunication(TGestionServeurAdministre& AEntite);

  void Actualiser() override;

  // These make the relay withdraw and publish again its listening socket. While clients are
  // connected the relay refuses, and the user is asked whether to go on without that check: No
  // leaves the setting as it was. Other failures are dropped.
  void SetPortTCP(uint16_t APortTCP);
  void SetIPv6(bool AIPv6);

  void SetActiverUDP(bool AActiver);
  void SetPortUDP(uint16_t APortUDP);
  void SetAdresseGroupeMulticast(const TBytes& AAdresse);

  const TypeParametresConfCommunication& GetParametres() const { return FParametres; }
  const TypeEtatActivationCommunication& GetEtatCommunication() const {
    return FEtatCommunication;
  }
  const String& GetMessageChangementPort() const { return FMessageChangementPort; }

 private:
  // ADepublier is called with the context until it succeeds, the user declines or another
  // failure comes.
  template <class TDepublier>
  void DepublierAvecConfirmation(TDepublier ADepublier);

  const String FMessageChangementPort;
  TGestionServeurAdministre& FEntite;
  TypeParametresConfCommunication FParametres;
  TypeEtatActivationCommunication FEtatCommunication;
};
