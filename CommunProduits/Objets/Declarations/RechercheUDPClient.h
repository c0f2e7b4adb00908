#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Nombres/Octets.h"

// The multicast groups of the servers' UDP discovery: 239.192.0.48 and ff88::30, in network order.
const TBytes& AdresseMulticastDecouverteIPv4();
const TBytes& AdresseMulticastDecouverteIPv6();

// What a client's discovery search uses.
struct TypeParametresRechercheUDPClient {
  uint16_t Port = 0;
  TBytes AdresseMulticastIPv4;
  TBytes AdresseMulticastIPv6;

  // The port given (the console passes 55200) and copies of the discovery groups.
  static TypeParametresRechercheUDPClient Create(uint16_t APort);
};
