#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Objets/Texte/OptionsComparaison.h"

// What TypeLoginOffusque and TypeMotDePasseOffusque share.
//
// Hexadecimal form (storage and transport): the obfuscated bytes in upper-case hexadecimal, then
// the 8 digits of the packed comparison mode as 4 little-endian bytes ("01000000": ignore case).
// Anyone holding the program can reverse it: whoever stores one keeps it in an owner-only file or
// the key store's user hive.

// The obfuscated UTF-8 bytes of the text without the spaces and control characters (code <= 32)
// at both ends.
TBytes OffusquerSansBlancsExterieurs(StringView AValeur);

String ValeurOffusqueeEnHexa(const TBytes& AValeurOffusquee, TCompareOptions AMode);

// Decodes without checking the obfuscated bytes. A text shorter than 8 characters, of odd length
// or with a character that is no hexadecimal digit raises EConvertError "Valeur héxadécimale
// incorrecte" and leaves the outputs unchanged.
void HexaEnValeurOffusquee(StringView AValeurHexa, TBytes& AValeurOffusquee,
                           TCompareOptions& AMode);

// The union of the two modes.
TCompareOptions UnionModes(TCompareOptions A, TCompareOptions B);
