#pragma once

#include <array>

#include "CommunProduits/Base/String.h"

// What texts shown to users take from the locale (the platform's format settings). Files, traces
// and journals use Invariants() instead, so that what is written can be read back anywhere.
struct TParametresRegionaux {
  char16_t SeparateurDecimal = u'.';
  char16_t SeparateurMilliers = u',';
  char16_t SeparateurDate = u'/';
  char16_t SeparateurHeure = u':';
  String FormatDateCourte = u"MM/dd/yyyy";
  // Day names, Sunday first (the platform's ShortDayNames and LongDayNames).
  std::array<String, 7> NomsJoursCourts{u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  std::array<String, 7> NomsJoursLongs{u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                       u"Thursday", u"Friday", u"Saturday"};
  String SymboleMonetaire = u"\u00A4";
  // Position of the currency symbol: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $" (the platform's CurrencyFormat).
  int FormatMonetaire = 0;
  int DecimalesMonetaires = 2;

  static const TParametresRegionaux& Invariants();
  // Settings of a locale known to ICU ("fr_FR", "en_US", ...).
  static TParametresRegionaux DepuisLocale(const char* ALocale);
};

// The process-wide settings used for users' texts: the user's locale until a test or the
// language service replaces them. Set them on the main thread before other threads read them.
const TParametresRegionaux& ParametresRegionaux();
void DefinirParametresRegionaux(const TParametresRegionaux& AParametres);
