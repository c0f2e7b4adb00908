#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Plateforme/Handles.h"

// The one-line JSON descriptions of channels written to traces.

// The text as a JSON string's content: backslash, quote and control characters escaped, every
// other character as it is.
String EchapperJson(StringView ATexte);

// {"type":"namedpipe","role":"<role>","name":"<pipe name>","id":"CN_<n>","handle":"<h>"}
String DescriptionTubeNomme(StringView ARole, StringView ANom, uint64_t ACanal, THandle AHandle);
// {"type":"tcp","role":"client","localaddress":"<a>","remoteaddress":"<b>","id":"CN_<n>",...}
String DescriptionSocketClient(StringView AAdresseLocale, StringView AAdresseDistante,
                               uint64_t ACanal, THandle AHandle);
// The same with the role "server": an accepted peer's channel.
String DescriptionSocketServeur(StringView AAdresseLocale, StringView AAdresseDistante,
                                uint64_t ACanal, THandle AHandle);
