#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "CommunProduits/Affichage/Graphiques/KzDrawGraphiques.h"
#include "CommunProduits/Affichage/Graphiques/KzGraphObjects.h"
#include "tests/CommunProduits/Affichage/Graphiques/GraphiqueEssai.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

// The automatic graduations over data sets: the steps tried, the widened bounds, the lines.
TEST(CalcGraduations, ScaleTable) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct TCas {
    const char* Nom;
    std::vector<double> Valeurs;
    double Min, Max;
    int32_t NbMin;
    bool Auto;
    bool Resultat;
    double MinAttendu, MaxAttendu;
    std::vector<double> Graduations;
    std::vector<double> Pas;
  };
  const TCas cas[] = {
      {"0 to 93 widened",
       {0, 93},
       0,
       93,
       5,
       true,
       true,
       0,
       100,
       {0, 20, 40, 60, 80, 100},
       {100, 50, 25, 20}},
      {"whole range 3, never below 1", {0, 3}, 0, 3, 5, true, true, 0, 3, {0, 1, 2, 3}, {1, 0.5}},
      {"fractions below 1",
       {0.5, 3.2},
       0.5,
       3.2,
       5,
       true,
       true,
       0.5,
       3.5,
       {0.5, 1, 1.5, 2, 2.5, 3, 3.5},
       {1, 0.5}},
      // Test A passes at once; the first line lies under the bottom and is not drawn.
      {"kept bounds",
       {12, 47},
       12,
       47,
       5,
       false,
       true,
       12,
       47,
       {10, 15, 20, 25, 30, 35, 40, 45},
       {100, 50, 25, 20, 10, 5}},
      // Rounding the first line down leaves two steps to add at the top, not one.
      {"negative span",
       {-37, 12},
       -37,
       12,
       4,
       true,
       true,
       -40,
       20,
       {-40, -30, -20, -10, 0, 10, 20},
       {100, 50, 25, 20, 10}},
      // Test A fails: a bound one finer step off a line takes the finer step.
      {"bound on a finer step",
       {0, 7.5},
       0,
       7.5,
       2,
       false,
       true,
       0,
       7.5,
       {0, 2.5, 5, 7.5},
       {10, 5, 2.5}},
      {"empty range", {5}, 5, 5, 5, true, false, 5, 5, {}, {}},
      {"inverted range", {}, 8, 2, 5, true, false, 8, 2, {}, {}},
      {"NaN bound", {}, kNaN, 2, 5, true, false, kNaN, 2, {}, {}},
      // A range the step cannot cover: no endless loop, no undefined conversion.
      {"subnormal range", {}, 0, 5E-324, 5, true, false, 0, 5E-324, {}, {}},
      {"infinite range", {}, -1E308, 1E308, 5, true, false, -1E308, 1E308, {}, {}},
      {"bounds far from their step",
       {},
       1E300,
       1E300 + 5E284,
       5,
       true,
       false,
       1E300,
       1E300 + 5E284,
       {},
       {}},
  };
  std::printf("%-30s %-6s %-12s %-12s %s\n", "data", "auto", "min", "max", "graduations");
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TSeries series(true);
    auto* serie = new TSerie();
    for (const double v : c.Valeurs) serie->AddValue(u"", v);
    series.Add(serie);
    double mn = c.Min, mx = c.Max;
    std::vector<double> graduations{42}, pas;
    EXPECT_EQ(CalcGraduations(series, mn, mx, graduations, c.NbMin, c.Auto, &pas), c.Resultat);
    std::string lignes;
    for (const double g : graduations) lignes += std::to_string(g) + " ";
    std::printf("%-30s %-6s %-12g %-12g %s\n", c.Nom, c.Auto ? "on" : "off", mn, mx,
                lignes.c_str());
    EXPECT_EQ(graduations, c.Graduations);
    if (!c.Resultat) continue;
    EXPECT_EQ(pas, c.Pas);
    EXPECT_DOUBLE_EQ(mn, c.MinAttendu);
    EXPECT_DOUBLE_EQ(mx, c.MaxAttendu);
  }
}

class KzDrawGraphiqueEchelle : public TGraphiqueEssai {};

