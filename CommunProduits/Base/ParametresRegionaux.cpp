#include "CommunProduits/Base/ParametresRegionaux.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

char16_t PremierCaractere(const icu::UnicodeString& ATexte, char16_t ADefaut) {
  return ATexte.length() > 0 ? ATexte.charAt(0) : ADefaut;
}

String EnString(const icu::UnicodeString& ATexte) {
  return String(reinterpret_cast<const char16_t*>(ATexte.getBuffer()), ATexte.length());
}

TParametresRegionaux DuProcessus() {
  TParametresRegionaux parametres =
      TParametresRegionaux::DepuisLocale(icu::Locale::getDefault().getName());
  parametres.LireLanguesEnvironnement(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                      std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  return parametres;
}

TParametresRegionaux& Courants() {
  static TParametresRegionaux parametres = DuProcessus();
  return parametres;
}

bool Defini(const char* AValeur) { return AValeur && *AValeur; }

// "fr_FR.UTF-8@euro" -> "fr_FR".
std::string NomSansCodage(std::string_view ANom) {
  return std::string(ANom.substr(0, ANom.find_first_of(".@")));
}

uint16_t LangueDeNom(std::string_view ANom) {
  const std::string nom = NomSansCodage(ANom);
  if (nom.empty() || nom == "C" || nom == "POSIX") return 0;
  return static_cast<uint16_t>(uloc_getLCID(nom.c_str()));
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
    // The stand-alone form: "mars", not the genitive some languages put in a date.
    const icu::UnicodeString* mois =
        jours.getMonths(nombre, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
    for (int32_t i = 0; i < nombre && i < 12; ++i) p.NomsMoisLongs[i] = EnString(mois[i]);
    const icu::UnicodeString* abreges = jours.getMonths(nombre, icu::DateFormatSymbols::STANDALONE,
                                                        icu::DateFormatSymbols::ABBREVIATED);
    for (int32_t i = 0; i < nombre && i < 12; ++i) p.NomsMoisCourts[i] = EnString(abreges[i]);
  }
  statut = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> monetaire(
      icu::NumberFormat::createCurrencyInstance(locale, statut));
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

void TParametresRegionaux::LireLanguesEnvironnement(const char* ALanguage, const char* ALcAll,
                                                    const char* ALcMessages, const char* ALang) {
  LanguesUtilisateur.clear();
  LangueUtilisateurParDefaut = 0;
  const char* locale = Defini(ALcAll) ? ALcAll : Defini(ALcMessages) ? ALcMessages : ALang;
  const std::string nomLocale = Defini(locale) ? NomSansCodage(locale) : "C";
  LangueUtilisateurParDefaut = LangueDeNom(nomLocale);
  if (!Defini(ALanguage) || nomLocale == "C" || nomLocale == "POSIX") return;
  const std::string_view liste(ALanguage);
  for (size_t debut = 0; debut <= liste.size();) {
    const size_t fin = std::min(liste.find(':', debut), liste.size());
    if (const uint16_t langue = LangueDeNom(liste.substr(debut, fin - debut)); langue != 0)
      LanguesUtilisateur.push_back(langue);
    debut = fin + 1;
  }
}

const TParametresRegionaux& ParametresRegionaux() { return Courants(); }

void DefinirParametresRegionaux(const TParametresRegionaux& AParametres) {
  Courants() = AParametres;
}
