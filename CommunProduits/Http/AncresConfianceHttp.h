#pragma once

// The trust anchors that every HTTPS connection of the HTTP client verifies its peer against:
// loads them into the new OpenSSL context AContexteTls (an SSL_CTX). False when none could be
// loaded, which refuses the connection. The one place the client's trust comes from.
bool InstallerAncresConfianceHttp(void* AContexteTls);
