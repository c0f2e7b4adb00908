// The five statistic functions of one cell kind over the statistic lines.
#include <cmath>
#include <cstdlib>

#include "CommunProduits/Affichage/Listes/StatsListe.h"

namespace {

// Times and durations add whole days, hours and minutes apart: seconds are dropped.
class TSommeHoraire {
 public:
  // Splits a day count into whole days, hours and minutes and adds each to its own total, so 1.5
  // adds 1 day and 12 hours.
  void Ajouter(double AValeur) {
    const double jours = std::trunc(AValeur);
    FJours += jours;
    const double fraction = AValeur - jours;
    // Rounded to the millisecond before the floors, so that a fraction a hair under a full hour
    // through floating-point error still counts as that hour: 0.25 gives 21,600,000 ms, then 6
    // hours and 0 minutes.
    const double ms = std::round(std::fabs(fraction) * 86'400'000);
    // trunc goes towards zero, so the fraction has the sign of the value: -1.25 adds -1 day and -6
    // hours.
    const double signe = fraction < 0 ? -1 : 1;
    FHeures += signe * std::floor(ms / 3'600'000);
    FMinutes += signe * std::fmod(std::floor(ms / 60'000), 60);
  }
  // The totals need no carry: two values of 0.75 leave 36 hours, and 36 / 24 gives 1.5 days.
  double Total() const { return FJours + FHeures / 24 + FMinutes / 1440; }

 private:
  double FJours = 0, FHeures = 0, FMinutes = 0;
};

bool EstGenreHoraire(TypeDrawCell AGenre) { return AGenre == dwTime || AGenre == dwDuree; }

// ANombre must be above zero. A kind that fills only one of the two results leaves the other at
// the zero the caller put there.
void RemplirSommeEtMoyenne(TFuncResult& R, TypeDrawCell AGenre, const TypeInfosCell& AModele,
                           double ASomme, int32_t ANombre) {
  const double moyenne = ASomme / ANombre;
  TypeInfosCell& somme = R[ftSum];
  TypeInfosCell& moy = R[ftAvg];
  switch (AGenre) {
    case dwNombre:
      somme.CreateNombre(ASomme, 2, azDefaut, false);
      moy.CreateNombre(moyenne, 2, azDefaut, false);
      break;
    case dwCurrency:
      // The amount is passed as an integer in ten-thousandths: 12.5 becomes 125,000.
      somme.CreateMonetaire(std::llround(ASomme * 10'000), 0, AModele.FSuffix, false);
      moy.CreateMonetaire(std::llround(moyenne * 10'000), 0, AModele.FSuffix, false);
      break;
    case dwDate:
      // Adding dates gives no usable date, so the sum is fixed at 0 and only the average carries a
      // value.
      somme.CreateDate(0, dfAnnee4Digits, 0);
      moy.CreateDate(moyenne, AModele.FDateFormat, 0);
      break;
    case dwTime:
      // As for dates, the accumulated sum serves only the average.
      somme.CreateTime(0);
      moy.CreateTime(moyenne);
      break;
    case dwDuree:
      if (AModele.FAvecFormatDuree)
        somme.CreateDureeAvecFormat(ASomme, AModele.FIOutilDuree, AModele.FFormatDuree, azDefaut);
      else
        somme.CreateDuree(ASomme, AModele.FIOutilDuree, azDefaut);
      moy.CreateDuree(moyenne, AModele.FIOutilDuree, azDefaut);
      break;
    case dwCoche:
      // The sum of a check box column is the number of lines counted, not their added values; the
      // average stays zero.
      somme.CreateNombre(ANombre, 0, azDefaut, false);
      break;
    case dwValTexte:
      somme.CreateValTexte(ASomme, AModele.FSuffix, u"", 2, azDefaut);
      moy.CreateValTexte(moyenne, AModele.FSuffix, u"", 2, azDefaut);
      break;
    case dwNote:
      somme.CreateNote(nullptr, ASomme, true, false, true, false);
      moy.CreateNote(nullptr, moyenne, true, false, true, false);
      break;
    case dwNoteBareme:
      somme.CreateNoteBareme(nullptr, ASomme, AModele.FBareme);
      moy.CreateNoteBareme(nullptr, ASomme / AModele.FBareme / ANombre, AModele.FBareme);
      break;
    case dwCoeff:
      somme.CreateCoefficient(nullptr, ASomme, true);
      moy.CreateCoefficient(nullptr, moyenne, true);
      break;
    case dwBareme:
      somme.CreateBareme(nullptr, ASomme, true);
      moy.CreateBareme(nullptr, moyenne, true);
      break;
    case dwBonus:
      somme.CreateBonus(nullptr, ASomme);
      moy.CreateBonus(nullptr, moyenne);
      break;
    default:  // dwPeriode keeps its zeros
      break;
  }
}

}  // namespace

// Kinds that may enter the statistics. dwPeriode is accepted although it has no sum or average,
// since its count, minimum and maximum are still filled.
bool EstGenreStatistique(TypeDrawCell AGenre) {
  switch (AGenre) {
    case dwNombre:
    case dwCurrency:
    case dwDate:
    case dwPeriode:
    case dwTime:
    case dwDuree:
    case dwCoche:
    case dwValTexte:
    case dwNote:
    case dwNoteBareme:
    case dwCoeff:
    case dwBareme:
    case dwBonus:
      return true;
    default:
      return false;
  }
}

// One pass over the lines gathers the sum, the extremes and the count. A negative AColonne or
// ANiveau turns that filter off. False means that the kind has no statistics or that no line gave
// a value, and the results are then plain zeros.
bool CalculerFonctionsStats(TXiStatsData& AStats, TypeDrawCell AGenre, int32_t AColonne,
                            int32_t ANiveau, TFuncResult& AResultats) {
  for (TypeInfosCell& resultat : AResultats) resultat.CreateNombre(0, 0, azDefaut, false);
  if (!EstGenreStatistique(AGenre)) return false;
  // The lines stay in place while they are read: pointers into the table, copied at the end.
  const TypeInfosCell* modele = nullptr;
  const TypeInfosCell* minimum = nullptr;
  const TypeInfosCell* maximum = nullptr;
  double valeurMin = 0, valeurMax = 0, somme = 0;
  TSommeHoraire sommeHoraire;
  int32_t nombre = 0;
  for (const uint32_t numero : AStats.GetNumerosArticles()) {
    const TLigneData& ligne = *AStats.Contenu(numero);
    if (ligne.FType != AGenre || (AColonne >= 0 && ligne.FColonne != AColonne) ||
        (ANiveau >= 0 && ligne.FLevel != ANiveau))
      continue;
    // Taken before the NaN test, so the suffix, scale or format of the results comes from the last
    // matching line, even one without a value.
    modele = &ligne.FValue;
    const double valeur = ligne.FValue.GetStatDouble();
    // A line without a value enters neither the count nor the average's divisor.
    if (std::isnan(valeur)) continue;
    if (EstGenreHoraire(AGenre))
      sommeHoraire.Ajouter(valeur);
    else
      somme += valeur;
    // The null pointer marks that no value was seen yet, so the starting 0 is not taken for a
    // minimum. The strict comparison keeps the first of equal values.
    if (!minimum || valeur < valeurMin) {
      minimum = &ligne.FValue;
      valeurMin = valeur;
    }
    if (!maximum || valeur > valeurMax) {
      maximum = &ligne.FValue;
      valeurMax = valeur;
    }
    ++nombre;
  }
  // Past this point the count divides safely and both extremes point to a cell.
  if (nombre == 0) return false;
  if (EstGenreHoraire(AGenre)) somme = sommeHoraire.Total();
  AResultats[ftCnt].CreateNombre(nombre, 0, azDefaut, false);
  AResultats[ftMin] = *minimum;
  AResultats[ftMax] = *maximum;
  RemplirSommeEtMoyenne(AResultats, AGenre, *modele, somme, nombre);
  return true;
}
