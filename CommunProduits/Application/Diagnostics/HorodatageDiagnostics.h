#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// What the traces and journals share: the local time of the injectable clock in fixed formats,
// and the creation of their folders. Any thread.

// The current local date-time in a FormatDateTime pattern, with "/" and ":" whatever the locale.
String DateHeureLocale(StringView AFormat);
// The same for a local time (UTCMsEnHeureLocale's).
String FormaterHeureLocale(StringView AFormat, int64_t AHeureLocaleMs);

// AUTCMs as local time in ISO 8601 with milliseconds: "yyyy-mm-ddThh:nn:ss.zzz", then "Z" when
// the local offset is zero, else the offset as "+hh:mm" or "-hh:mm".
String DateHeureLocaleIso8601(int64_t AUTCMs);

// Creates a folder of traces with its missing parents: for the user alone (0700) under the
// user's home, else for the administrators (CreerDossiersPartages). 0 or the Windows code.
uint32_t CreerDossierDiagnostics(StringView ADossier);