TEST_F(KzDrawGraphiqueEchelle, OrdinateRangeFromTheData) {
  // Values 0 to 93: 0 to 100 by 20.
  TSerie* barres = Serie(skBars, {0, 31, 93, 12});
  Dessiner();
  EXPECT_EQ(Axes().GetMinOrd(), 0);
  EXPECT_EQ(Axes().GetMaxOrd(), 100);
  EXPECT_EQ(FGraphe->GetGraduations(), (std::vector<double>{0, 20, 40, 60, 80, 100}));
  EXPECT_EQ(FGraphe->GetZeroY(), FGraphe->GetPlotRect().Bottom);

  // A single value 50 widens to 45..55 before the graduations widen it further.
  FGraphe->GetSeries().Clear();
  Serie(skBars, {50, 50});
  FGraphe->ComputeOrdinateRange();
  EXPECT_EQ(Axes().GetMinOrd(), 45);
  EXPECT_EQ(Axes().GetMaxOrd(), 55);

  // A single 0: no graduation, every value on the axis.
  FGraphe->GetSeries().Clear();
  barres = Serie(skBars, {0, 0});
  TSerie* points = Serie(skDots, {0});
  Dessiner();
  EXPECT_TRUE(FGraphe->GetGraduations().empty());
  EXPECT_EQ(FGraphe->ValueY(0), FGraphe->GetZeroY());
  EXPECT_EQ((*barres)[1]->ValRect.Top, FGraphe->GetZeroY());
  EXPECT_EQ((*points)[0]->ValRect.Top + Options().GetDotSize() / 2, FGraphe->GetZeroY());

  // Stacked bars: from 0 to the largest column total, whatever the signs.
  FGraphe->GetSeries().Clear();
  Serie(skBars, {5, -20, 3});
  Serie(skBars, {10, 4, 3});
  Options().SetDrawBarStyle(TGraphDrawOptions::bsRepartition);
  FGraphe->ComputeOrdinateRange();
  EXPECT_EQ(Axes().GetMinOrd(), 0);
  EXPECT_EQ(Axes().GetMaxOrd(), 15);
  EXPECT_EQ(FGraphe->GetColumnTotals(), (std::vector<double>{15, -16, 6}));

  // Fixed 2..8: the axis at the bottom stands for 2.
  Options().SetDrawBarStyle(TGraphDrawOptions::bsHistogram);
  Axes().SetAutoOrds(false);
  Axes().SetMaxOrd(8);
  Axes().SetMinOrd(2);
  Dessiner();
  EXPECT_EQ(FGraphe->GetZeroY(), FGraphe->GetPlotRect().Bottom);
  EXPECT_EQ(FGraphe->ValueY(2), FGraphe->GetZeroY());
  EXPECT_EQ(FGraphe->ValueY(8), FGraphe->GetPlotRect().Top);
}

// The inverse mappings give back what they map, with and without 0 in the range, scrolled or not.
TEST_F(KzDrawGraphiqueEchelle, MappingsRoundTrip) {
  std::vector<double> valeurs;
  for (int32_t i = 0; i < 30; ++i) valeurs.push_back(i % 7 - 3);
  TSerie* serie = FGraphe->NewSerie(u"s", 0xFF0000, skBars);
  for (const double v : valeurs) serie->AddValue(u"", v);
  FGraphe->GetGraphBarSizes().SetMaxSize(24);
  FGraphe->GetGraphBarSizes().SetMinSize(24);
  Axes().SetAutoOrds(false);
  const struct { double Min, Max; } plages[] = {{-10, 10}, {2, 8}, {-8, -2}, {0, 100}, {-90, 10}};
  for (const auto& plage : plages)
    for (const int32_t premiere : {0, 5}) {
      SCOPED_TRACE(testing::Message() << plage.Min << ".." << plage.Max << " from " << premiere);
      Axes().SetMaxOrd(1000);
      Axes().SetMinOrd(plage.Min);
      Axes().SetMaxOrd(plage.Max);
      FGraphe->SetFirstVisibleBrut(premiere);
      Dessiner();
      ASSERT_EQ(FGraphe->GetFirstVisible(), premiere);
      const TRect plot = FGraphe->GetPlotRect();
      const double pixel = (plage.Max - plage.Min) / plot.Height();
      for (int32_t i = 0; i <= 20; ++i) {
        const double v = plage.Min + (plage.Max - plage.Min) * i / 20;
        const int32_t y = FGraphe->ValueY(v);
        EXPECT_GE(y, plot.Top);
        EXPECT_LE(y, plot.Bottom);
        EXPECT_NEAR(FGraphe->ValueAtY(y), v, pixel * 1.0001) << v;
        if (i > 0)
          EXPECT_LE(y, FGraphe->ValueY(plage.Min + (plage.Max - plage.Min) * (i - 1) / 20));
      }
      for (int32_t c = FGraphe->GetFirstVisible(); c <= FGraphe->GetLastVisible(); ++c)
        EXPECT_EQ(FGraphe->AbscissaAtX(FGraphe->ColumnX(c, true)), c);
      EXPECT_EQ((*serie)[premiere]->ValDomain.X1, FGraphe->GetPlotLeft());
    }
}

