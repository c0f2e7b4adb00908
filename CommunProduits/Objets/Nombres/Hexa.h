#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

// Hexadecimal text of bytes: two digits per byte, high nibble first.

// A size of 0 or less gives an empty text.
String BufferEnHexa(const uint8_t* ABuffer, int64_t ATaille, bool AMajuscules);
String OctetsEnHexa(const TBytes& AOctets, bool AMajuscules);

// Digits "0"-"9", "A"-"F" and "a"-"f"; false for any other character.
bool ChiffreHexa(char16_t ACaractere, uint8_t& AValeur);

// True only when the text has exactly 2 × ATaille digits, all valid. A text of the wrong length
// writes nothing; at the first bad digit the bytes already decoded stay written.
bool TryHexaEnBuffer(StringView ATexte, uint8_t* ABuffer, int64_t ATaille);
// Raises EConvertError where TryHexaEnBuffer gives false.
void HexaEnBuffer(StringView ATexte, uint8_t* ABuffer, int64_t ATaille);
// The array takes (length div 2) bytes first, so an odd length gives false.
bool TryHexaEnOctets(StringView ATexte, TBytes& AOctets);
