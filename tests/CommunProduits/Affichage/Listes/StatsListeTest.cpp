// The five functions per cell kind and the groups of a column, under French settings: extremes,
// time sums without seconds, check counts, NaN values, filters; interval, date, time and text
// keys; equal-valued groups all kept in the order met; colours by decreasing value.
#include "CommunProduits/Affichage/Listes/StatsListe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Widgets/DatesCalendrier.h"
#include "CommunProduits/Base/Format.h"
#include "tests/Support/Affichage/Listes/SourceStatsEssai.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

using TCellulesStat = std::vector<TypeInfosCell>;

// Takes the cell by value and returns it with its place filled in, so the helpers below can pass a
// cell they have just built. The column and level set here are what the filters of the calculation
// look at; the row is 0 throughout.
TypeInfosCell PlaceStat(TypeInfosCell ACellule, int32_t ACol, int32_t ANiveau) {
  ACellule.FCellPos = {ACol, 0};
  ACellule.Level = ANiveau;
  return ACellule;
}
TypeInfosCell NombreStat(double AValeur, int32_t ACol = 1, int32_t ANiveau = 0) {
  return PlaceStat(TypeInfosCell().CreateNombre(AValeur, 0, azVide, false), ACol, ANiveau);
}
// A time is a fraction of a day: 1:30:00 is 5400 / 86400 = 0.0625. The divisor is a floating-point
// number, as an integer division would give 0 for every time of the day.
double JourStat(int AHeure, int AMinute, int ASeconde) {
  return (AHeure * 3600 + AMinute * 60 + ASeconde) / 86'400.0;
}
TypeInfosCell HeureStat(int AHeure, int AMinute, int ASeconde = 0) {
  return PlaceStat(TypeInfosCell().CreateTime(JourStat(AHeure, AMinute, ASeconde)), 1, 0);
}
TypeInfosCell CocheStat(bool ACochee) {
  return PlaceStat(
      TypeInfosCell().CreateCoche(ACochee ? csCocheVerteAvecCadre : csCocheVideAvecCadre, false), 1,
      0);
}
TypeInfosCell TexteStat(StringView ATexte, int32_t ANiveau = 0) {
  return PlaceStat(TypeInfosCell().CreateStd(ATexte, taLeftJustify, u""), 1, ANiveau);
}
TypeInfosCell DateStat(int32_t AAnnee, int32_t AMois, int32_t AJour) {
  return PlaceStat(TypeInfosCell().CreateDate(EncoderDate(AAnnee, AMois, AJour), 0, 0), 1, 0);
}
TypeInfosCell NoteStat(TypeNote ANote) {
  return PlaceStat(TypeInfosCell().CreateNote(nullptr, ANote, true, false, true, false), 1, 0);
}

// R is indexed by function (ftMin, ftMax, ftSum, ftAvg, ftCnt). Compte is the calculation's own
// answer, true once at least one cell was counted.
struct TFonctionsStat {
  TFuncResult R;
  bool Compte = false;
};

// Leaving ACol or ANiveau at -1 applies no filter on it. The table lives only for the calculation,
// so the results in R must stand on their own after it is destroyed.
TFonctionsStat FonctionsStat(const TCellulesStat& ACellules, TypeDrawCell AGenre, int32_t ACol = -1,
                             int32_t ANiveau = -1) {
  TXiStatsData* table = Creer<TXiStatsData>();
  for (const TypeInfosCell& cellule : ACellules) table->AjouterLigne(cellule);
  TFonctionsStat f;
  f.Compte = CalculerFonctionsStats(*table, AGenre, ACol, ANiveau, f.R);
  Detruire(table);
  return f;
}

