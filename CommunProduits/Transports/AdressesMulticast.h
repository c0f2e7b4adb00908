#pragma once

#include "CommunProduits/Objets/Nombres/Octets.h"

// Checks of the multicast groups of the UDP discovery settings. An address of the other family is
// never in the block.

// Raises "L'adresse du groupe multicast doit être dans la plage d'adresses IP 224.0.0.0 -
// 239.255.255.255." outside 224.0.0.0/4.
void VerifierAdresseMulticastIPv4(const TBytes& AAdresse);
// The same with ff00::/8, its bounds written in the complete format.
void VerifierAdresseMulticastIPv6(const TBytes& AAdresse);