// Column widths and the window of visible columns.
TEST_F(KzDrawGraphiqueEchelle, VisibleWindowFollowsTheWidth) {
  TSerie* serie = FGraphe->NewSerie(u"s", 0xFF0000, skBars);
  Options().SetShowLegend(false);
  // A fixed scale: the same labels left of the plot whatever the data.
  Axes().SetAutoOrds(false);
  Axes().SetMaxOrd(30);
  Axes().SetMinOrd(0);
  // One column as wide as the plot keeps the plot whole: what lies around it.
  serie->AddValue(u"", 1);
  FGraphe->GetGraphBarSizes().SetMinMaxSize(5000, 5000);
  Dessiner();
  ASSERT_EQ(FGraphe->GetColumnWidth(), FGraphe->GetPlotRect().Width());
  const int32_t autour = FGraphe->GetWidth() - FGraphe->GetPlotRect().Width();
  for (int32_t i = 1; i < 30; ++i) serie->AddValue(u"", i);
  FGraphe->GetGraphBarSizes().SetMinMaxSize(24, 24);
  // The control sized so that the plot is 400 pixels.
  FGraphe->SetBounds(0, 0, 400 + autour, 400);
  Dessiner();
  ASSERT_EQ(FGraphe->GetColumnWidth(), 25);
  EXPECT_EQ(FGraphe->GetVisibleCount(), 16);
  EXPECT_EQ(FGraphe->GetLastVisible(), 15);
  // The strip right of the last column is given back to the control.
  EXPECT_EQ(FGraphe->GetPlotRect().Right, FGraphe->ColumnX(16, true));

  FGraphe->SetFirstVisibleBrut(20);
  FGraphe->SetBounds(0, 0, 500 + autour, 400);
  Dessiner();
  EXPECT_EQ(FGraphe->GetVisibleCount(), 20);
  EXPECT_EQ(FGraphe->GetFirstVisible(), 10);
  EXPECT_EQ(FGraphe->GetLastVisible(), 29);
  EXPECT_EQ((*serie)[10]->ValDomain.X1, FGraphe->GetPlotLeft());
  EXPECT_EQ((*serie)[10]->ValDomain.X2, FGraphe->GetPlotLeft() + 25);

  // Width table: bars per column, spaces and bounds.
  const struct {
    int32_t Barres, Espace, Min, Max, Attendue;
  } largeurs[] = {{1, 0, 0, 0, 16},
                  {3, 2, 0, 0, 11},
                  {1, 0, 0, 10, 11},
                  {2, 1, 300, 300, 500},
                  {2, 300, 0, 0, 500}};
  FGraphe->SetBounds(0, 0, 500 + autour, 400);
  for (const auto& l : largeurs) {
    SCOPED_TRACE(testing::Message() << l.Barres << " bars, space " << l.Espace);
    FGraphe->GetSeries().Clear();
    for (int32_t s = 0; s < l.Barres; ++s) {
      TSerie* barres = FGraphe->NewSerie(u"s", 0xFF0000, skBars);
      for (int32_t i = 0; i < 30; ++i) barres->AddValue(u"", i);
    }
    FGraphe->GetGraphBarSizes().SetMinMaxSize(l.Min, l.Max);
    FGraphe->GetGraphBarSizes().SetBarSpace(l.Espace);
    Dessiner();
    EXPECT_EQ(FGraphe->GetColumnWidth(), l.Attendue);
    EXPECT_EQ(FGraphe->GetGraphBarSizes().GetBarSpace(), l.Espace);
  }
}

