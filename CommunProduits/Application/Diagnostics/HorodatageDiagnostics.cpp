/*
 * Formats clock times for the traces and creates their folders. Times are milliseconds since 1601,
 * shifted to local time before formatting, and the invariant settings keep the separators fixed.
 */
#include "CommunProduits/Application/Diagnostics/HorodatageDiagnostics.h"

#include <cstdlib>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Objets/Temps/DateSysteme.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/Fichiers.h"

String DateHeureLocale(StringView AFormat) {
  return FormaterHeureLocale(AFormat, UTCMsEnHeureLocale(Horloge().UTCMs()));
}

String FormaterHeureLocale(StringView AFormat, int64_t AHeureLocaleMs) {
  return FormatDateTime(AFormat, UTCMsEnDateTime(AHeureLocaleMs, true),
                        TParametresRegionaux::Invariants());
}

String DateHeureLocaleIso8601(int64_t AUTCMs) {
  const int64_t locale = UTCMsEnHeureLocale(AUTCMs);
  const TSystemTime t = UTCMsEnSystemTime(locale);
  const String horodatage =
      Format(u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ",
             {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds});
  // The offset is recovered as local minus UTC. The sign is written apart from the absolute value:
  // -210 minutes gives "-", 3 and 30, hence "-03:30" in place of the final "Z".
  const int64_t minutes = (locale - AUTCMs) / 60000;
  if (minutes == 0) return horodatage;
  const int64_t absolues = std::llabs(minutes);
  return Format(u"%s%s%.02d:%.02d",
                {StringView(horodatage).substr(0, horodatage.size() - 1), minutes > 0 ? u"+" : u"-",
                 int32_t(absolues / 60), int32_t(absolues % 60)});
}

uint32_t CreerDossierDiagnostics(StringView ADossier) {
  // The "/" added to the home keeps "/home/xy" from counting as inside "/home/x".
  const String maison = RacineSysteme().empty() ? DossierPersonnel() : RacineSysteme() + u"/home";
  if (!maison.empty() && ADossier.starts_with(maison + u"/")) return CreerDossiers(ADossier, 0700);
  return CreerDossiersPartages(ADossier);
}
