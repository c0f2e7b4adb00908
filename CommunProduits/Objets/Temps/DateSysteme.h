#pragma once

#include <cstdint>

// The system's calendar records: a FILETIME counts 100 ns intervals since 1601-01-01 00:00 UTC; a
// SYSTEMTIME splits an instant into fields of the proleptic Gregorian calendar.
struct TFileTime {
  uint64_t Valeur = 0;
};

struct TSystemTime {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;      // 1 to 12
  uint16_t wDayOfWeek = 0;  // 0 Sunday to 6 Saturday; ignored on input
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;

  bool operator==(const TSystemTime&) const = default;
};

// UTC milliseconds since 1601 of a FILETIME (integer division).
int64_t FileTimeEnMs(TFileTime AFileTime);

// The fields of UTC milliseconds since 1601. Raises the "Erreur interne" exception of
// "FileTimeToSystemTime" (87) for a negative value or one beyond the FILETIME range (year 30828).
TSystemTime UTCMsEnSystemTime(int64_t AUTCMs);

// UTC milliseconds since 1601 of a SYSTEMTIME. Raises the "Erreur interne" exception of
// "SystemTimeToFileTime" (87) for an impossible date or time, or a year outside 1601 to 30827.
int64_t SystemTimeEnUTCMs(const TSystemTime& ASystemTime);
