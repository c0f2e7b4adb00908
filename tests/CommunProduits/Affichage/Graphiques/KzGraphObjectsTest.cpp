/*
 * Checks chart values and the series that hold them: number text, comparison, sorting, ownership,
 * notifications, copying and the least height of a value's rectangle. The tests add values to a
 * TSerie, change it through its own methods and read the values back by index or iteration. A
 * series either owns its values or only views them, which decides who numbers and frees them.
 * Sorting uses the comparer given at construction, and one test wraps it to tell a real sort from
 * a skipped one.
 */
#include "CommunProduits/Affichage/Graphiques/KzGraphObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The charts' comparer, counting its calls.
class TComparateurCompte final : public TComparateurObjets<TGraphValue> {
 public:
  int Compare(const TGraphValue& ALeft, const TGraphValue& ARight) const override {
    ++Appels;
    return FComparateur.Compare(ALeft, ARight);
  }
  // Mutable because Compare is const. The tests set it back to zero just before the sort they want
  // to measure.
  mutable int Appels = 0;

 private:
  TValueComparer FComparateur;
};

std::vector<String> NomsDansOrdre(const TSerie& ASerie) {
  std::vector<String> noms;
  for (const TGraphValue* valeur : ASerie) noms.push_back(valeur->ValName);
  return noms;
}

TEST(KzGraphObjects, ValueTextTakesTheLocaleMarkAndTheSecondNumberWhenBothAreSet) {
  const TParametresRegionauxInjectes francais{ParametresFrancais()};
  struct Cas {
    double Valeur;
    double Secours;
    const char16_t* Attendu;
  };
  // The second number is shown only when both are non-zero: 1 with 4.25 gives "4,25", but 0 with
  // 4.25 stays "0". NaN is written as an empty text, also when it comes from the second number.
  // Whole numbers get no decimals, others get two, and -0.125 rounds away from zero to "-0,13".
  const Cas cas[] = {
      {kNaN, 0, u""},     {3.0, 0, u"3"},  {2.5, 0, u"2,50"}, {-0.125, 0, u"-0,13"},
      {1, 4.25, u"4,25"}, {0, 4.25, u"0"}, {2.5, kNaN, u""},  {1E6, 0, u"1000000"},
  };
  for (const Cas& c : cas) {
    TGraphValue valeur;
    valeur.ValDouble = c.Valeur;
    valeur.ValDoubleBackup = c.Secours;
    EXPECT_EQ(valeur.ValDoubleToString(), c.Attendu) << c.Valeur << " " << c.Secours;
  }
}

TEST(KzGraphObjects, ComparerTiesNumbersWithinToleranceThenFoldsOnlyAsciiLetters) {
  struct Cas {
    double Gauche;
    const char16_t* NomGauche;
    double Droite;
    const char16_t* NomDroite;
    int Signe;
  };
  // 1E-13 apart is a tie, so the names decide; 1E-11 apart is not. The tolerance grows with the
  // numbers: the two near 1E20 differ by about 1E7 and still tie. NaN compares as 0, hence above
  // -1. Z sorts after a because both are folded first, while the accented pair keeps its code
  // order, E9 after C9.
  const Cas cas[] = {
      {1.0, u"b", 1.0 + 1E-13, u"a", 1},
      {1.0, u"a", 1.0 + 1E-11, u"b", -1},
      {kNaN, u"x", 0, u"x", 0},
      {kNaN, u"x", -1, u"x", 1},
      {0, u"", 1E-13, u"", 0},
      {0, u"", 1E-11, u"", -1},
      {1E20, u"b", 1E20 * (1 + 1E-13), u"a", 1},
      {5, u"abc", 5, u"ABC", 0},
      {5, u"ab", 5, u"abc", -1},
      {5, u"abc", 5, u"ab", 1},
      {5, u"\u00E9", 5, u"\u00C9", 1},
      {5, u"Z", 5, u"a", 1},
      {-3, u"z", 2, u"a", -1},
  };
  const TValueComparer comparateur;
  for (const Cas& c : cas) {
    TGraphValue gauche, droite;
    gauche.ValDouble = c.Gauche;
    gauche.ValName = c.NomGauche;
    droite.ValDouble = c.Droite;
    droite.ValName = c.NomDroite;
    const int resultat = comparateur.Compare(gauche, droite);
    // Only the sign of the result counts, so it is reduced to -1, 0 or 1 before the check. The
    // swapped call below must give the opposite sign.
    EXPECT_EQ((resultat > 0) - (resultat < 0), c.Signe) << c.Gauche << " " << c.Droite;
    const int inverse = comparateur.Compare(droite, gauche);
    EXPECT_EQ((inverse > 0) - (inverse < 0), -c.Signe) << c.Gauche << " " << c.Droite;
  }
}