// The option objects: clamps, loading, assignments and refreshes.
TEST_F(KzDrawGraphiqueEchelle, OptionObjects) {
  TBarSizes& tailles = FGraphe->GetGraphBarSizes();
  int64_t passes = FGraphe->GetNbPasses();
  tailles.SetMinSize(30);
  EXPECT_EQ(tailles.GetMinSize(), 0);
  EXPECT_EQ(FGraphe->GetNbPasses(), ++passes);
  tailles.SetMaxSize(100);
  tailles.SetMinSize(30);
  EXPECT_EQ(tailles.GetMinSize(), 30);
  EXPECT_EQ(tailles.GetMaxSize(), 100);
  tailles.SetMaxSize(10);
  EXPECT_EQ(tailles.GetMaxSize(), 30);
  // Both bounds at once, refused when crossed.
  passes = FGraphe->GetNbPasses();
  tailles.SetMinMaxSize(8, 4);
  EXPECT_EQ(tailles.GetMinSize(), 30);
  EXPECT_EQ(FGraphe->GetNbPasses(), passes);
  tailles.SetMinMaxSize(30, 60);
  EXPECT_EQ(tailles.GetMaxSize(), 60);
  EXPECT_EQ(FGraphe->GetNbPasses(), passes + 1);

  const struct {
    int32_t Donne, Garde;
  } lignes[] = {{1, 2}, {80, 50}, {7, 7}}, stylos[] = {{0, 1}, {9, 8}, {3, 3}};
  for (const auto& l : lignes) {
    Axes().SetNbMinOrdLines(l.Donne);
    EXPECT_EQ(Axes().GetNbMinOrdLines(), l.Garde);
  }
  for (const auto& s : stylos) {
    Axes().SetPenWidth(s.Donne);
    EXPECT_EQ(Axes().GetPenWidth(), s.Garde);
  }
  Axes().SetAutoOrds(false);
  Axes().SetMaxOrd(10);
  Axes().SetMinOrd(50);
  EXPECT_EQ(Axes().GetMinOrd(), 10);
  Axes().SetMinOrd(-5);
  Axes().SetMaxOrd(-20);
  EXPECT_EQ(Axes().GetMaxOrd(), -5);

  // Switching AutoOrds on recomputes the range at once; setting it again only refreshes.
  Serie(skBars, {3, 7});
  Axes().SetAutoOrds(true);
  EXPECT_EQ(Axes().GetMinOrd(), 3);
  passes = FGraphe->GetNbPasses();
  Axes().SetMinOrd(-40);
  Axes().SetAutoOrds(true);
  EXPECT_EQ(FGraphe->GetNbPasses(), passes + 2);

  // Assignments copy what each class copies, and nothing more.
  TKzDrawGraphique* autre = CreerComposant<TKzDrawGraphique>(FFiche);
  autre->GetGraphBarSizes().SetBarSpace(4);
  autre->GetGraphBarSizes().SetBarValueSpace(3);
  autre->SetGraphBarSizes(tailles);
  EXPECT_EQ(autre->GetGraphBarSizes().GetMinSize(), 30);
  EXPECT_EQ(autre->GetGraphBarSizes().GetMaxSize(), 60);
  EXPECT_EQ(autre->GetGraphBarSizes().GetBarSpace(), 4);
  EXPECT_EQ(autre->GetGraphBarSizes().GetBarValueSpace(), 3);
  Options().SetDrawDotLines(false);
  Options().SetBarGradientColor(false);
  Options().SetBarVerticalGradient(true);
  Options().SetBarDarkPerimeterColor(false);
  Options().SetDotSize(12);
  Options().SetShowLegend(false);
  Options().SetDrawValueBarStyle(TGraphDrawOptions::dvsHorizontal);
  autre->SetGraphDrawOptions(Options());
  const TGraphDrawOptions& copie = autre->GetGraphDrawOptions();
  EXPECT_TRUE(copie.GetDrawDotLines());
  EXPECT_TRUE(copie.GetBarGradientColor());
  EXPECT_FALSE(copie.GetBarVerticalGradient());
  EXPECT_TRUE(copie.GetBarDarkPerimeterColor());
  EXPECT_FALSE(copie.GetShowLegend());
  EXPECT_EQ(copie.GetDrawValueBarStyle(), TGraphDrawOptions::dvsHorizontal);
  EXPECT_EQ(copie.GetDotSize(), Options().GetDotSize());
  Axes().SetAbsLabelVAlignment(taVerticalCenter);
  autre->SetGraphAxisOptions(Axes());
  EXPECT_EQ(autre->GetGraphAxisOptions().GetAbsLabelVAlignment(), taVerticalCenter);
  EXPECT_EQ(autre->GetGraphAxisOptions().GetPenWidth(), 3);
  FGraphe->GetGraphStrings().SetAbs0String(u"Départ");
  FGraphe->GetGraphColors().SetGraphBkgClr(0x102030);
  autre->Assign(*FGraphe);
  EXPECT_EQ(autre->GetGraphStrings().GetAbs0String(), u"Départ");
  EXPECT_EQ(autre->GetGraphColors().GetGraphBkgClr(), 0x102030u);
  ASSERT_EQ(autre->GetSeries().Count(), 1);
  // The copied values name their own series.
  EXPECT_EQ((*autre->GetSeries()[0])[1]->ValSerie, autre->GetSeries()[0]);
}

