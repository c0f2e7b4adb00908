#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// An unsigned number as the platform's integer conversions read it: decimal, or hexadecimal after
// "x", "X", "$" or "0x". False on any other character, on an empty text and on overflow.
bool LireNaturelTexte(StringView ATexte, uint64_t& AValeur);
