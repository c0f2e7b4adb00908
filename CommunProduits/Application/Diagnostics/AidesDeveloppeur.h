#pragma once

#include <cstdint>

#include "CommunProduits/Serialisation/Resultats.h"

// The option of TexteErreurAvecDetail that keeps the text on one line.
inline constexpr uint32_t kDetailSurUneLigne = 0x1;

// The result's message, followed by "Détail :" and the messages of all its sub-results (depth
// first): on one line " (Détail : a - b)", else on lines of their own. The message alone without
// sub-results.
String TexteErreurAvecDetail(IResultat& AResultat, uint32_t AOptions);
