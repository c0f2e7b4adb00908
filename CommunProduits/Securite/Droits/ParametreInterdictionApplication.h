#pragma once

#include <cstdint>

#include "CommunProduits/Securite/Droits/ParametreSecuriteClientServeur.h"

// Which kinds of application may not connect to which kinds of server: one bit per forbidden
// pair, by the server kind (rows) and the connecting kind (columns):
//
//   server kind \ connecting   HTTP server  relay  web service  data-exchange  client
//   server, or any other kind  0x1          0x2    0x4          0x80           0x8
//   HTTP server                                                                0x10
//   relay                                                                      0x20
//   web service                                                                0x40
//   data-exchange client                                                       0x100
//
// Every other pair has no bit and can never be forbidden; a client as server kind has none
// either. A kind outside the enumeration (read from a peer) counts as "any other kind".
struct TypeParametreInterdictionApplication {
  uint32_t FValeur = 0;

  bool EstInterdit(TypeParametreSecuriteClientServeur AConnectant,
                   TypeParametreSecuriteClientServeur AServeur) const;
  // For a pair without bit, nothing changes.
  void SetInterdit(TypeParametreSecuriteClientServeur AConnectant,
                   TypeParametreSecuriteClientServeur AServeur, bool AInterdit);

  // The bit of a pair, 0 when it has none.
  static uint32_t Bit(TypeParametreSecuriteClientServeur AConnectant,
                      TypeParametreSecuriteClientServeur AServeur);

  friend bool operator==(const TypeParametreInterdictionApplication&,
                         const TypeParametreInterdictionApplication&) = default;
};
