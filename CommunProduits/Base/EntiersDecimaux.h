#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// An optional sign then decimal digits, nothing else (no blank, no prefix); the magnitude saturates
// at APlafond, so a caller's range check also refuses any longer text. False, AValeur untouched,
// for anything else.
bool LireEntierDecimal(StringView ATexte, int64_t APlafond, int64_t& AValeur);
