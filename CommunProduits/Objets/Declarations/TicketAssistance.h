#pragma once

#include "CommunProduits/Base/String.h"

// True for a ticket "1234-A564", "#12356" or "12356" (trimmed), or an empty one not mandatory.
// Otherwise AMessage explains the expected forms, with ANumeroExemple (trimmed, without leading
// zeros) in the example when it is one to nineteen digits, else 16335.
bool VerifierNumeroTicket(StringView ATicket, StringView ANumeroExemple, bool AObligatoire,
                          String& AMessage);
