#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

// The calendar arithmetic of the month calendar and the date edit, on the platform's date-time
// (days since 1899-12-30), proleptic Gregorian. Any thread.

enum TbsDaysOfWeek : uint8_t { Sun, Mon, Tue, Wed, Thu, Fri, Sat };
KZ_DECRIRE_ENUMERATION(TbsDaysOfWeek, Sun, Mon, Tue, Wed, Thu, Fri, Sat)
using TbsDaysOfWeeks = TEnsembleDe<TbsDaysOfWeek>;

struct TJourCalendrier {
  int32_t Annee = 0;
  int32_t Mois = 0;  // 1 to 12
  int32_t Jour = 0;  // 1 to 31
};

// False for an impossible date or a year outside 1 to 9999.
bool DateValide(int32_t AAnnee, int32_t AMois, int32_t AJour);
// The whole date; the caller checks it with DateValide.
TDateTime EncoderDate(int32_t AAnnee, int32_t AMois, int32_t AJour);
// Raises EConvertError out of years 1 to 9999, as DecoderDateTime.
TJourCalendrier DecoderDate(TDateTime ADate);
// The day at midnight.
TDateTime JourEntier(TDateTime ADate);
TbsDaysOfWeek JourSemaine(TDateTime ADate);
int32_t JoursDuMois(int32_t AAnnee, int32_t AMois);
// The same day ANombre months (years) later, the day cut to the month's last one; the time kept.
TDateTime AjouterMois(TDateTime ADate, int32_t ANombre);
TDateTime AjouterAnnees(TDateTime ADate, int32_t ANombre);
// The local date-time of the program's clock.
TDateTime Maintenant();
