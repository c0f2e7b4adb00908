#pragma once

#include <cstdint>

#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Base/String.h"

// Date texts of lists, forms and reports, in the user's locale.

// The platform's set of TypeDateTimeFormat: bit n for the element n.
enum TypeDateTimeFormat : uint8_t {
  dfPrefixeNomJour = 1 << 0,
  dfPrefixeNomJourLong = 1 << 1,
  dfAnnee2Digits = 1 << 2,
  dfAnnee4Digits = 1 << 3,
  dfAvecHeures = 1 << 4,
  dfAvecSecondes = 1 << 5,
};
constexpr TypeDateTimeFormat operator|(TypeDateTimeFormat A, TypeDateTimeFormat B) {
  return static_cast<TypeDateTimeFormat>(static_cast<uint8_t>(A) | static_cast<uint8_t>(B));
}

// What a date entry needs, from the order of D, M and Y in the short date format: the format with
// "/" for the date separator ("dd/mm/yyyy"), the edit mask ("!90\/90\/0000;1;0") and the blank
// text ("00/00/0000"), both with the locale's separator.
struct TMasquesSaisieDate {
  String Format;
  String Masque;
  String TexteVide;
};
TMasquesSaisieDate MasquesSaisieDate(
    const TParametresRegionaux& AParametres = ParametresRegionaux());

// A typed date of one to three numbers separated by the locale's date separator, assigned in the
// short date format's order; the day forced into 1..31, a month other than 0 into 1..12. False,
// nothing assigned, when the first number is missing or 0. Never raises.
bool DecoderDateSaisie(StringView ATexte, int32_t& AAnnee, int32_t& AMois, int32_t& AJour,
                       const TParametresRegionaux& AParametres = ParametresRegionaux());

// The date in the short format's order, the year only with dfAnnee2Digits or dfAnnee4Digits, the
// day name in front with dfPrefixeNomJour or dfPrefixeNomJourLong, and "à" and the time after it
// with dfAvecHeures or dfAvecSecondes. Raises EConvertError for a date-time out of range.
String DateEnChaine(double ADate, uint8_t AFlags);
// "hh:nn", "hh:nn:ss" with dfAvecSecondes.
String HeureEnChaineDT(double ADate, uint8_t AFlags);
// Elapsed time in hours: "25h03", "25h03mn07s" with dfAvecSecondes.
String HeuresCumuleesEnChaine(double ADuree, uint8_t AFlags);
// "du 12/03 au 14/03", "12/03 de 08:00 à 10:30" (one day, dfAvecHeures), or the start's date.
String IntervalleDatesEnChaine(double ADebut, double AFin, uint8_t AFlags);
