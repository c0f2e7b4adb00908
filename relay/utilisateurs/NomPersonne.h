#pragma once

#include <cstdint>
#include <span>

#include "CommunProduits/Base/String.h"

// A person's name in one of the styles 0 to 26 (family name, first names, usual first name,
// civility, initials, in the orders the lists and letters use); 27 to 255 give the empty text.
// The result loses its leading and trailing blanks and control characters.
String FormaterNomPersonne(StringView ANom, std::span<const String> APrenoms,
                           StringView APrenomUsuel, StringView ACivilite, uint8_t AStyle);
