#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// The loaded module (program or shared library) holding AAdresse: its file name without folder
// and its load base. False when the address is in no module with a file name.
bool ModuleDeAdresse(const void* AAdresse, String& ANomFichier, uintptr_t& ABase);
