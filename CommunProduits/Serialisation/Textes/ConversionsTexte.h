#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"

// Numbers, Booleans and date-times read from texts written by the program (files, XML, traces):
// "." as decimal separator whatever the user's locale.

// An optional sign, then decimal digits, or hexadecimal ones after "$", "0x" or "x"; nothing
// around. False on overflow.
bool TryTexteEnEntier64(StringView ATexte, int64_t& AValeur);
bool TryTexteEnEntier32(StringView ATexte, int32_t& AValeur);
// The same without a minus sign, up to 2^64 - 1.
bool TryTexteEnNaturel64(StringView ATexte, uint64_t& AValeur);
// Decimal or scientific notation with "." ("1.5", "-2E-10"), "INF", "-INF" and "NAN".
bool TryTexteEnReel(StringView ATexte, double& AValeur);

// The platform's conversions: EConvertError "'%s' n'est pas une valeur entière correcte", "'%s'
// n'est pas une valeur en virgule flottante correcte", "'%s' n'est pas une valeur booléenne
// correcte". A Boolean is a number (0 false, any other true) or True / False in any case.
int32_t TexteEnEntier32(StringView ATexte);
int64_t TexteEnEntier64(StringView ATexte);
double TexteEnReel(StringView ATexte);
bool TexteEnBooleen(StringView ATexte);

// The 15-digit general text of a double with "." (the platform's FloatToStr, invariant).
String ReelEnTexte(double AValeur);

// "yyyy-mm-ddThh:nn:ss.zzz" then "Z"; with AHeureLocale the value is a local time, and when the
// local zone's offset at that instant is not zero, "+hh:mm" or "-hh:mm" (east of UTC positive)
// replaces "Z".
String DateHeureEnTexte(TDateTime AValeur, bool AHeureLocale);
// Reads that form ("Z" or an offset), giving the instant in UTC or as a local time. Another text
// raises EConvertError "'%s' ne correspond pas à une date et une heure correctes".
TDateTime TexteEnDateHeure(StringView ATexte, bool AEnUTC);
