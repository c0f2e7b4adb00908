#pragma once

#include "CommunProduits/Base/String.h"

// Masks of zip entry names: "*" any run (none included), "?" any one character; an empty text
// matches only an empty mask, and "*" or "*.*" any other. Linear in the text's length times the
// pattern's.
bool CorrespondJoker(StringView ATexte, StringView AMasque);

// The name's folder must match the mask's folder when the mask has one, then the file names
// must match; both upper-cased per code point, "\" as separator.
bool CorrespondCheminJoker(StringView ANom, StringView AMasque);

// One mask against an entry's name ("/" or "\"; a folder entry's trailing one dropped). A drive
// ("C:") or UNC prefix of the mask is dropped.
bool CorrespondAuMasque(StringView ANomEntree, bool AEstDossier, StringView AMasque);

// The ";"-separated masks, each trimmed, tried in order; an empty text matches nothing.
bool CorrespondAuxMasques(StringView ANomEntree, bool AEstDossier, StringView AMasques);
