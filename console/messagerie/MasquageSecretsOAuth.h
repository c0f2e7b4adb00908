#pragma once

#include "CommunProduits/Base/String.h"

// The text of an OAuth answer as it may be traced or quoted in a message: the values of
// "access_token", "refresh_token", "id_token", "code" and "device_code", as JSON string members
// or as form items, become "***(n)", n their length in characters. Any thread.
String MasquerSecretsOAuth(StringView ATexte);
