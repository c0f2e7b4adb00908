#include "CommunProduits/Objets/Temps/DateSysteme.h"

#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

constexpr int64_t kMsParJour = 86400000;
// Days from 0000-03-01 (the start of a 400-year era counted from March) to 1601-01-01.
constexpr int64_t kJours0000A1601 = 584694;
// The largest value a FILETIME may hold (its sign bit clear), in milliseconds.
constexpr int64_t kMaxMs = INT64_MAX / 10000;

bool EstBissextile(int64_t AAnnee) {
  return AAnnee % 4 == 0 && (AAnnee % 100 != 0 || AAnnee % 400 == 0);
}

int JoursDuMois(int64_t AAnnee, int AMois) {
  static constexpr int kJours[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return AMois == 2 && EstBissextile(AAnnee) ? 29 : kJours[AMois - 1];
}

// Days since 1601-01-01 of a date of year 1601 or later. Years start in March so that the leap
// day ends them.
int64_t JoursDepuisDate(int64_t AAnnee, int AMois, int AJour) {
  const int64_t annee = AMois <= 2 ? AAnnee - 1 : AAnnee;
  const int64_t ere = annee / 400;
  const int64_t anneeDeLEre = annee - ere * 400;
  const int64_t jourDeLAnnee = (153 * (AMois > 2 ? AMois - 3 : AMois + 9) + 2) / 5 + AJour - 1;
  const int64_t jourDeLEre = anneeDeLEre * 365 + anneeDeLEre / 4 - anneeDeLEre / 100 + jourDeLAnnee;
  return ere * 146097 + jourDeLEre - kJours0000A1601;
}

void DateDepuisJours(int64_t AJours, TSystemTime& ADate) {
  const int64_t jours = AJours + kJours0000A1601;
  const int64_t ere = jours / 146097;
  const int64_t jourDeLEre = jours - ere * 146097;
  const int64_t anneeDeLEre =
      (jourDeLEre - jourDeLEre / 1460 + jourDeLEre / 36524 - jourDeLEre / 146096) / 365;
  const int64_t jourDeLAnnee =
      jourDeLEre - (365 * anneeDeLEre + anneeDeLEre / 4 - anneeDeLEre / 100);
  const int64_t moisDepuisMars = (5 * jourDeLAnnee + 2) / 153;
  const int64_t mois = moisDepuisMars < 10 ? moisDepuisMars + 3 : moisDepuisMars - 9;
  ADate.wYear = static_cast<uint16_t>(ere * 400 + anneeDeLEre + (mois <= 2 ? 1 : 0));
  ADate.wMonth = static_cast<uint16_t>(mois);
  ADate.wDay = static_cast<uint16_t>(jourDeLAnnee - (153 * moisDepuisMars + 2) / 5 + 1);
  // 1601-01-01 was a Monday.
  ADate.wDayOfWeek = static_cast<uint16_t>((AJours + 1) % 7);
}

}  // namespace

int64_t FileTimeEnMs(TFileTime AFileTime) { return static_cast<int64_t>(AFileTime.Valeur / 10000); }

TSystemTime UTCMsEnSystemTime(int64_t AUTCMs) {
  if (AUTCMs < 0 || AUTCMs > kMaxMs)
    RaiserErreurSysteme(u"FileTimeToSystemTime", CodesErreur::ParametreIncorrect);
  TSystemTime resultat;
  DateDepuisJours(AUTCMs / kMsParJour, resultat);
  const int64_t ms = AUTCMs % kMsParJour;
  resultat.wHour = static_cast<uint16_t>(ms / 3600000);
  resultat.wMinute = static_cast<uint16_t>(ms / 60000 % 60);
  resultat.wSecond = static_cast<uint16_t>(ms / 1000 % 60);
  resultat.wMilliseconds = static_cast<uint16_t>(ms % 1000);
  return resultat;
}

int64_t SystemTimeEnUTCMs(const TSystemTime& ASystemTime) {
  const TSystemTime& t = ASystemTime;
  if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
      t.wDay > JoursDuMois(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 ||
      t.wMilliseconds > 999)
    RaiserErreurSysteme(u"SystemTimeToFileTime", CodesErreur::ParametreIncorrect);
  return JoursDepuisDate(t.wYear, t.wMonth, t.wDay) * kMsParJour + t.wHour * 3600000 +
         t.wMinute * 60000 + t.wSecond * 1000 + t.wMilliseconds;
}
