#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// Texts of times of day and durations held as whole minutes or as hundredths of an hour
// (centihours: 150 is 1 h 30), in the user's locale and the program's own hour separator (9h30).
class TCustomTime {
 public:
  TCustomTime() = delete;

  enum TypeFormatHeure { FH_HeuresMinutesSecondes, FH_HeuresMinutes, FH_CentiemesHeures };

  // Class settings. SeparateurDecimal is the locale's, read by InitialiserParametres (at start-up,
  // and again by whoever replaces the locale settings).
  inline static String SeparateurHeure = u"h";
  inline static String SeparateurDecimal = u".";
  inline static String SuffixeMinutes = u"mn";
  inline static String SuffixeSecondes = u"s";
  static void InitialiserParametres();

  // Hours, a separator, two digits: the hundredths with AEnCentiemes, else the minutes rounded to
  // the nearest (halves up). Separator: none unless AFormat; SeparateurDecimal with AEnCentiemes;
  // else ACarSepar, SeparateurHeure when it is empty. "-" in front of a negative value unless the
  // text is "00" or "0h00".
  static String HeureEnChaine(int32_t AHeureCentieme, bool AEnCentiemes, bool AFormat,
                              StringView ACarSepar);
  // "-1h15"; hours grouped by thousands with AAvecSepMilliers.
  static String MinuteToString(int32_t AMinutes, bool AAvecSepMilliers);
  // Rounded to the nearest hundredth, halves up, sign kept.
  static int32_t MinuteToCentihour(int32_t AMinutes);
  // "1,50"; with AMinimiser "1,5", and "2" for a whole hour.
  static String CentihourToString(int32_t ACentihours, bool AMinimiser);
  // The time of day of a date-time as "09h05".
  static String FormatHeure(double AHeure);
  // Digits grouped by three with a plain blank ("1 234 567"); a negative value is "-" then its
  // magnitude grouped.
  static String GrouperMilliersEspace(int64_t AValeur);
};
