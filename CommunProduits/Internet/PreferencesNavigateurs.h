#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "CommunProduits/Base/String.h"

// The proxy settings of the user's browsers and environment, as text to offer: PAC addresses,
// proxies and exceptions. Nothing here changes the configuration.

struct TypeParamProxyNavigateurs {
  std::vector<String> UrlsConfig;
  std::vector<String> Proxies;
  std::vector<String> Exceptions;
};

// The proxy preferences of one Firefox "prefs.js", read in the order Firefox writes them (sorted
// by name) with a cursor that only moves forward: a preference before the previous one found is
// missed. A proxy without its port is left out.
void LirePreferencesProxyFirefox(StringView ATexte, TypeParamProxyNavigateurs& AParam);

// http_proxy and https_proxy (either case; a URL gives its host and port) and no_proxy (split at
// ",", ";" and blanks), read with ALire.
using TLireVariable = String (*)(const char* ANom);
void LireVariablesProxy(TLireVariable ALire, TypeParamProxyNavigateurs& AParam);

// Every Firefox profile holding a "prefs.js" in the profile folders under AHome (".mozilla/firefox"
// and the snap's); a file missing, unreadable or larger than 16 MiB is skipped.
void LireProfilsFirefox(StringView AHome, TypeParamProxyNavigateurs& AParam);
