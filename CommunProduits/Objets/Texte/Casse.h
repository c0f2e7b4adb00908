#pragma once

#include "CommunProduits/Base/String.h"

// Locale-independent casing, code point by code point (simple case mapping): a letter never
// becomes several ("ß" stays "ß"), so keys and fingerprints keep their length and their value
// on every machine. Lone surrogates are kept as they are.
String MajusculesInvariantes(StringView ATexte);
String MinusculesInvariantes(StringView ATexte);
