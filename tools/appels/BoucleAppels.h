#pragma once

// Running the application of the call programs: their wait is the console wait, which runs the
// communication services until a condition holds. Application thread.

#include <functional>

#include "CommunProduits/Execution/Attente.h"

// Runs the application through AAttente until AAtteinte holds, checking at least every
// ADelaiMaxMs milliseconds (0: only when something wakes the wait).
void AttendreQue(const IPtr<IAttente>& AAttente, std::function<bool()> AAtteinte,
                 int64_t ADelaiMaxMs = 0);

// True once the standard input has ended; what comes on it is read and ignored. Never blocks.
bool EntreeStandardFermee();