TEST(KzGraphObjects, SortRunsOnlyAfterAChangeAndPutsNaNAmongZeros) {
  auto comparateur = std::make_shared<TComparateurCompte>();
  TSerie serie(comparateur, true);
  serie.AddValue(u"un", 1);
  serie.AddValue(u"vide", kNaN);
  serie.AddValue(u"moins", -1);
  serie.AddValue(u"zero", 0);
  serie.Sort();
  // The NaN of "vide" ties with the 0 of "zero", and the name then puts "vide" first.
  EXPECT_EQ(NomsDansOrdre(serie), (std::vector<String>{u"moins", u"vide", u"zero", u"un"}));
  EXPECT_GT(comparateur->Appels, 0);

  // Nothing changed since the last sort, so this one must return without a single comparison.
  comparateur->Appels = 0;
  serie.Sort();
  EXPECT_EQ(comparateur->Appels, 0);

  serie.AddValue(u"deux", 2);
  serie.Sort();
  EXPECT_GT(comparateur->Appels, 0);

  // Every change forgets the order, a reversal too.
  const auto changements = {
      +[](TSerie& S) { S.Delete(0); },
      +[](TSerie& S) { delete S.Extract(S.Last()); },
      +[](TSerie& S) { S.Reverse(); },
  };
  // Each change starts from a sorted series, and the counter is cleared after it, so only the new
  // sort is counted. The five values shrink to four, then three, which still leaves something to
  // compare.
  for (auto changer : changements) {
    serie.Sort();
    changer(serie);
    comparateur->Appels = 0;
    serie.Sort();
    EXPECT_GT(comparateur->Appels, 0);
  }
}

// Values a tenth of the tolerance apart chain ties that the ends do not share: the order is not
// transitive, and sorting must still keep every value once and order those far apart.
TEST(KzGraphObjects, SortSurvivesTheToleranceChains) {
  TSerie serie(std::make_shared<TValueComparer>(), true);
  for (int i = 0; i < 500; ++i) {
    serie.AddValue(u"a", (i % 50) * 1E-13);
    serie.AddValue(u"b", 1 + (i % 7));
  }
  serie.Sort();
  ASSERT_EQ(serie.Count(), 1000);
  // The "a" values run from 0 to 4.9E-12 and the "b" values from 1 to 7, so the first half must
  // hold the "a" values. Their order among themselves is not checked, which is why the next loop
  // starts at 501.
  for (int i = 0; i < 500; ++i) EXPECT_LT(serie[i]->ValDouble, 1E-10) << i;
  for (int i = 501; i < 1000; ++i) EXPECT_LE(serie[i - 1]->ValDouble, serie[i]->ValDouble) << i;
}

TEST(KzGraphObjects, OnlyAnOwningSeriesNumbersTheValuesItReceives) {
  TSerie proprietaire;
  TGraphValue* premiere = proprietaire.AddValue(u"a", 1);
  TGraphValue* seconde = proprietaire.AddValue(u"b", 2);
  EXPECT_EQ(premiere->Id(), 0);
  EXPECT_EQ(seconde->Id(), 1);
  EXPECT_EQ(seconde->Serie(), &proprietaire);

  // The view receives a value that already belongs to an owning series and must leave its number
  // and its series alone.
  TSerie vue(nullptr, false);
  vue.Add(seconde);
  EXPECT_EQ(seconde->Id(), 1);
  EXPECT_EQ(seconde->Serie(), &proprietaire);
  TGraphValue* libre = vue.AddValue(u"c", 3);
  EXPECT_EQ(libre->Id(), -1);
  EXPECT_EQ(libre->Serie(), nullptr);
  // The view does not own its values, so the test frees this one itself.
  delete vue.Extract(libre);
  EXPECT_EQ(vue.Extract(premiere), nullptr);
  // Only seconde is left in the view, so 1 is the first index past the end.
  EXPECT_THROW(vue.Items(1), EListError);
  EXPECT_THROW(proprietaire.Delete(-1), EListError);
  EXPECT_EQ(proprietaire.Count(), 2);
}

TEST(KzGraphObjects, ValueListenerHearsEveryKindWithALiveValue) {
  struct TEcoute {
    void Recevoir(TGraphValue* AValeur, TCollectionNotification AAction) {
      Actions.push_back(AAction);
      // Reading the name needs a live value, so a notice sent after the value was freed would fail
      // here.
      Noms.push_back(AValeur->ValName);
    }
    std::vector<TCollectionNotification> Actions;
    std::vector<String> Noms;
  } ecoute;
  TSerie serie;
  serie.OnValueNotify = TValueNotifyEvent(&ecoute, &TEcoute::Recevoir);
  TGraphValue* a = serie.AddValue(u"a", 1);
  serie.AddValue(u"b", 2);
  // Extract hands the value over to the caller, and the pointer frees it at the end of the test.
  // The value b then moves to index 0.
  std::unique_ptr<TGraphValue> sortie(serie.Extract(a));
  serie.Delete(0);
  EXPECT_EQ(ecoute.Actions, (std::vector<TCollectionNotification>{
                                cnAdding, cnAdded, cnAdding, cnAdded, cnExtracting, cnExtracted,
                                cnDeleting, cnRemoved}));
  EXPECT_EQ(ecoute.Noms.back(), u"b");
  EXPECT_EQ(serie.Count(), 0);
}

