/*
 * Groups cells by a key, then sums or counts each group for a statistics display. SetCellules
 * copies the cells and Calculer does the rest: it fills a table with the cells of statistic kinds,
 * whose extremes decide whether numbers go by intervals, dates by day, month or year, and times by
 * second, minute or hour. The keys made that way gather the cells into groups, sorted from the
 * greatest value to the smallest and coloured by rank. The grouping must be decided before the
 * first key is made, since the keys depend on it.
 */
#include "CommunProduits/Affichage/Listes/StatsListe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>

#include "CommunProduits/Affichage/Listes/TextesCellule.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Flottants.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

KZ_CHAINE_RESSOURCE(StatsListe, GroupesPar, u"groupés par %s");
KZ_CHAINE_RESSOURCE(StatsListe, CleVide, u"<vide>");

namespace {

constexpr std::array<TColor, 10> kCouleursGroupesStats = {0xC0DCC0, 0xFF6666, 0x66FFFF, 0x9966FF,
                                                          0x33CC99, 0xFF9966, 0x66CCFF, 0xFFCC66,
                                                          0x6699FF, 0xFFFF66};
// Distinct texts beyond which the texts group by their first character.
constexpr size_t kTextesDistinctsStats = 30;
// Distinct values from which numbers group by intervals, and their greatest number.
constexpr size_t kValeursDistinctesIntervalles = 31;
constexpr double kIntervallesStats = 10;

enum class TGroupementDateStats : uint8_t { Jour, Mois, Annee };
enum class TGroupementHeureStats : uint8_t { Seconde, Minute, Heure };

// How the keys of numbers, dates and times are made.
struct TGroupementStats {
  // 0: each number its own key.
  double Largeur = 0;
  // The largest number, which closes the last interval rather than opening one of its own.
  double Maximum = 0;
  // The finest units are the defaults and remain when the extremes cannot be read.
  TGroupementDateStats Date = TGroupementDateStats::Jour;
  TGroupementHeureStats Heure = TGroupementHeureStats::Seconde;
};

bool EstGenreTexteStats(TypeDrawCell AGenre) {
  return AGenre == dwTexte || AGenre == dwTel || AGenre == dwMail || AGenre == dwLink;
}

// False for a value no calendar date has (NaN, beyond year 9999).
bool ChampsDateStats(double AValeur, TChampsDateTime& AChamps) {
  try {
    AChamps = DecoderDateTime(AValeur);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

String PremierCaractereStats(const String& ATexte) {
  // A character written as a surrogate pair takes two units; keeping the first alone would leave
  // half a character as the key. An empty text stays empty.
  if (ATexte.size() > 1 && ATexte[0] >= 0xD800 && ATexte[0] <= 0xDBFF) return ATexte.substr(0, 2);
  return ATexte.substr(0, 1);
}

String CleIntervalle(double AValeur, const TGroupementStats& AGroupement) {
  const double largeur = AGroupement.Largeur;
  // Intervals are multiples of the width, not offsets from the minimum: with a width of 10, 25 has
  // rank 2 and falls between 20 and 30, as does 20 itself.
  double rang = std::floor(AValeur / largeur);
  // With a maximum of 100 and a width of 10, the rank would be 10; it is brought back to 9, so 100
  // joins the interval from 90 to 100. A maximum of 95 already has rank 9 and keeps it.
  if (AValeur == AGroupement.Maximum)
    rang = std::min(rang, std::ceil(AGroupement.Maximum / largeur) - 1);
  return Format(u"%.1f < X < %.1f", {rang * largeur, (rang + 1) * largeur});
}

// Makes the text under which a cell is grouped. An empty result is replaced by the empty-key label
// in Calculer.
String CleGroupeStats(TypeInfosCell& ACellule, double AValeur, const TGroupementStats& AGroupement,
                      bool ATextesCoupes) {
  TChampsDateTime champs;
  switch (ACellule.FDrawCell) {
    case dwTexte: {
      const String texte = CalculerTexteCellule(ACellule, iceStat);
      return ATextesCoupes ? PremierCaractereStats(texte) : texte;
    }
    case dwNombre:
    case dwValTexte:
      if (AGroupement.Largeur > 0) return CleIntervalle(AValeur, AGroupement);
      return CalculerTexteCellule(ACellule, iceStat);
    case dwDate:
      // Written as a negation so that NaN is refused along with zero and negative values.
      if (!(AValeur > 0) || !ChampsDateStats(AValeur, champs)) return {};
      switch (AGroupement.Date) {
        case TGroupementDateStats::Annee:
          return Format(u"%d", {champs.Annee});
        case TGroupementDateStats::Mois:
          // Months count from 1 and the table of names from 0.
          return ParametresRegionaux().NomsMoisCourts[static_cast<size_t>(champs.Mois - 1)];
        case TGroupementDateStats::Jour:
          return Format(u"%d", {champs.Jour});
      }
      return {};
    case dwTime:
      // Unlike a date, a time of 0 is accepted: it is midnight.
      if (!ChampsDateStats(AValeur, champs)) return {};
      return Format(u"%d", {AGroupement.Heure == TGroupementHeureStats::Heure    ? champs.Heure
                            : AGroupement.Heure == TGroupementHeureStats::Minute ? champs.Minute
                                                                                 : champs.Seconde});
    case dwCoche:
      // An unticked box has an empty key and so joins the group of empty cells.
      return ACellule.GetCoche() ? u"X" : u"";
    default:
      return CalculerTexteCellule(ACellule, iceStat);
  }
}

// The distinct values of the statistic kinds among the cells of ANiveau (every level below 0),
// and whether the texts are too many to group whole.
size_t CompterValeursDistinctes(std::vector<TypeInfosCell>& ACellules, int32_t ANiveau,
                                bool& ATextesCoupes) {
  std::vector<double> valeurs;
  std::vector<String> textes;
  for (TypeInfosCell& cellule : ACellules) {
    if (ANiveau >= 0 && cellule.Level != ANiveau) continue;
    if (EstGenreStatistique(cellule.FDrawCell)) {
      // A NaN has no place in an ordered set.
      const double valeur = cellule.GetStatDouble();
      if (!std::isnan(valeur)) valeurs.push_back(valeur);
    } else if (EstGenreTexteStats(cellule.FDrawCell) && textes.size() < kTextesDistinctsStats) {
      String texte = CalculerTexteCellule(cellule, iceStat);
      if (std::find(textes.begin(), textes.end(), texte) == textes.end())
        textes.push_back(std::move(texte));
    }
  }
  ATextesCoupes = textes.size() >= kTextesDistinctsStats;
  std::sort(valeurs.begin(), valeurs.end());
  // std::unique drops just neighbouring duplicates, hence the sort before it: 3, 1, 3 becomes 1,
  // 3, 3 and counts 2.
  return static_cast<size_t>(std::unique(valeurs.begin(), valeurs.end()) - valeurs.begin());
}

// How each kind present groups, kinds in the enumeration's order; ASuffixe tells the last one.
TGroupementStats DeciderGroupement(TXiStatsData& AStats, int32_t ANiveau, size_t ADistinctes,
                                   String& ASuffixe) {
  TGroupementStats groupement;
  TFuncResult resultats;
  TChampsDateTime mini, maxi;
  // Besides its answer, this fills the results and both decoded dates, which the cases below read.
  // It is false when the calculation fails or an extreme cannot be decoded.
  const auto extremes = [&](TypeDrawCell AGenre) {
    return CalculerFonctionsStats(AStats, AGenre, -1, ANiveau, resultats) &&
           ChampsDateStats(resultats[ftMin].FValue, mini) &&
           ChampsDateStats(resultats[ftMax].FValue, maxi);
  };
  const auto moisAnnee = [](const TypeInfosCell& ACellule) {
    return FormatDateTime(u"mmm yyyy", ACellule.FValue);
  };
  for (int32_t g = dwDefault; g <= dwSplittedCell; ++g) {
    const auto genre = static_cast<TypeDrawCell>(g);
    if (AStats.GetNombreParType(genre) == 0) continue;
    switch (genre) {
      case dwNombre:
      case dwValTexte: {
        // Intervals need at least 31 distinct values that also make up more than half of the
        // numbers. With 40 distinct among 70 numbers, 80 exceeds 70 and they are grouped; among
        // 100 they keep their own keys.
        if (!CalculerFonctionsStats(AStats, genre, -1, ANiveau, resultats) ||
            ADistinctes < kValeursDistinctesIntervalles ||
            2.0 * static_cast<double>(ADistinctes) <= resultats[ftCnt].FValue)
          break;
        const double maximum = resultats[ftMax].GetStatDouble();
        // Values from 0 to 500 give ten intervals of 50.
        const double largeur = (maximum - resultats[ftMin].GetStatDouble()) /
                               std::min(static_cast<double>(ADistinctes), kIntervallesStats);
        // Equal extremes give a width of 0, and NaN or infinity no usable one: the numbers then
        // keep their own keys.
        if (!(largeur > 0) || !std::isfinite(largeur)) break;
        groupement.Largeur = largeur;
        groupement.Maximum = maximum;
        ASuffixe = Format(u" (%s)",
                          {Format(ChargerChaine(StatsListe_RS_GroupesPar), {FloatToStr(largeur)})});
        break;
      }
      case dwDate:
        if (!extremes(genre)) break;
        if (maxi.Annee - mini.Annee > 2) {
          groupement.Date = TGroupementDateStats::Annee;
          ASuffixe = Format(u"(%d - %d)", {mini.Annee, maxi.Annee});
        } else if (maxi.Mois + 12 * (maxi.Annee - mini.Annee) - mini.Mois > 3) {
          groupement.Date = TGroupementDateStats::Mois;
          ASuffixe =
              Format(u"(%s - %s)", {moisAnnee(resultats[ftMin]), moisAnnee(resultats[ftMax])});
        } else {
          groupement.Date = TGroupementDateStats::Jour;
          ASuffixe = Format(u"(%s)", {moisAnnee(resultats[ftMin])});
        }
        break;
      case dwTime:
        if (!extremes(genre)) break;
        // The largest unit that differs by more than 2 is chosen. From 9:50 to 10:05 the hours
        // differ by 1 and the minutes by 45, so minutes are used; the absolute value matters
        // because the later time has the smaller minute.
        groupement.Heure = std::abs(maxi.Heure - mini.Heure) > 2 ? TGroupementHeureStats::Heure
                           : std::abs(maxi.Minute - mini.Minute) > 2
                               ? TGroupementHeureStats::Minute
                               : TGroupementHeureStats::Seconde;
        break;
      case dwDuree:
        groupement.Heure = TGroupementHeureStats::Heure;
        break;
      default:
        break;
    }
  }
  return groupement;
}

}  // namespace

TXiStatsData::TXiStatsData() { DeclarerChampsArborescence(u"", u"", u"", u"", u"FChampTri", u""); }

void TXiStatsData::AjouterLigne(const TypeInfosCell& ACellule) {
  // Other kinds are not stored, so their count stays at 0 and DeciderGroupement passes over them.
  if (!EstGenreStatistique(ACellule.FDrawCell)) return;
  TLigneData ligne;
  ligne.FColonne = ACellule.FCellPos.X;
  ligne.FLevel = ACellule.Level;
  ligne.FType = ACellule.FDrawCell;
  ligne.FValue = ACellule;
  // The conversion acts on the line's own copy. The kind recorded above, which is also the one
  // counted below, is that of the cell before it.
  ligne.FValue.ConvertToStat();
  AjouterArticle(ligne);
  ++FNombreParType[ligne.FType];
}

void TXiStatsData::Vider() {
  TXiTableAffListe::Vider();
  // The counts must go with the lines, or DeciderGroupement would study kinds that are no longer
  // there.
  FNombreParType.fill(0);
}

bool TXiStatsData::ComparerColonneT(const TLigneData& A, const TLigneData& B, int32_t ACol,
                                    int& AResult) {
  // Column -2 alone has its own order: kind, then column, then level. For the others, false tells
  // the caller that no comparison was made here.
  if (ACol != -2) return false;
  const auto cle = [](const TLigneData& L) {
    return std::tuple(L.FValue.FDrawCell, L.FColonne, L.FLevel);
  };
  AResult = (cle(A) > cle(B)) - (cle(A) < cle(B));
  return true;
}

int TDoubleComparer::Compare(const String& A, const String& B) const {
  const auto valeur = [this](const String& ACle) {
    const auto groupe = FDico->find(ACle);
    if (groupe == FDico->end()) throw EListError(u"Élément introuvable");
    const double v = groupe->second.FValue;
    // NaN ranks below every number; compared as it is, it would break the consistent order that a
    // sort needs.
    return std::isnan(v) ? -std::numeric_limits<double>::infinity() : v;
  };
  const double a = valeur(A), b = valeur(B);
  // The order is descending: 5 against 3 gives -1 and comes first. Equal values give 0, which
  // leaves the stable sort to keep their order.
  return (b > a) - (b < a);
}

// The table belongs to this object, which destroys it in its destructor.
TGenStatsObject::TGenStatsObject() : TImplemente(true), FStats(Creer<TXiStatsData>()) {}

TGenStatsObject::~TGenStatsObject() { Detruire(FStats); }

void TGenStatsObject::SetCellules(int32_t ANiveau, const std::vector<TypeInfosCell>* ACellules) {
  FNiveau = ANiveau;
  // Without cells just the level changes, and the present groups stand until the next calculation.
  if (!ACellules) return;
  FCellules = *ACellules;
  Calculer();
}

void TGenStatsObject::Vider() {
  FCellulesParValeur.clear();
  FCellules.clear();
}

void TGenStatsObject::Calculer() {
  // Earlier results go before the test for an empty list, so that no cells means no groups.
  FCellulesParValeur.clear();
  FValeursGroupees.clear();
  FLibelles.clear();
  FStats->Vider();
  // A suffix left from the cells before would describe a grouping these cells do not have.
  FSuffixe.clear();
  if (FCellules.empty()) return;
  for (const TypeInfosCell& cellule : FCellules) FStats->AjouterLigne(cellule);
  // The table must be filled and sorted before DeciderGroupement queries it.
  FStats->Retrier();
  bool textesCoupes = false;
  const size_t distinctes = CompterValeursDistinctes(FCellules, FNiveau, textesCoupes);
  const TGroupementStats groupement = DeciderGroupement(*FStats, FNiveau, distinctes, FSuffixe);

  // The groups in the order they are met, which the stable sort keeps among equal values.
  TGroupesStats groupes;
  std::vector<String> cles;
  for (size_t i = 0; i < FCellules.size(); ++i) {
    TypeInfosCell& cellule = FCellules[i];
    // Cells of another level and HTML cells enter no group.
    if ((FNiveau >= 1 && cellule.Level != FNiveau) || cellule.FDrawCell == dwHtml) continue;
    String libelle = CalculerTexteCellule(cellule, iceDefault);
    if (!Rogner(libelle).empty()) FLibelles.push_back(std::move(libelle));
    const double valeur = cellule.GetStatDouble();
    String cle = CleGroupeStats(cellule, valeur, groupement, textesCoupes);
    if (cle.empty()) cle = ChargerChaine(StatsListe_RS_CleVide);
    const auto [groupe, nouveau] = groupes.try_emplace(cle);
    // The first cell met gives its group the kind, and the key is listed once.
    if (nouveau) {
      groupe->second.FCaption = cle;
      groupe->second.FType = cellule.FDrawCell;
      cles.push_back(cle);
    }
    // Numbers add up and other kinds count 1 per cell: 5 and 7 under one key give 12, two dates
    // under one key give 2.
    groupe->second.FValue +=
        cellule.FDrawCell == dwNombre || cellule.FDrawCell == dwValTexte ? valeur : 1;
    // These are positions in FCellules, valid as long as that list is not changed.
    FCellulesParValeur[cle].Ajouter(static_cast<int32_t>(i));
  }
  // The comparator looks up the values in this map, so the groups are moved out of it after the
  // sort and not before.
  const TDoubleComparer comparateur = TDoubleComparer::CreateDico(groupes);
  std::stable_sort(cles.begin(), cles.end(), [&comparateur](const String& A, const String& B) {
    return comparateur.Compare(A, B) < 0;
  });
  FValeursGroupees.reserve(cles.size());
  for (size_t i = 0; i < cles.size(); ++i) {
    TGroupedValues& groupe = groupes.at(cles[i]);
    // The colour follows the sorted rank, so the greatest group takes the first one.
    groupe.FColor = CouleurGroupeStatistiques(i);
    FValeursGroupees.push_back(std::move(groupe));
  }
}

TColor CouleurGroupeStatistiques(size_t AIndex) {
  // Beyond ten groups the colours start again: index 10 has the colour of index 0.
  return kCouleursGroupesStats[AIndex % kCouleursGroupesStats.size()];
}
