#pragma once

// The "control" field of the console's requests to the OAuth browser gateway: the upper-case
// hexadecimal SHA-256 of the redirection URL, "|", the callback parameter and a secret shared with
// the gateway. Whoever holds the program can recover the secret: the code is a weak check that a
// request comes from the program, nothing more. The secret is never traced or printed.
//
// The secret is a setting kept obfuscated (Offuscation.h) and revealed at each call. The machine
// may override it, for the value the maker's gateway expects, in the key store's HKLM hive (only
// root writes it): key kCleSecretCodeControle, REG_BINARY value kValeurSecretCodeControle holding
// the obfuscated form.

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

inline constexpr char16_t kCleSecretCodeControle[] = u"SOFTWARE\\Morvane\\PasserelleNavigateur";
inline constexpr char16_t kValeurSecretCodeControle[] = u"SecretCodeControle";

TBytes SecretCodeControleOffusqueParDefaut();
// Sets the value once at start-up, while no other thread runs.
void DefinirSecretCodeControleOffusque(const TBytes& ASecretOffusque);
// The machine's override when present, else the value set.
TBytes SecretCodeControleOffusque();

// Raises Exception "Erreur de déssoffuscation." when the secret does not reveal: the request must
// then not be sent.
String CalculerCodeControle(StringView AUrl, StringView AParametre);
