/*
 * Works out what a typed text holds and fills a cell record accordingly. RemplirDepuisTexte first
 * makes the cell a plain text, then tries the readers in turn: number, fraction, date, time, and
 * last a number with a mark or a unit. The first that succeeds replaces the plain text; when none
 * does, it stays. The readers share no state, and they change the cell only once their whole text
 * is accepted.
 */
#include "CommunProduits/Affichage/Listes/CelluleDepuisTexte.h"

#include <chrono>
#include <optional>
#include <vector>

#include "CommunProduits/Base/Flottants.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

namespace {

// The hour separator of typed durations.
constexpr char16_t kSeparateurHeures = u'h';

bool EstChiffre(char16_t ACaractere) { return ACaractere >= u'0' && ACaractere <= u'9'; }

bool EstEntier(StringView ATexte) {
  // Nine digits at most, so that Entier cannot overflow: 999,999,999 fits in 32 bits. A sign is
  // refused.
  if (ATexte.empty() || ATexte.size() > 9) return false;
  for (const char16_t c : ATexte)
    if (!EstChiffre(c)) return false;
  return true;
}

// Checks nothing: the text must have passed EstEntier.
int32_t Entier(StringView ATexte) {
  int32_t valeur = 0;
  for (const char16_t c : ATexte) valeur = valeur * 10 + (c - u'0');
  return valeur;
}

std::optional<double> Nombre(StringView ATexte, char16_t ASeparateurDecimal) {
  double valeur = 0;
  if (!TryTexteEnFlottant(ATexte, ASeparateurDecimal, valeur, {.Blancs = false})) return {};
  return valeur;
}

// Parts of ATexte between the separators, each a whole number; none when one is not.
std::optional<std::vector<int32_t>> Entiers(StringView ATexte, char16_t ASeparateur) {
  std::vector<int32_t> entiers;
  for (const String& partie : DecouperChaine(ATexte, StringView(&ASeparateur, 1), -1, false)) {
    if (!EstEntier(partie)) return {};
    entiers.push_back(Entier(partie));
  }
  // A text ending with the separator is refused here, so that "12:30:" does not pass for 12:30.
  if (!ATexte.empty() && ATexte.back() == ASeparateur) return {};
  return entiers;
}

// Two or three numbers in the order of the locale's short date format; the current year when
// there are two. Days since 1899-12-30.
std::optional<double> Date(StringView ATexte, const TParametresRegionaux& AParametres) {
  using namespace std::chrono;
  const auto entiers = Entiers(ATexte, AParametres.SeparateurDate);
  if (!entiers || entiers->size() < 2 || entiers->size() > 3) return {};
  String ordre;
  // Keeps the first occurrence of each letter in its order: "dd/MM/yyyy" gives "DMY". A format
  // lacking one of the three makes the text no date.
  for (const char16_t c : AParametres.FormatDateCourte) {
    const char16_t lettre = c >= u'a' ? static_cast<char16_t>(c - 32) : c;
    if ((lettre == u'D' || lettre == u'M' || lettre == u'Y') && ordre.find(lettre) == String::npos)
      ordre.push_back(lettre);
  }
  if (ordre.size() != 3) return {};
  int32_t jour = 0, mois = 0;
  int32_t annee = static_cast<int32_t>(year_month_day(floor<days>(system_clock::now())).year());
  size_t rang = 0;
  for (const char16_t lettre : ordre) {
    // With two numbers the year's place is skipped without using one up, so in the order YMD
    // "03/15" still gives month 3 and day 15.
    if (lettre == u'Y' && entiers->size() == 2) continue;
    const int32_t valeur = (*entiers)[rang++];
    if (lettre == u'D') jour = valeur;
    if (lettre == u'M') mois = valeur;
    // Two-digit years turn at 50: 49 gives 2049, 50 gives 1950.
    if (lettre == u'Y') annee = valeur < 100 ? valeur + (valeur < 50 ? 2000 : 1900) : valeur;
  }
  const year_month_day date{year(annee), month(static_cast<unsigned>(mois)),
                            day(static_cast<unsigned>(jour))};
  // Refuses days the calendar lacks, such as 31 February, and a month or day of 0.
  if (!date.ok()) return {};
  // 1 January 1900 gives 2.
  return static_cast<double>((sys_days(date) - sys_days(1899y / December / 30)).count());
}

// Hours, minutes and optional seconds with the locale's time separator, as a fraction of a day.
std::optional<double> Heure(StringView ATexte, const TParametresRegionaux& AParametres) {
  const auto entiers = Entiers(ATexte, AParametres.SeparateurHeure);
  if (!entiers || entiers->size() < 2 || entiers->size() > 3) return {};
  const int32_t heures = (*entiers)[0], minutes = (*entiers)[1];
  const int32_t secondes = entiers->size() == 3 ? (*entiers)[2] : 0;
  if (heures > 23 || minutes > 59 || secondes > 59) return {};
  // 12:30 gives 45,000 / 86,400, about 0.5208.
  return (heures * 3600 + minutes * 60 + secondes) / 86'400.0;
}

bool LireNombre(TypeInfosCell& ACellule, StringView ATexte,
                const TParametresRegionaux& AParametres) {
  const auto valeur = Nombre(ATexte, AParametres.SeparateurDecimal);
  if (!valeur) return false;
  int32_t decimales = 0;
  // A whole value shows no decimals, even typed as "3,00"; otherwise the digits after the mark
  // count, "3,25" giving 2.
  if (*valeur != static_cast<double>(static_cast<int64_t>(*valeur))) {
    const size_t marque = ATexte.find(AParametres.SeparateurDecimal);
    decimales = marque == StringView::npos ? 2 : static_cast<int32_t>(ATexte.size() - marque - 1);
  }
  ACellule.CreateNombre(*valeur, decimales, azDefaut, false);
  return true;
}

bool LireFraction(TypeInfosCell& ACellule, StringView ATexte) {
  const size_t barre = ATexte.find(u'/');
  if (barre == StringView::npos) return false;
  StringView numerateur = ATexte.substr(0, barre);
  // The sign is taken off first because EstEntier accepts digits only: "-3/4" gives -0.75. A sign
  // in the denominator is refused.
  const bool negatif = !numerateur.empty() && numerateur[0] == u'-';
  if (negatif) numerateur.remove_prefix(1);
  const StringView denominateur = ATexte.substr(barre + 1);
  if (!EstEntier(numerateur) || !EstEntier(denominateur) || Entier(denominateur) == 0) return false;
  const double valeur = (negatif ? -1.0 : 1.0) * Entier(numerateur) / Entier(denominateur);
  ACellule.CreateValTexte(valeur, u"", ATexte, 2, azDefaut);
  return true;
}

// A number followed by a unit, hours "h" minutes, or a number with another decimal mark: the
// first non-digit after the first character is the mark, the next one ends the number.
void LireNombreAvecMarque(TypeInfosCell& ACellule, StringView AOriginal,
                          const TParametresRegionaux& AParametres) {
  String chiffres(AOriginal);
  std::erase(chiffres, AParametres.SeparateurMilliers);
  size_t marque = 0, arret = 0;
  // Starts at 1 so that a leading minus is not taken for the mark.
  for (size_t i = 1; i < chiffres.size() && arret == 0; ++i) {
    if (EstChiffre(chiffres[i])) continue;
    if (marque == 0)
      marque = i;
    else
      arret = i;
  }
  if (marque == 0) return;
  const bool jusquAuBout = arret == 0;
  // With nothing after the number, arret is the last index, so arret - marque counts the decimals:
  // "12.345" gives 5 - 2 = 3.
  if (jusquAuBout) arret = chiffres.size() - 1;
  const StringView texte = chiffres;
  const char16_t caractereMarque = chiffres[marque];
  // A mark in last place is the unit itself: "12%" gives 12 and "%".
  if (marque == chiffres.size() - 1) {
    if (const auto valeur = Nombre(texte.substr(0, marque), AParametres.SeparateurDecimal))
      ACellule.CreateValTexte(*valeur, texte.substr(marque), AOriginal, 0, azDefaut);
    return;
  }
  if (caractereMarque == kSeparateurHeures) {
    const StringView heures = texte.substr(0, marque), minutes = texte.substr(marque + 1);
    if (!EstEntier(heures) || !EstEntier(minutes)) return;
    // Hours may exceed 23: "36h15" gives 1.5 + 15 / 1440 days. The typed digits are kept as prefix
    // and suffix.
    ACellule.CreateDuree(Entier(heures) / 24.0 + Entier(minutes) / 1440.0, nullptr, azDefaut);
    ACellule.FPrefix = heures;
    ACellule.FSuffix = minutes;
    return;
  }
  // The mark itself serves as decimal separator, which lets "12.5" through where the locale writes
  // a comma.
  const auto valeur =
      Nombre(texte.substr(0, jusquAuBout ? chiffres.size() : arret), caractereMarque);
  if (!valeur) return;
  const auto decimales = static_cast<int32_t>(arret - marque);
  if (jusquAuBout)
    ACellule.CreateNombre(*valeur, decimales, azDefaut, false);
  else
    ACellule.CreateValTexte(*valeur, Rogner(texte.substr(arret)), AOriginal, decimales, azDefaut);
}

}  // namespace

void RemplirDepuisTexte(TypeInfosCell& ACellule, StringView ATexte) {
  if (ATexte.empty()) return;
  ACellule.CreateStd(ATexte, taLeftJustify, u"");
  if (!EstChiffre(ATexte[0]) && ATexte[0] != u'-') return;
  const TParametresRegionaux& parametres = ParametresRegionaux();
  // The fraction comes before the date: "12/05" is 2.4 even where the slash separates dates.
  if (LireNombre(ACellule, ATexte, parametres) || LireFraction(ACellule, ATexte)) return;
  if (const auto date = Date(ATexte, parametres)) {
    ACellule.CreateDate(*date, dfAnnee4Digits, 0);
    return;
  }
  if (const auto heure = Heure(ATexte, parametres)) {
    ACellule.CreateTime(*heure);
    return;
  }
  // Has to stay last: it takes any non-digit for a mark, the slash of a date included.
  LireNombreAvecMarque(ACellule, ATexte, parametres);
}
