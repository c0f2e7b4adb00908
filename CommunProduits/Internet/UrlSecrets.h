#pragma once

#include "CommunProduits/Base/String.h"

// Whether a request to AUrl may carry secrets (client secrets, tokens, passwords): only over
// https, or in clear to a loopback host (127.0.0.0/8, ::1, "localhost"), whose bytes never leave
// the machine. False for a URL that does not split. Any thread.
bool UrlAccepteSecrets(StringView AUrl);

// Raises, where UrlAccepteSecrets refuses, the transport error of a connection that cannot be made
// (EExceptionWinhttp 12029), so that the user reads what a network failure would show.
void VerifierUrlSecrets(StringView AUrl);