TEST(KzGraphObjects, AssignCopiesWhatDescribesAValueNotWhereItWasDrawn) {
  TSerie source;
  source.Name = u"Notes";
  source.Color = clRed;
  source.Kind = skBars;
  source.SerieTag = 7;
  TGraphValue* valeur = source.AddValue(u"Math", 12.5, clBlue, bsCross);
  valeur->ValHint = u"indice";
  valeur->ValSelected = true;
  valeur->ValBrushAlpha = 128;
  valeur->ValPieInfo.ValSweepAngle = 45;
  valeur->AssignValuesVector(3, -4);
  valeur->ValRect = {1, 2, 3, 4};
  valeur->ValDomain = {5, 6};
  valeur->ValPerCent = 50;
  valeur->ValDoubleBackup = 9;

  TSerie copie;
  copie.Assign(source);
  ASSERT_EQ(copie.Count(), 1);
  EXPECT_EQ(copie.Name, u"Notes");
  EXPECT_EQ(copie.Color, clRed);
  EXPECT_EQ(copie.Kind, skBars);
  EXPECT_EQ(copie.SerieTag, 7);
  const TGraphValue& c = *copie[0];
  EXPECT_NE(&c, valeur);
  EXPECT_EQ(c.ValName, u"Math");
  EXPECT_EQ(c.ValDouble, 12.5);
  EXPECT_EQ(c.ValColor, clBlue);
  EXPECT_EQ(c.ValBrushStyle, bsCross);
  EXPECT_EQ(c.ValHint, u"indice");
  EXPECT_TRUE(c.ValSelected);
  EXPECT_EQ(c.ValBrushAlpha, 128);
  EXPECT_EQ(c.ValPieInfo.ValSweepAngle, 45);
  EXPECT_EQ(c.VecCenter().X(), 3);
  EXPECT_EQ(c.VecCenter().Y(), -4);
  // The copied value keeps the source as its series, so Serie() does not tell which list holds the
  // copy.
  EXPECT_EQ(c.Serie(), &source);
  EXPECT_EQ(c.Id(), 0);
  // These four were given other contents on the source, so the defaults here show they were left
  // out.
  EXPECT_EQ(c.ValRect, TRect{});
  EXPECT_EQ(c.ValDomain.X2, 0);
  EXPECT_EQ(c.ValPerCent, 0);
  EXPECT_EQ(c.ValDoubleBackup, 0);

  TSeries series(true);
  series.Add(new TSerie);
  series.Add(new TSerie);
  // Only the second series is filled, so finding its name and value at index 1 of the copy also
  // proves that the order was kept.
  series[1]->Assign(source);
  TSeries copies(true);
  copies.Assign(series);
  ASSERT_EQ(copies.Count(), 2);
  EXPECT_EQ(copies[1]->SeriePos, 1);
  EXPECT_EQ(copies[1]->Name, u"Notes");
  EXPECT_EQ(copies[1]->Count(), 1);

  // A view renumbers the series it receives in its own order.
  TSeries vue(false);
  vue.Add(series[1]);
  EXPECT_EQ(series[1]->SeriePos, 0);
}

TEST(KzGraphObjects, FlatValuesReachTheDoubleClickHeightAwayFromZero) {
  struct Cas {
    double Valeur;
    TRect Rect;
    int Dpi;
    int HautVoulu;
    int BasVoulu;
  };
  const int h96 = GetSystemMetricsForDpi(SM_CYDOUBLECLK, 96);
  const int h144 = GetSystemMetricsForDpi(SM_CYDOUBLECLK, 144);
  // With a height of 0 the expected rectangles would equal the given ones and prove nothing.
  ASSERT_GT(h96, 0);
  // A negative value grows downwards from its base line, a positive one or NaN upwards. A
  // rectangle exactly as high as the double-click height still grows by that height, from 50 up to
  // 50 - h96; one pixel more and it is left as it is.
  const Cas cas[] = {
      {-4, {10, 50, 20, 50}, 96, 50, 50 + h96},
      {4, {10, 50, 20, 50}, 96, 50 - h96, 50},
      {kNaN, {10, 50, 20, 50}, 96, 50 - h96, 50},
      {-4, {10, 50, 20, 50}, 144, 50, 50 + h144},
      {4, {10, 50, 20, 50 + h96}, 96, 50 - h96, 50 + h96},
      {4, {10, 50, 20, 51 + h96}, 96, 50, 51 + h96},
  };
  for (const Cas& c : cas) {
    TGraphValue valeur;
    valeur.ValDouble = c.Valeur;
    valeur.ValRect = c.Rect;
    const TRect r = valeur.ValRectMin(c.Dpi);
    EXPECT_EQ(r, (TRect{c.Rect.Left, c.HautVoulu, c.Rect.Right, c.BasVoulu})) << c.Valeur;
  }
}

}  // namespace
