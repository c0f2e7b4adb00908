#pragma once

#include <cstdint>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/String.h"

// Messages of failed system calls. A pattern takes three arguments: %0 the error code (a 32-bit
// integer, for "%0:d" or "%0:.8x"), %1 the system's text for it, %2 an extra text (usually the
// name of the failed call). Patterns are translated texts: one that does not fit raises Format's
// EConvertError.

// The usual pattern of a failed system call.
inline constexpr char16_t kPatternErreurInterne[] = u"Erreur interne (%2:s, 0x%0:.8x) : %1:s";

// The calling thread's last error, as a Windows code.
uint32_t DerniereErreurWindows();

// 0 when the call succeeded, else its error; the last error is read only on failure.
uint32_t ErreurWindowsSiEchec(bool AResultat);

// The system's text of ACode (%1) loses its trailing blanks, control characters and full stops; an
// unknown code has an empty text.
String FormaterErreurWindows(StringView APattern, uint32_t ACode, StringView AExtra);
// The "Derniere" forms read the last error before doing anything else: call them right after the
// failed call, before anything that may change errno.
String FormaterDerniereErreurWindows(StringView APattern, StringView AExtra);

// The exceptions are returned for the caller to raise: throw CreerExceptionErreurWindows(...).
Exception CreerExceptionErreurWindows(StringView APattern, uint32_t ACode, StringView AExtra);
Exception CreerExceptionDerniereErreurWindows(StringView APattern, StringView AExtra);

// Raises the "Erreur interne" exception for the failed call ANomAppel, with the last error
// (errno) or the given code.
[[noreturn]] void RaiserErreurSysteme(StringView ANomAppel);
[[noreturn]] void RaiserErreurSysteme(StringView ANomAppel, uint32_t ACode);
