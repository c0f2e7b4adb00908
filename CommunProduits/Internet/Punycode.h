#pragma once

#include "CommunProduits/Base/String.h"

// RFC 3492 Punycode of a label (the text after "xn--"); UTF-16 surrogate pairs count as one code
// point.
String EncoderPunycode(StringView ALabel);

// Each dot-separated label lower-cased, then "xn--" + its Punycode when it is not ASCII.
String EncoderIdna(StringView ATexte);
