#pragma once

#include <utility>
#include <vector>

#include "CommunProduits/Base/String.h"

// The search form of a text: upper case code point by code point, then without diacritics.
String FormeRecherche(StringView ATexte);

// The words of a search, in search form, split at blanks; none for a blank search.
std::vector<String> MotsRecherches(StringView ARecherche);

// The half-open ranges [start, end) of ATexte, 0-based, where each word occurs: for each word,
// from the start and then from the end of its previous occurrence. None when the search form does
// not keep the text's length (decomposed accents), whose positions would then not match.
std::vector<std::pair<size_t, size_t>> PlagesSurlignees(StringView ATexte,
                                                        const std::vector<String>& AMots);
