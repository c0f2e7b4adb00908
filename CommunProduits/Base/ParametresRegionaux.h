#pragma once

#include <array>
#include <cstdint>
#include <vector>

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
  // Month names, January first (the platform's LongMonthNames).
  std::array<String, 12> NomsMoisLongs{u"January",   u"February", u"March",    u"April",
                                       u"May",       u"June",     u"July",     u"August",
                                       u"September", u"October",  u"November", u"December"};
  // Abbreviated month names, January first (the platform's ShortMonthNames).
  std::array<String, 12> NomsMoisCourts{u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                        u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  String SymboleMonetaire = u"\u00A4";
  // Position of the currency symbol: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $" (the platform's CurrencyFormat).
  int FormatMonetaire = 0;
  int DecimalesMonetaires = 2;
  // The user's preferred languages (LANGIDs, most wanted first) and default language (0: none),
  // as the environment gives them.
  std::vector<uint16_t> LanguesUtilisateur;
  uint16_t LangueUtilisateurParDefaut = 0;

  static const TParametresRegionaux& Invariants();
  // Settings of a locale known to ICU ("fr_FR", "en_US", ...).
  static TParametresRegionaux DepuisLocale(const char* ALocale);
  // Fills the two language fields from the variables LANGUAGE, LC_ALL, LC_MESSAGES and LANG (null
  // when unset). The default language is the first set of the last three; LANGUAGE's
  // colon-separated entries count only when that locale is not C or POSIX. Names are reduced to
  // language and region ("fr_FR.UTF-8@euro" is fr_FR); names ICU does not know are dropped.
  void LireLanguesEnvironnement(const char* ALanguage, const char* ALcAll, const char* ALcMessages,
                                const char* ALang);
};

// The process-wide settings used for users' texts: the user's locale until a test or the
// language service replaces them. Set them on the main thread before other threads read them.
const TParametresRegionaux& ParametresRegionaux();
void DefinirParametresRegionaux(const TParametresRegionaux& AParametres);
