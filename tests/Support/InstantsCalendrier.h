#pragma once

#include <cstdint>
#include <ctime>

#include "CommunProduits/Plateforme/Horloge.h"

// UTC (or local wall-clock) milliseconds since 1601 of a calendar time, through the C library.
inline int64_t MsCalendrier(int AAnnee, int AMois, int AJour, int AHeure, int AMinute,
                            int ASeconde = 0, int AMs = 0) {
  tm t{};
  t.tm_year = AAnnee - 1900;
  t.tm_mon = AMois - 1;
  t.tm_mday = AJour;
  t.tm_hour = AHeure;
  t.tm_min = AMinute;
  t.tm_sec = ASeconde;
  return static_cast<int64_t>(timegm(&t)) * 1000 + AMs + kEcartMs1601A1970;
}
