#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// Local-channel names, shared by both programs: a pipe name "\\.\pipe\A\B\C" is the socket
// "<runtime folder>/A/B/C.sock", the runtime folder being the machine's (/run/vevezoqov, under
// the root-folder override in development and tests).

// Each component is percent-encoded where it holds "/", "%" or a control character, or is "."
// or "..", so no name reaches outside the runtime folder. A path longer than a socket may hold
// (107 bytes) becomes "<runtime folder>/Morvane/#" and the first 32 hexadecimal digits of the
// SHA-256 of the UTF-8 name, with ".sock". 123 (ERROR_INVALID_NAME) without the "\\.\pipe\"
// prefix or with nothing after it.
uint32_t CheminSocketLocal(StringView ANomTube, String& AChemin);
