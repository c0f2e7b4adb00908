#pragma once

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Objets/Nombres/Octets.h"

// Checked payload: the body of a discovery answer sent by UDP between the relay and the console.
// Part of the discovery format: both sides must keep these values. Integers little-endian.
//
//   offset  size  content
//   0       8     kEnteteCorpsVerifie
//   8       4     Crc32(payload, 0xFFFFFFFF) XOR kConstanteControleCorpsVerifie
//   12      n≥1   the payload
inline constexpr uint8_t kEnteteCorpsVerifie[8] = {0x50, 'M', 'o', 'r', 'v', 'n', 'L', 'x'};
inline constexpr uint32_t kConstanteControleCorpsVerifie = 0x5AC3E1B7;
inline constexpr size_t kTailleEnteteCorpsVerifie = 12;

// The payload, or an empty array when the datagram is shorter than 13 bytes or its header or check
// value is wrong. Never raises.
TBytes ExtraireCorpsVerifie(const uint8_t* ADonnees, size_t ATaille);
TBytes ExtraireCorpsVerifie(const TBytes& ADonnees);

// The datagram of a payload. An empty payload gives 12 bytes, which the reader takes for no
// payload.
TBytes ConstruireCorpsVerifie(const TBytes& ACorps);
