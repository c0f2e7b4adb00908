#pragma once

#include <span>
#include <vector>

#include "CommunProduits/Base/String.h"

// ATexte without its leading and trailing characters up to code 32 (the platform's Trim).
StringView Rogner(StringView ATexte);

// Parts of ATexte between separators, in order. AMaximum 0 gives no part, a negative AMaximum no
// limit; the last allowed part takes the whole rest, separators included. Empty parts between two
// separators are kept, but a separator at the very end adds no empty part, and an empty text
// gives none. With ARogner, each part loses its leading and trailing characters up to code 32.
// An empty separator is never found: the text is one part.
std::vector<String> DecouperChaine(StringView ATexte, StringView ASeparateur, int AMaximum,
                                   bool ARogner);

// Every element followed by ASeparateur (the last one too); a separator or escape character
// inside an element is preceded by AEchappement.
String JoindreAvecEchappement(std::span<const String> AElements, char16_t ASeparateur,
                              char16_t AEchappement);

// Inverse of JoindreAvecEchappement. Raises an Exception "Chaîne de caractères tronquée" when the
// text ends with the escape character or with characters not closed by a separator.
std::vector<String> DecouperAvecEchappement(StringView ATexte, char16_t ASeparateur,
                                            char16_t AEchappement);
