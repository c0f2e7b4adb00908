#pragma once

#include <cstdint>

#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Base/String.h"

// "Nom" -> "Nom :" (French typography: a blank before the colon).
String LibelleAvecDeuxPoints(StringView ATexte);

// Digits grouped by three from the right with the locale's thousands separator; a negative value
// is "-" followed by the text of its absolute value (INT64_MIN included).
String EntierAvecSeparateurMilliers(
    int64_t AValeur, const TParametresRegionaux& AParametres = ParametresRegionaux());
