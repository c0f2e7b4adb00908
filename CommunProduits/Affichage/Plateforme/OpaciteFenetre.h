#pragma once

#include <cstdint>

#include "CommunProduits/Application/MessagesFenetre.h"

// A top-level window's opacity, 0 to 255, where the desktop composites (an uncomposited display
// shows it opaque). False for a window not made yet. Main thread.
bool DefinirOpaciteFenetre(HWND AFenetre, uint8_t AOpacite);