class StatsListe : public testing::Test {
 protected:
  // The cells are passed by address, and some tests give a temporary vector that is gone by the
  // time they read the groups. The source's results therefore must not refer back to it.
  IPtr<TSourceStatsEssai> Source(const TCellulesStat& ACellules, int32_t ANiveau = 0) {
    IPtr<TSourceStatsEssai> source = CreerReference<TSourceStatsEssai>();
    source->SetCellules(ANiveau, &ACellules);
    return source;
  }
  // Keeps the order of the groups, so comparing the result checks the sorting as well as the
  // names.
  static std::vector<std::string> Cles(TSourceStatsEssai& ASource) {
    std::vector<std::string> cles;
    for (const TGroupedValues& groupe : ASource.GetValeursGroupees())
      cles.push_back(EnUtf8(groupe.FCaption));
    return cles;
  }

  // As a member it is in place before the test body starts and until after it ends. Expected texts
  // such as "6,00", "20,0 < X < 30,0" and "févr." depend on it.
  TParametresRegionauxInjectes FFrancais{ParametresFrancais()};
};

TEST_F(StatsListe, TheFiveFunctionsOfEachKind) {
  // The 59 seconds are kept in the maximum, which is the cell's own value, but not in the average:
  // (90 + 165) / 2 = 127.5 minutes, or 2:07:30.
  const double h0130 = JourStat(1, 30, 0), h0245 = JourStat(2, 45, 59);
  const struct {
    const char* Nom;
    TCellulesStat Cellules;
    TypeDrawCell Genre;
    // The all-negative case guards the starting values: a maximum begun at 0 would never come down
    // to -3.
    double Min, Max, Somme, Moyenne;
    // Counts only the cells that took part: 2 of the 3 notes, as the absent one is left out, and 1
    // of the 2 cells in the mixed case.
    int32_t Nombre;
    // The sum keeps the kind of its cells except for checks, where it is a count and so a plain
    // number.
    TypeDrawCell GenreSomme;
  } cas[] = {
      {"nombres",
       {NombreStat(3), NombreStat(-2), NombreStat(5)},
       dwNombre,
       -2,
       5,
       6,
       2,
       3,
       dwNombre},
      {"tous negatifs",
       {NombreStat(-7), NombreStat(-3), NombreStat(-5)},
       dwNombre,
       -7,
       -3,
       -15,
       -5,
       3,
       dwNombre},
      // 1 h 30 + 2 h 45 (the seconds dropped) = 4 h 15; the sum cell of times holds 0.
      {"heures",
       {HeureStat(1, 30), HeureStat(2, 45, 59)},
       dwTime,
       h0130,
       h0245,
       0,
       JourStat(2, 7, 30),
       2,
       dwTime},
      // The sum of checks is the number of check cells; their average stays 0.
      {"coches",
       {CocheStat(false), CocheStat(true), CocheStat(false), CocheStat(true), CocheStat(false)},
       dwCoche,
       0,
       1,
       5,
       0,
       5,
       dwNombre},
      {"notes sans l'absent",
       {NoteStat(12), NoteStat(NoteAbsent), NoteStat(8)},
       dwNote,
       8,
       12,
       20,
       10,
       2,
       dwNote},
      {"une autre sorte de cellules",
       {NombreStat(3), TexteStat(u"a")},
       dwNombre,
       3,
       3,
       3,
       3,
       1,
       dwNombre},
  };
  for (const auto& c : cas) {
    const TFonctionsStat f = FonctionsStat(c.Cellules, c.Genre);
    EXPECT_TRUE(f.Compte) << c.Nom;
    // The extremes are compared exactly because they are values taken from cells. The sum and
    // average are computed, so they get a tolerance.
    EXPECT_EQ(f.R[ftMin].GetStatDouble(), c.Min) << c.Nom;
    EXPECT_EQ(f.R[ftMax].GetStatDouble(), c.Max) << c.Nom;
    EXPECT_NEAR(f.R[ftSum].GetStatDouble(), c.Somme, 1e-9) << c.Nom;
    EXPECT_EQ(f.R[ftSum].FDrawCell, c.GenreSomme) << c.Nom;
    EXPECT_NEAR(f.R[ftAvg].GetStatDouble(), c.Moyenne, 1e-9) << c.Nom;
    // The count is a plain number whatever kind of cell was counted.
    EXPECT_EQ(f.R[ftCnt].FDrawCell, dwNombre) << c.Nom;
    EXPECT_EQ(f.R[ftCnt].FValue, c.Nombre) << c.Nom;
  }
  TFonctionsStat nombres = FonctionsStat({NombreStat(3), NombreStat(-2), NombreStat(5)}, dwNombre);
  // The sum is shown with two decimals and the count with none, though both come from the same
  // whole numbers.
  EXPECT_EQ(nombres.R[ftSum].FDigit, 2);
  EXPECT_EQ(EnUtf8(nombres.R[ftSum].ToString(iceDefault)), "6,00");
  EXPECT_EQ(EnUtf8(nombres.R[ftCnt].ToString(iceDefault)), "3");
  // Currencies sum to four decimals.
  const TFonctionsStat monnaies =
      FonctionsStat({TypeInfosCell().CreateMonetaire(12'345, 2, u"€", false),
                     TypeInfosCell().CreateMonetaire(20'000, 2, u"€", false)},
                    dwCurrency);
  // The raw integers simply add up, 12 345 + 20 000 = 32 345, and the sum takes over the cells'
  // suffix.
  EXPECT_EQ(monnaies.R[ftSum].FCurrency, 32'345);
  EXPECT_EQ(EnUtf8(monnaies.R[ftSum].FSuffix), "€");
}

TEST_F(StatsListe, KindsWithoutStatisticsGiveFiveZeroNumbersAndFalse) {
  // The number 4 is among the cells on purpose: it must not be counted when a kind without
  // statistics is asked for.
  for (const TypeDrawCell genre : {dwTexte, dwHtml, dwDefault}) {
    const TFonctionsStat f = FonctionsStat({TexteStat(u"a"), NombreStat(4)}, genre);
    EXPECT_FALSE(f.Compte) << static_cast<int>(genre);
    // All five results must be filled in even when the answer is false, so a caller can show them
    // without checking it.
    for (const TypeInfosCell& resultat : f.R) {
      EXPECT_EQ(resultat.FDrawCell, dwNombre);
      EXPECT_EQ(resultat.FValue, 0);
    }
  }
  // A statistic kind with nothing of it, and with only NaN values, counts nothing either.
  EXPECT_FALSE(FonctionsStat({TexteStat(u"a")}, dwNombre).Compte);
  // An absent note is of the right kind but has no value, so it does not make the answer true.
  EXPECT_FALSE(FonctionsStat({NoteStat(NoteAbsent)}, dwNote).Compte);
}

TEST_F(StatsListe, ColumnAndLevelFiltersAndTiesKeepTheFirstCell) {
  // As value (column, level), the cells are 4 (1, 0), 4 (2, 1), 9 (2, 0) and 9 (1, 1). Column 2
  // alone gives 4 + 9 = 13, level 1 alone also 4 + 9 = 13, and column 1 with level 0 leaves just
  // the first 4.
  const TCellulesStat cellules{NombreStat(4, 1, 0), NombreStat(4, 2, 1), NombreStat(9, 2, 0),
                               NombreStat(9, 1, 1)};
  EXPECT_EQ(FonctionsStat(cellules, dwNombre).R[ftCnt].FValue, 4);
  EXPECT_EQ(FonctionsStat(cellules, dwNombre, 2).R[ftSum].FValue, 13);
  EXPECT_EQ(FonctionsStat(cellules, dwNombre, -1, 1).R[ftSum].FValue, 13);
  EXPECT_EQ(FonctionsStat(cellules, dwNombre, 1, 0).R[ftSum].FValue, 4);
  EXPECT_FALSE(FonctionsStat(cellules, dwNombre, 3).Compte);
  // Only -1 means every column. If 0 were taken for "no filter", this would count four cells.
  EXPECT_FALSE(FonctionsStat(cellules, dwNombre, 0).Compte) << "column 0 is a column of its own";
  const TFonctionsStat toutes = FonctionsStat(cellules, dwNombre);
  // Both extremes occur twice. The first 4 met is in column 1 and the first 9 in column 2, so a
  // later equal value must not replace the one held.
  EXPECT_EQ(toutes.R[ftMin].FCellPos.X, 1);
  EXPECT_EQ(toutes.R[ftMax].FCellPos.X, 2);
  // The results are the statistics look of the cells.
  EXPECT_EQ(toutes.R[ftMin].FLookCell, lcTotal);
}

TEST_F(StatsListe, TheLinesAreCountedByKindAndOrderedByKindColumnAndLevel) {
  TXiStatsData* table = Creer<TXiStatsData>();
  for (const TypeInfosCell& cellule : {DateStat(2024, 1, 1), NombreStat(1, 3, 0), TexteStat(u"a"),
                                       NombreStat(2, 1, 2), NombreStat(3, 1, 1)})
    table->AjouterLigne(cellule);
  // Puts the lines in order before they are read by rank below: numbers before the date, then by
  // column, then by level. Value 3 (column 1, level 1) comes before 2 (column 1, level 2), and 1
  // (column 3) follows.
  table->Retrier();
  EXPECT_EQ(table->GetNombreParType(dwNombre), 3);
  EXPECT_EQ(table->GetNombreParType(dwDate), 1);
  // The text cell was added like the others but has no statistics, so the table does not keep it:
  // five cells in, four lines out.
  EXPECT_EQ(table->GetNombreParType(dwTexte), 0);
  std::vector<double> ordre;
  // Ranks start at 1 and run up to the number of lines, inclusive.
  for (int32_t rang = 1; rang <= table->GetNombreLignes(); ++rang)
    ordre.push_back(table->Contenu(table->GetNumeroDuRang(rang))->FValue.FValue);
  EXPECT_EQ(ordre, (std::vector<double>{3, 2, 1, EncoderDate(2024, 1, 1)}));
  // Emptying must reset the counts by kind along with the lines, or the next calculation would
  // start from old counts.
  table->Vider();
  EXPECT_EQ(table->GetNombreParType(dwNombre), 0);
  EXPECT_EQ(table->NombreArticles(), 0);
  Detruire(table);
}

TEST_F(StatsListe, ManyDistinctNumbersGroupInTenIntervalsWithFrenchKeys) {
  // 40 distinct numbers from 0 to 100 (0, 2.5, 5 ... 95 and 100) over 50 cells.
  TCellulesStat cellules{NombreStat(0), NombreStat(100)};
  // Cells 0 and 1 hold the two ends, so the value 2.5 * k is in cell k + 1: 25 is k = 10, in cell
  // 11.
  for (int k = 1; k <= 38; ++k) cellules.push_back(NombreStat(2.5 * k));
  // These repeat a value already there, which raises the number of cells to 50 but leaves 40
  // distinct values.
  for (int k = 0; k < 10; ++k) cellules.push_back(NombreStat(50));
  const IPtr<TSourceStatsEssai> source = Source(cellules);
  // The step is the range cut in ten, (100 - 0) / 10.
  EXPECT_EQ(EnUtf8(source->GetSuffixe()), " (groupés par 10)");
  EXPECT_EQ(source->GetValeursGroupees().size(), 10u);
  const auto& parValeur = source->GetCellulesParValeur();
  ASSERT_TRUE(parValeur.contains(u"20,0 < X < 30,0"));
  // Cell 11 is 25; 100 closes the last interval.
  EXPECT_TRUE(parValeur.at(u"20,0 < X < 30,0").Contient(11));
  // The maximum falls on the upper bound of the tenth interval and must stay in it. Opening an
  // eleventh for it would break the count of ten.
  EXPECT_TRUE(parValeur.at(u"90,0 < X < 100,0").Contient(1));
  EXPECT_FALSE(parValeur.contains(u"100,0 < X < 110,0"));
  // The groups add the values: the fifties lead.
  EXPECT_EQ(EnUtf8(source->GetValeursGroupees().front().FCaption), "50,0 < X < 60,0");
  // A group of numbers is worth the sum of its cells. The value 50 occurs 11 times, ten added plus
  // one from the series, so the group holds 550 + 165 = 715, against 377.5 for the interval from
  // 90 to 100.
  EXPECT_EQ(source->GetValeursGroupees().front().FValue, 11 * 50 + 52.5 + 55 + 57.5);
}

TEST_F(StatsListe, IntervalsNeedThirtyOneDistinctValuesAndMoreThanHalfDistinct) {
  const struct {
    int Distinctes, Doubles;
    const char* Suffixe;
  } cas[] = {{30, 0, ""}, {31, 31, ""}, {31, 30, " (groupés par 3)"}};
  for (const auto& c : cas) {
    TCellulesStat cellules;
    for (int v = 0; v < c.Distinctes; ++v) cellules.push_back(NombreStat(v));
    // The repeats are all 0, already one of the distinct values, so they change neither the range
    // nor the number of distinct values.
    for (int d = 0; d < c.Doubles; ++d) cellules.push_back(NombreStat(0));
    const IPtr<TSourceStatsEssai> source = Source(cellules);
    EXPECT_EQ(EnUtf8(source->GetSuffixe()), c.Suffixe) << c.Distinctes << " " << c.Doubles;
    // A case with a suffix expects the ten intervals, the others one group for each distinct
    // value.
    EXPECT_EQ(source->GetValeursGroupees().size(), *c.Suffixe ? 10u : size_t(c.Distinctes))
        << c.Distinctes << " " << c.Doubles;
  }
}

TEST_F(StatsListe, DatesGroupByYearMonthOrDayWithTheLocalesMonths) {
  const struct {
    const char* Nom;
    TCellulesStat Cellules;
    const char* Suffixe;
    std::vector<std::string> Cles;
  } cas[] = {
      {"annees",
       {DateStat(2019, 5, 1), DateStat(2020, 5, 1), DateStat(2021, 5, 1), DateStat(2022, 5, 1),
        DateStat(2023, 5, 1), DateStat(2024, 2, 1)},
       "(2019 - 2024)",
       {"2019", "2020", "2021", "2022", "2023", "2024"}},
      {"mois",
       {DateStat(2024, 1, 15), DateStat(2024, 2, 10), DateStat(2024, 6, 1), DateStat(2024, 2, 20)},
       "(janv. 2024 - juin 2024)",
       {"févr.", "janv.", "juin"}},
      {"jours",
       {DateStat(2024, 3, 3), DateStat(2024, 3, 20), DateStat(2024, 4, 2)},
       "(mars 2024)",
       {"3", "20", "2"}},
  };
  // The span of the dates decides the key: several years give years, January to June of one year
  // gives months, and 3 March to 2 April still gives days, named after the first month. "févr."
  // leads the months because it has two cells; equal groups stay in the order met.
  for (const auto& c : cas) {
    const IPtr<TSourceStatsEssai> source = Source(c.Cellules);
    EXPECT_EQ(EnUtf8(source->GetSuffixe()), c.Suffixe) << c.Nom;
    EXPECT_EQ(Cles(*source), c.Cles) << c.Nom;
  }
  // A date without value has no key, but its 0 widens the span to years.
  const IPtr<TSourceStatsEssai> sansDate =
      Source({PlaceStat(TypeInfosCell().CreateDate(0, 0, 0), 1, 0), DateStat(2024, 3, 3)});
  // The key is "2024" and not the day "3", which the second date alone would not need a year for.
  EXPECT_EQ(Cles(*sansDate), (std::vector<std::string>{"<vide>", "2024"}));
}

TEST_F(StatsListe, TimesGroupByHourMinuteOrSecond) {
  const struct {
    TCellulesStat Cellules;
    std::vector<std::string> Cles;
  } cas[] = {
      {{HeureStat(8, 0), HeureStat(12, 30)}, {"8", "12"}},
      {{HeureStat(8, 0), HeureStat(8, 10)}, {"0", "10"}},
      {{HeureStat(8, 0, 5), HeureStat(8, 1, 30)}, {"5", "30"}},
  };
  // The key is the finest unit the spread calls for: hours when the hour changes, minutes within
  // one hour. The third pair lies 85 seconds apart and is grouped by second, though its minutes
  // differ too.
  for (const auto& c : cas) EXPECT_EQ(Cles(*Source(c.Cellules)), c.Cles);
}

TEST_F(StatsListe, TextsGroupWholeUpToTwentyNineAndByFirstCharacterFromThirty) {
  TCellulesStat peu, beaucoup;
  // Gives "t0" to "t28", all distinct, one short of the limit for grouping by first character.
  for (int i = 0; i < 29; ++i) peu.push_back(TexteStat(Format(u"t%d", {i})));
  // Ten texts each for a, b and c and five for d make 35 distinct texts. The smaller d group shows
  // that size decides the order before the order met does.
  for (char16_t initiale : StringView(u"abcd"))
    for (int i = 0; i < (initiale == u'd' ? 5 : 10); ++i)
      beaucoup.push_back(TexteStat(String(1, initiale) + Format(u"%d", {i})));
  beaucoup.push_back(TexteStat(u""));
  beaucoup.push_back(TexteStat(u""));
  EXPECT_EQ(Cles(*Source(peu)).size(), 29u);
  EXPECT_EQ(Cles(*Source(peu)).front(), "t0");
  // The thirtieth distinct text is enough.
  peu.push_back(TexteStat(u"u"));
  // With "u" there are 30 distinct texts, so the 29 beginning with t collapse into one group.
  EXPECT_EQ(Cles(*Source(peu)), (std::vector<std::string>{"t", "u"}));
  const IPtr<TSourceStatsEssai> source = Source(beaucoup);
  // Equal values keep the order the groups were met in.
  EXPECT_EQ(Cles(*source), (std::vector<std::string>{"a", "b", "c", "d", "<vide>"}));
  EXPECT_TRUE(source->GetSuffixe().empty());
  // Blank cells give no label.
  EXPECT_EQ(source->GetLibelles().size(), 35u);
  // Both blank cells share the group "<vide>", although they give no label.
  EXPECT_EQ(source->GetCellulesParValeur().at(u"<vide>").Nombre, 2);
}

TEST_F(StatsListe, GroupsOfEqualValueAreAllKeptAndColouredByDecreasingValue) {
  const TCellulesStat cellules{TexteStat(u"x"), TexteStat(u"y"), TexteStat(u"z"), TexteStat(u"y"),
                               TexteStat(u"z"), TexteStat(u"y"), TexteStat(u"w")};
  const IPtr<TSourceStatsEssai> source = Source(cellules);
  // Texts are valued by how often they occur: y 3, z 2, x and w 1. The last two tie, and x was met
  // first.
  EXPECT_EQ(Cles(*source), (std::vector<std::string>{"y", "z", "x", "w"}));
  // Colours go by rank in the sorted list, not by the order the texts were met: y takes the first
  // one although x came before it.
  const std::vector<TColor> attendues{0xC0DCC0, 0xFF6666, 0x66FFFF, 0x9966FF};
  for (size_t i = 0; i < attendues.size(); ++i)
    EXPECT_EQ(source->GetValeursGroupees()[i].FColor, attendues[i]) << i;
  EXPECT_EQ(source->GetValeursGroupees()[0].FValue, 3);
  EXPECT_EQ(source->GetValeursGroupees()[0].FType, dwTexte);
  const TypeEnsemble<int32_t>& y = source->GetCellulesParValeur().at(u"y");
  // A group records the positions of its cells in the list given, counted from 0: y is at 1, 3 and
  // 5.
  EXPECT_EQ(std::vector<int32_t>(y.begin(), y.end()), (std::vector<int32_t>{1, 3, 5}));
  // Eleven groups: the colours start again.
  TCellulesStat onze;
  for (int i = 0; i < 11; ++i) onze.push_back(TexteStat(Format(u"g%d", {i})));
  // The groups are all equal, so g10 stays at index 10 and takes the first colour again.
  EXPECT_EQ(Source(onze)->GetValeursGroupees()[10].FColor, 0xC0DCC0);
}

TEST_F(StatsListe, ChecksHtmlAndLevelsInTheGroups) {
  TCellulesStat cellules{
      CocheStat(true), CocheStat(false), CocheStat(true),
      PlaceStat(TypeInfosCell().CreateCoche(csCocheGriseInactiveAvecCadre, false), 1, 0),
      PlaceStat(TypeInfosCell().CreateHtmlStd(u"<b>gras</b>"), 1, 0)};
  const IPtr<TSourceStatsEssai> coches = Source(cellules);
  EXPECT_EQ(Cles(*coches), (std::vector<std::string>{"X", "<vide>"}));
  // The two green checks and the grey inactive one all count as "X". The empty check alone makes
  // "<vide>", and the HTML cell forms no group.
  EXPECT_EQ(coches->GetValeursGroupees()[0].FValue, 3);
  EXPECT_EQ(coches->GetCellules().size(), 5u) << "the HTML cell stays among the cells";
  // Level 2 groups its own cells only; level 0 groups every cell.
  const TCellulesStat niveaux{TexteStat(u"a", 1), TexteStat(u"b", 2), TexteStat(u"c", 2)};
  // Level 0 is not a level like the others but stands for all of them: it also takes in the cells
  // of levels 1 and 2 below.
  EXPECT_EQ(Cles(*Source(niveaux, 2)), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(Cles(*Source(niveaux, 0)).size(), 3u);
}

TEST_F(StatsListe, AnotherComputationForgetsTheFormerSuffixAndEmptyingKeepsTheGroups) {
  TCellulesStat nombres;
  // Forty distinct values are enough for intervals, so there is a suffix for the next calculation
  // to forget.
  for (int v = 0; v < 40; ++v) nombres.push_back(NombreStat(v));
  IPtr<TSourceStatsEssai> source = Source(nombres);
  EXPECT_FALSE(source->GetSuffixe().empty());
  const TCellulesStat textes{TexteStat(u"a")};
  // Reuses the same source on purpose, as a new one would have no old suffix or statistics to
  // clear.
  source->SetCellules(0, &textes);
  EXPECT_TRUE(source->GetSuffixe().empty());
  // The numbers of the first calculation are gone, and the text adds no line of its own.
  EXPECT_EQ(source->GetStats()->NombreArticles(), 0);
  // Without cells only the level changes.
  source->SetCellules(3, nullptr);
  EXPECT_EQ(source->GetNiveau(), 3);
  // The single cell is still the text given before, as a null list leaves the cells untouched.
  EXPECT_EQ(source->GetCellules().size(), 1u);
  source->Vider();
  EXPECT_TRUE(source->GetCellules().empty());
  EXPECT_TRUE(source->GetCellulesParValeur().empty());
  // Emptying clears the cells and the map by value but not the sorted groups, so after it the two
  // no longer match.
  EXPECT_EQ(source->GetValeursGroupees().size(), 1u);
}

TEST_F(StatsListe, TheComparerOrdersByValueAndRefusesUnknownKeys) {
  TGroupesStats groupes;
  groupes[u"petit"].FValue = 1;
  groupes[u"grand"].FValue = 9;
  // Comparisons with NaN are false both ways, so it needs a rule of its own to keep the sort order
  // consistent: it comes after real values.
  groupes[u"nan"].FValue = std::nan("");
  const TDoubleComparer comparateur = TDoubleComparer::CreateDico(groupes);
  // A negative result puts the first key ahead, so the larger value comes first and a sort with
  // this comparer is in decreasing order.
  EXPECT_LT(comparateur.Compare(u"grand", u"petit"), 0);
  EXPECT_GT(comparateur.Compare(u"petit", u"grand"), 0);
  EXPECT_EQ(comparateur.Compare(u"petit", u"petit"), 0);
  EXPECT_LT(comparateur.Compare(u"petit", u"nan"), 0);
  // A key that is not in the dictionary raises an error; it is not treated as a value of 0, which
  // would give it a place in the order.
  EXPECT_THROW(comparateur.Compare(u"petit", u"absent"), EListError);
}

}  // namespace
