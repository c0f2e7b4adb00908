#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Texte/OptionsComparaison.h"

// Mapping flags of PlierChaine, with the platform's values. Each is used alone.
inline constexpr uint32_t MAP_PRECOMPOSED = 0x20;  // canonical composition (NFC)
inline constexpr uint32_t MAP_COMPOSITE = 0x40;    // canonical decomposition (NFD)
inline constexpr uint32_t MAP_EXPAND_LIGATURES =
    0x2000;  // "œ" -> "oe", "ß" -> "ss", "ﬁ" -> "fi"...

// Folds a text with one of the flags above. Any other flag value, a combination of them or a
// failure of the Unicode library raises an Exception naming "FoldString".
String PlierChaine(StringView ATexte, uint32_t AFlags);

// "Éléphant" -> "Elephant": decomposes, drops the combining marks U+0300 to U+036F, recomposes.
String SupprimerAccents(StringView ATexte);

// "cœur" -> "coeur".
String DevelopperLigatures(StringView ATexte);

// Turkish dotless "ı" (U+0131) -> "i", dotted "İ" (U+0130) -> "I".
String NormaliserITurc(StringView ATexte);

// The form under which logins, passwords and keys are compared and hashed: Turkish i (when asked
// and AOptions is not empty), then accents (coIgnoreNonSpace), then invariant lower case
// (coIgnoreCase). Hashes depend on it: every step must stay as it is.
String NormaliserPourComparaison(StringView ATexte, TCompareOptions AOptions, bool AReglesTurques);
