#pragma once

#include <cstdint>

// The process's exit code as the programs document it (the run time's ExitCode): set by the
// application object and the modes, read by main when the process ends.
int32_t CodeSortieProcessus();
void DefinirCodeSortieProcessus(int32_t ACode);

// The status the process really ends with: 0-255 unchanged, and one row per documented code
// above that range or below 0 (1000-1002 of the service host, -500 to -502 of the closing of
// sibling instances). Any other code is a fault of ours: asserted, 255 in release builds.
int StatutSortieProcessus(int32_t ACode);

// The reverse, over the same rows: the documented code of a status (100 gives 1000); a status
// without a row is its own code.
int32_t CodeDepuisStatutSortie(int AStatut);