// While a form's description is applied, the bounds are stored as given.
class TGraphiqueEnChargement : public TKzDrawGraphique {
 public:
  KZ_CLASSE(TGraphiqueEnChargement, TKzDrawGraphique)
  TGraphiqueEnChargement(TCleComposant ACle, TComponent* AOwner) : TKzDrawGraphique(ACle, AOwner) {
    FComponentState |= csLoading;
  }
  void Charge() { Loaded(); }
};

TEST_F(KzDrawGraphiqueEchelle, LoadingSkipsTheClamps) {
  auto* graphe = CreerComposant<TGraphiqueEnChargement>(FFiche);
  graphe->GetGraphBarSizes().SetMinSize(30);
  graphe->GetGraphAxisOptions().SetMinOrd(50);
  EXPECT_EQ(graphe->GetGraphBarSizes().GetMinSize(), 30);
  EXPECT_EQ(graphe->GetGraphAxisOptions().GetMinOrd(), 50);
  graphe->Charge();
  graphe->GetGraphBarSizes().SetMaxSize(10);
  EXPECT_EQ(graphe->GetGraphBarSizes().GetMaxSize(), 30);
}

}  // namespace

namespace {

// Graduation labels: the general format of 15 digits with the locale's mark, fixed-point from
// 0.00001 up to 10^15 excluded, exponent form beyond.
TEST_F(KzDrawGraphiqueEchelle, OrdinateTextGeneralFormat) {
  const TParametresRegionauxInjectes francais{ParametresFrancais()};
  const struct {
    double Valeur;
    const char16_t* Texte;
  } cas[] = {{0, u"0"},           {2.5, u"2,5"},
             {-40, u"-40"},       {0.00001, u"0,00001"},
             {0.000001, u"1E-6"}, {999999999999999, u"999999999999999"},
             {1E15, u"1E15"},     {0.1 + 0.2, u"0,3"}};
  for (const auto& c : cas) EXPECT_EQ(FGraphe->OrdinateText(c.Valeur), c.Texte) << c.Valeur;
  FGraphe->OnOrdTxtEvt = [](TKzDrawGraphique*, double AOrd, String& ATexte) {
    ATexte += AOrd > 0 ? u" €" : u"";
  };
  EXPECT_EQ(FGraphe->OrdinateText(3), u"3 €");
}

// A flat bar is still found, bands never, what was drawn last first.
TEST_F(KzDrawGraphiqueEchelle, HitTestFindsFlatBarsAndSkipsBands) {
  TSerie* bandes = Serie(skBackground, {8, 8, 8});
  TSerie* barres = Serie(skBars, {5, 0, 3});
  TSerie* points = Serie(skDots, {5, 2, 3});
  Dessiner();
  const TRect plat = (*barres)[1]->ValRect;
  ASSERT_LE(plat.Height(), 1);
  EXPECT_EQ(FGraphe->ValueAt(plat.Left + 1, plat.Top - 2), (*barres)[1]);
  const TRect bande = (*bandes)[2]->ValRect;
  EXPECT_EQ(FGraphe->ValueAt(bande.Right - 2, bande.Top + 2), nullptr);
  const TRect point = (*points)[0]->ValRect;
  const TPoint centre{point.Left + point.Width() / 2, point.Top + point.Height() / 2};
  ASSERT_TRUE(PtInRect((*barres)[0]->ValRect, centre));
  EXPECT_EQ(FGraphe->ValueAt(centre.X, centre.Y), (*points)[0]);
}

}  // namespace
