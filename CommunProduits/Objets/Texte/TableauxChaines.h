#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "CommunProduits/Base/String.h"

// Copies of std::vector<String> share no characters with their source: a copy may be handed to
// another thread as it is.
std::vector<String> TableauChaines(std::initializer_list<StringView> AChaines);
std::vector<String> CopierTableauChaines(std::span<const String> AChaines);

// The non-empty texts with ASeparateur between two of them.
String JoindreNonVides(std::initializer_list<StringView> ATextes, StringView ASeparateur);
String JoindreNonVides(std::span<const String> ATextes, StringView ASeparateur);
