#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Plateforme/Horloge.h"

// The program's clocks and time stamps. A tick is a millisecond count since the machine started
// (monotonic: every delay, time-out and last-seen instant); an instant that is stored or sent is a
// count of UTC milliseconds since 1601, or its ISO 8601 text. Both clocks are read from Horloge(),
// separately: two conversions of one value may differ by the clocks' drift between them.
// Free of shared state: any thread.

// The platform's date-time: days since 1899-12-30, the fraction being the time of day. A type of
// its own, so that type descriptions and the per-type registries tell it from double; it converts
// to and from double implicitly, so arithmetic and comparisons are those of doubles.
struct TDateTime {
  double Valeur = 0;

  constexpr TDateTime() = default;
  constexpr TDateTime(double AValeur) : Valeur(AValeur) {}
  constexpr operator double() const { return Valeur; }
  constexpr TDateTime& operator+=(double ADuree) {
    Valeur += ADuree;
    return *this;
  }
  constexpr TDateTime& operator-=(double ADuree) {
    Valeur -= ADuree;
    return *this;
  }
};

int64_t MaintenantTick();
// The tick ADelai ms from now; a delay beyond the range saturates rather than wrapping round.
int64_t TickDans(int64_t ADelai);
int64_t MaintenantUTCMs();

// Values too far to convert saturate at the ends of the 64-bit range.
int64_t TickEnUTCMs(int64_t ATick);
int64_t UTCMsEnTick(int64_t AUTCMs);

// Unless AResterEnUTC, the result is the local time of the process's time zone.
TDateTime UTCMsEnDateTime(int64_t AUTCMs, bool AResterEnUTC);
// Unless AEstUTC, ADateTime is a local time (see HeureLocaleEnUTCMs for the hours that a change of
// offset skips or repeats). A value beyond the 64-bit millisecond range, or NaN, raises
// ERangeError.
int64_t DateTimeEnUTCMs(TDateTime ADateTime, bool AEstUTC);
TDateTime TickEnDateTime(int64_t ATick, bool AResterEnUTC);
int64_t DateTimeEnTick(TDateTime ADateTime, bool AEstUTC);

// "yyyy-mm-ddThh:nn:ss.zzzZ", always UTC. Raises as UTCMsEnSystemTime out of its range.
String UTCMsEnIso8601(int64_t AUTCMs);
// Reads only that form, exactly 24 characters: any other raises the base exception
// "'<text>' ne correspond pas à une date et une heure correctes"; a field that is not a number
// raises EConvertError, an impossible date the "SystemTimeToFileTime" error.
int64_t Iso8601EnUTCMs(StringView ATexte);
String TickEnIso8601(int64_t ATick);
int64_t Iso8601EnTick(StringView ATexte);

// A configured maximum wait as a system wait's time-out: 0 or less means no limit (INFINITE), and
// so does a wait beyond the 32-bit range.
uint32_t DelaiOuInfini(int64_t AMs);
