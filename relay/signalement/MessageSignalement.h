#pragma once

#include <array>
#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

// The values of the server description that the relay answers to discovery requests.
struct TypeDescriptionSignalement {
  String GenreProduit;  // value names
  String GenreApplication;
  String GenreProcess;  // the kind's display name
  std::array<uint32_t, 3> NumeroVersion{};
  String StrVersion;
  String PaysDistribution;
  String Host;
  uint16_t PortTcp = 0;
};

// The description's XML, fixed to the byte: lines joined by CR LF, none after the last, values as
// they stand (not escaped).
String DescriptionSignalement(const TypeDescriptionSignalement& ADescription);
// The answer datagram: the discovery header, the check value and the description in UTF-8.
TBytes ConstruireMessageSignalement(const TypeDescriptionSignalement& ADescription);
