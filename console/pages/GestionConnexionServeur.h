#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"

// How a server reaches its main server, as the server choice page and the status banner see it:
// the address and port it connects to, its link's state, and the switch that connects or
// disconnects it. The application's entities give it through an attached object.
// Thread: main thread.
class IGestionConnexionServeur : public IInterface {
 public:
  static constexpr TGUID IID{"{6B927A2F-FD1C-46A9-906A-621795739739}"};
  using Parent = IInterface;

  // 1 inactive, 2 reconnecting by itself, 3 connected.
  virtual uint8_t EtatConnexion() = 0;
  virtual uint16_t GetPortTcp() = 0;
  virtual void SetPortTcp(uint16_t APortTcp) = 0;
  virtual String GetAdresseIp() = 0;
  virtual void SetAdresseIp(StringView AAdresseIp) = 0;
  // Connects an inactive link; interrupts or ends any other.
  virtual void ConnecterOuDeconnecter() = 0;
};
