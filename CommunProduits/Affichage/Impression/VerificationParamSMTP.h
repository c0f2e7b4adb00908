#pragma once

#include <functional>

// The e-mail kind of the preview has the station's sending parameters checked, and completed by
// the user when they are not, before a run. That check belongs to the console's mail pieces, above
// this library: the program's entry sets it. Unset, the e-mail kind runs nothing. Main thread.
using TVerificationParamSMTP = std::function<bool()>;

void DefinirVerificationParamSMTP(TVerificationParamSMTP AVerification);
// True when the parameters are complete, at once or once completed; false when unset.
bool VerifierParamSMTP();
