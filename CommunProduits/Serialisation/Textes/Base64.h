#pragma once

#include <cstdint>
#include <span>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

// Base64 (RFC 4648 alphabet, "=" padding) in lines of ALongueurLigne characters separated by CR LF
// (0: one line).
String EncoderBase64(std::span<const uint8_t> AOctets, size_t ALongueurLigne);
// Characters outside the alphabet (line breaks, blanks) are skipped; decoding stops at "=".
TBytes DecoderBase64(StringView ATexte);
