#pragma once

// The second built-in key, AES-256: it ciphers the answer that a relay's login service gives a
// console when nobody needs to authenticate (AuthentificationNecessaire), IV all zero. The relay
// and the console need the same value, so it is a setting whose default is below, kept only
// obfuscated (Offuscation.h) and revealed when used, like the frames' key beside it
// (CleInterneTrames.h). Never trace or print it.

#include "CommunProduits/Objets/Nombres/Octets.h"

TBytes CleReponseAuthentificationOffusqueeParDefaut();

// The current value, obfuscated.
const TBytes& CleReponseAuthentificationOffusquee();
// Sets the value once at start-up, before any login and while no other thread runs.
void DefinirCleReponseAuthentificationOffusquee(const TBytes& ACleOffusquee);
