#pragma once

#include "CommunProduits/Base/String.h"

// The "mailto:" address of a mail cell. The cell's text is one address: what follows its first
// "?" is dropped and "%", "#", "&" and blanks are percent-encoded, so that no header, body or
// attachment reaches the mail program. Empty for an empty address.
String AdresseMailto(StringView AAdresse);
