#pragma once

#include "CommunProduits/Base/String.h"

// A title made a safe file name: ligatures expanded, the ASCII best fit of the rest (accents
// dropped, other characters "?"), then every ? * , " ~ / \ < > : | removed. A result "." or ".."
// would name a folder: it becomes "_".
String NormaliserNomFichier(StringView ATexte);
// The same, every blank becoming "_" before the removal.
String NormaliserNomFichierSansEspace(StringView ATexte);
