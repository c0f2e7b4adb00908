#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"

// Fingerprints of the login exchange: the client sends HacherLogin to identify the user, then
// HacherMotDePasse salted with the server's random value. Both sides compute them, so every step
// is part of the protocol. A damaged obfuscated input raises "Erreur de déssoffuscation.".

// SHA-256 of "$" + the login normalised (case and accents ignored, Turkish i) + "$".
TBytes HacherLogin(StringView ALogin);
// HacherLogin of the login's clear text, obfuscated.
TBytes HacherLoginOffusque(const TypeLoginOffusque& ALogin);

// The 64 upper-case hexadecimal digits of SHA-256(alea + password), the password normalised as a
// login (without the "$") when ANormaliser, held as an obfuscated password. The server needs the
// clear password to check it: the stores keep it ciphered at rest.
TypeMotDePasseOffusque HacherMotDePasse(const TypeMotDePasseOffusque& AMotDePasse,
                                        const TypeMotDePasseOffusque& AAlea, bool ANormaliser);
