#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// Writes of the program's own files that fail (journals, settings, the key store): each failure
// is told once per file and cause on standard error and in the system journal, and once more when
// the file is written again, so that a full disk shows without a line at every attempt. The
// program keeps serving either way. Any thread.

// After each write of AChemin: AErreur the Windows code of its failure, 0 when it succeeded.
void SignalerEcriture(StringView AChemin, uint32_t AErreur);
