#pragma once

#include <cstdint>

#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Base/String.h"

// The fields of a date-time of the platform (days since 1899-12-30, the fraction being the time of
// day), proleptic Gregorian calendar; milliseconds rounded to the nearest.
struct TChampsDateTime {
  int32_t Annee = 0;
  int32_t Mois = 0;         // 1 to 12
  int32_t Jour = 0;         // 1 to 31
  int32_t JourSemaine = 0;  // 0 Sunday to 6 Saturday
  int32_t Heure = 0;
  int32_t Minute = 0;
  int32_t Seconde = 0;
  int32_t Milliseconde = 0;
};

// Raises EConvertError for NaN, infinities and dates outside years 1 to 9999.
TChampsDateTime DecoderDateTime(double ADateTime);

// The platform's FormatDateTime, letters in either case: d dd (day), ddd dddd (short and long day
// names), m mm (month, or minutes right after an hour), mmm mmmm (short and long month names),
// yy yyyy, h hh, n nn, s ss, z zzz; "/" writes the date separator and ":" the time separator;
// text between single or double quotes is written as it stands, as is any other character.
// Raises as DecoderDateTime.
String FormatDateTime(StringView AFormat, double ADateTime,
                      const TParametresRegionaux& AParametres = ParametresRegionaux());
