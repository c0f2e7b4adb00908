/*
 * Converts between calendar dates and the platform's day count, leaving month lengths and date
 * checks to std::chrono. Month and year steps decode the date, move a running month number, then
 * encode the result again.
 */
#include "CommunProduits/Affichage/Widgets/DatesCalendrier.h"

#include <chrono>
#include <cmath>

#include "CommunProduits/Base/FormatDateTime.h"

namespace {

using namespace std::chrono;

constexpr sys_days kOrigine = 1899y / December / 30;

}  // namespace

bool DateValide(int32_t AAnnee, int32_t AMois, int32_t AJour) {
  if (AAnnee < 1 || AAnnee > 9999 || AMois < 1 || AMois > 12 || AJour < 1) return false;
  return year_month_day(year(AAnnee), month(static_cast<unsigned>(AMois)),
                        day(static_cast<unsigned>(AJour)))
      .ok();
}

TDateTime EncoderDate(int32_t AAnnee, int32_t AMois, int32_t AJour) {
  // Counted from the origin: 1900-01-01 gives 2.
  const sys_days jour =
      year(AAnnee) / month(static_cast<unsigned>(AMois)) / day(static_cast<unsigned>(AJour));
  return static_cast<double>((jour - kOrigine).count());
}

TJourCalendrier DecoderDate(TDateTime ADate) {
  const TChampsDateTime champs = DecoderDateTime(ADate);
  return {champs.Annee, champs.Mois, champs.Jour};
}

TDateTime JourEntier(TDateTime ADate) { return std::floor(ADate.Valeur); }

TbsDaysOfWeek JourSemaine(TDateTime ADate) {
  return static_cast<TbsDaysOfWeek>(DecoderDateTime(ADate).JourSemaine);
}

int32_t JoursDuMois(int32_t AAnnee, int32_t AMois) {
  const year_month_day_last fin(year(AAnnee), month_day_last(month(static_cast<unsigned>(AMois))));
  return static_cast<int32_t>(static_cast<unsigned>(fin.day()));
}

TDateTime AjouterMois(TDateTime ADate, int32_t ANombre) {
  const TJourCalendrier jour = DecoderDate(ADate);
  // Months are numbered from year 0, so the division carries into the year. 2024-01-31 plus one
  // month gives 24289, that is year 2024 and month 2, and the day is cut from 31 to 29.
  const int32_t mois = jour.Annee * 12 + (jour.Mois - 1) + ANombre;
  const int32_t annee = mois / 12;
  const int32_t moisDansAnnee = mois % 12 + 1;
  const int32_t quantieme = std::min(jour.Jour, JoursDuMois(annee, moisDansAnnee));
  // Encoding gives midnight, so the time of day is added back.
  return EncoderDate(annee, moisDansAnnee, quantieme) + (ADate - JourEntier(ADate));
}

TDateTime AjouterAnnees(TDateTime ADate, int32_t ANombre) {
  return AjouterMois(ADate, ANombre * 12);
}

TDateTime Maintenant() { return UTCMsEnDateTime(Horloge().UTCMs(), false); }
