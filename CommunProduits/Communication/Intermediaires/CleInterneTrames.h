#pragma once

// The built-in key of the frames (flag 0x100 and every legacy message), AES-256. Every program
// and peer needs the same value, so it is a setting whose default is below, kept only obfuscated
// (Offuscation.h) and revealed when an intermediary is made. Never trace or print it. The default
// is obfuscated under the default obfuscation constants: a program that changes those sets this
// value too.

#include "CommunProduits/Objets/Nombres/Octets.h"

TBytes CleInterneTramesOffusqueeParDefaut();

// The current value, obfuscated.
const TBytes& CleInterneTramesOffusquee();
// Sets the value once at start-up, before any intermediary is made and while no other thread
// runs.
void DefinirCleInterneTramesOffusquee(const TBytes& ACleOffusquee);
