#include "CommunProduits/Objets/Temps/Horodatage.h"

#include <cmath>

#include "CommunProduits/Base/ArithmetiqueSaturee.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Temps/DateSysteme.h"

KZ_CHAINE_RESSOURCE(Horodatage, DateHeureIncorrecte,
                    u"'%s' ne correspond pas à une date et une heure correctes");
KZ_CHAINE_RESSOURCE(Horodatage, EntierIncorrect, u"'%s' n'est pas une valeur entière correcte");

namespace {

constexpr double kMsParJour = 86400000.0;
// The date-time of 1601-01-01 00:00.
constexpr TDateTime kDateTime1601 = -109205.0;
constexpr size_t kLongueurIso8601 = 24;

[[noreturn]] void DateIncorrecte(StringView ATexte) {
  throw Exception(Format(ChargerChaine(Horodatage_RS_DateHeureIncorrecte), {ATexte}));
}

bool SeparateursIso8601Corrects(StringView ATexte) {
  static constexpr struct {
    size_t Position;
    char16_t Caractere;
  } kSeparateurs[] = {{4, u'-'},  {7, u'-'},  {10, u'T'}, {13, u':'},
                      {16, u':'}, {19, u'.'}, {23, u'Z'}};
  if (ATexte.size() != kLongueurIso8601) return false;
  for (const auto& s : kSeparateurs)
    if (ATexte[s.Position] != s.Caractere) return false;
  return true;
}

// Decimal digits only: the run-time's integer conversion also took blanks, a sign or a "$" prefix,
// which no text written by UTCMsEnIso8601 holds.
uint16_t ChampIso8601(StringView ATexte, size_t APosition, size_t ALongueur) {
  const StringView champ = ATexte.substr(APosition, ALongueur);
  uint16_t valeur = 0;
  for (char16_t c : champ) {
    if (c < u'0' || c > u'9')
      throw EConvertError(Format(ChargerChaine(Horodatage_RS_EntierIncorrect), {champ}));
    valeur = static_cast<uint16_t>(valeur * 10 + (c - u'0'));
  }
  return valeur;
}

}  // namespace

int64_t MaintenantTick() { return Horloge().Tick(); }

int64_t TickDans(int64_t ADelai) { return AjouterSature(MaintenantTick(), ADelai); }

int64_t MaintenantUTCMs() { return Horloge().UTCMs(); }

int64_t TickEnUTCMs(int64_t ATick) {
  return AjouterSature(ATick, MaintenantUTCMs() - MaintenantTick());
}

int64_t UTCMsEnTick(int64_t AUTCMs) {
  return AjouterSature(AUTCMs, MaintenantTick() - MaintenantUTCMs());
}

TDateTime UTCMsEnDateTime(int64_t AUTCMs, bool AResterEnUTC) {
  const int64_t ms = AResterEnUTC ? AUTCMs : UTCMsEnHeureLocale(AUTCMs);
  return static_cast<double>(ms) / kMsParJour + kDateTime1601;
}

int64_t DateTimeEnUTCMs(TDateTime ADateTime, bool AEstUTC) {
  const double ms = std::nearbyint((ADateTime - kDateTime1601) * kMsParJour);
  // NaN fails both comparisons.
  if (!(ms >= -0x1p63 && ms < 0x1p63)) throw ERangeError(u"Erreur de vérification d'étendue");
  const int64_t resultat = static_cast<int64_t>(ms);
  return AEstUTC ? resultat : HeureLocaleEnUTCMs(resultat);
}

TDateTime TickEnDateTime(int64_t ATick, bool AResterEnUTC) {
  return UTCMsEnDateTime(TickEnUTCMs(ATick), AResterEnUTC);
}

int64_t DateTimeEnTick(TDateTime ADateTime, bool AEstUTC) {
  return UTCMsEnTick(DateTimeEnUTCMs(ADateTime, AEstUTC));
}

String UTCMsEnIso8601(int64_t AUTCMs) {
  const TSystemTime t = UTCMsEnSystemTime(AUTCMs);
  return Format(u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ",
                {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds});
}

int64_t Iso8601EnUTCMs(StringView ATexte) {
  if (!SeparateursIso8601Corrects(ATexte)) DateIncorrecte(ATexte);
  TSystemTime t;
  t.wYear = ChampIso8601(ATexte, 0, 4);
  t.wMonth = ChampIso8601(ATexte, 5, 2);
  t.wDay = ChampIso8601(ATexte, 8, 2);
  t.wHour = ChampIso8601(ATexte, 11, 2);
  t.wMinute = ChampIso8601(ATexte, 14, 2);
  t.wSecond = ChampIso8601(ATexte, 17, 2);
  t.wMilliseconds = ChampIso8601(ATexte, 20, 3);
  return SystemTimeEnUTCMs(t);
}

String TickEnIso8601(int64_t ATick) { return UTCMsEnIso8601(TickEnUTCMs(ATick)); }

int64_t Iso8601EnTick(StringView ATexte) { return UTCMsEnTick(Iso8601EnUTCMs(ATexte)); }

uint32_t DelaiOuInfini(int64_t AMs) {
  // A wait longer than the 32-bit range is no limit either, rather than a truncated short one.
  if (AMs <= 0 || AMs >= INFINITE) return INFINITE;
  return static_cast<uint32_t>(AMs);
}
