#include "CommunProduits/Base/ParametresRegionaux.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <memory>

namespace {

char16_t PremierCaractere(const icu::UnicodeString& ATexte, char16_t ADefaut) {
  return ATexte.length() > 0 ? ATexte.charAt(0) : ADefaut;
}

String EnString(const icu::UnicodeString& ATexte) {
  return String(reinterpret_cast<const char16_t*>(ATexte.getBuffer()), ATexte.length());
}

TParametresRegionaux& Courants() {
  static TParametresRegionaux parametres =
      TParametresRegionaux::DepuisLocale(icu::Locale::getDefault().getName());
  return parametres;
}

}  // namespace

const TParametresRegionaux& TParametresRegionaux::Invariants() {
  static const TParametresRegionaux invariants;
  return invariants;
}

TParametresRegionaux TParametresRegionaux::DepuisLocale(const char* ALocale) {
  TParametresRegionaux p;
  const icu::Locale locale(ALocale);
  UErrorCode statut = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symboles(locale, statut);
  if (U_SUCCESS(statut)) {
    using S = icu::DecimalFormatSymbols;
    p.SeparateurDecimal = PremierCaractere(symboles.getSymbol(S::kDecimalSeparatorSymbol), u'.');
    p.SeparateurMilliers = PremierCaractere(symboles.getSymbol(S::kGroupingSeparatorSymbol), u',');
    p.SymboleMonetaire = EnString(symboles.getSymbol(S::kCurrencySymbol));
  }
  std::unique_ptr<icu::DateFormat> format(
      icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
  if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get())) {
    icu::UnicodeString motif;
    simple->toPattern(motif);
    p.FormatDateCourte = EnString(motif);
    for (char16_t c : p.FormatDateCourte) {
      if (c == u'/' || c == u'.' || c == u'-') {
        p.SeparateurDate = c;
        break;
      }
    }
  }
  statut = U_ZERO_ERROR;
  const icu::DateFormatSymbols jours(locale, statut);
  if (U_SUCCESS(statut)) {
    int32_t nombre = 0;
    // ICU numbers the days from 1 (Sunday); its first entry is empty.
    const icu::UnicodeString* courts = jours.getShortWeekdays(nombre);
    for (int32_t i = 1; i < nombre && i <= 7; ++i) p.NomsJoursCourts[i - 1] = EnString(courts[i]);
    const icu::UnicodeString* longs = jours.getWeekdays(nombre);
    for (int32_t i = 1; i < nombre && i <= 7; ++i) p.NomsJoursLongs[i - 1] = EnString(longs[i]);
  }
  statut = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> monetaire(icu::NumberFormat::createCurrencyInstance(locale, statut));
  if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(monetaire.get())) {
    icu::UnicodeString motif;
    decimal->toPattern(motif);
    const String m = EnString(motif).substr(0, EnString(motif).find(u';'));
    const size_t symbole = m.find(u'\u00A4');
    if (symbole != String::npos) {
      const bool avant = symbole == 0;
      const char16_t voisin = avant ? (m.size() > 1 ? m[1] : u'#') : m[symbole - 1];
      const bool espace = voisin == u' ' || voisin == u'\u00A0' || voisin == u'\u202F';
      p.FormatMonetaire = (avant ? 0 : 1) + (espace ? 2 : 0);
    }
    p.DecimalesMonetaires = decimal->getMinimumFractionDigits();
  }
  return p;
}

const TParametresRegionaux& ParametresRegionaux() { return Courants(); }

void DefinirParametresRegionaux(const TParametresRegionaux& AParametres) { Courants() = AParametres; }
