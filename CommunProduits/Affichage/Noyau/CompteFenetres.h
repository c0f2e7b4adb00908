#pragma once

#include <cstdint>

// The live window handles of the process, as a Windows program's USER object count. Any thread.
int32_t NombreFenetresVivantes();
