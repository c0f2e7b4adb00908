#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

// What tells the browser gateway that a request comes from this program: the upper-case
// hexadecimal SHA-256 of the UTF-8 text AUrl + "|" + AEtat + the secret, whose obfuscated bytes
// come from the deployment file. A damaged secret raises "Erreur de déssoffuscation.". Any thread.
String SignatureControle(StringView AUrl, StringView AEtat, const TBytes& ASecretOffusque);
