// The point and histogram page over a source of typed cells by column: the cloud of a numeric
// column dealt over its dot series, the histogram of distinct texts, sums or counts per abscissa
// text, columns that do not pair, dates without value, the cells of a selection without column,
// the ordinates' texts and the overlap markers; then the statistics window on its sheet over the
// list fixture, for a cloud and for the sums of two columns, grabbed.
#include "CommunProduits/Affichage/Statistiques/FicheCP_GenerationGraphiquePointHisto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/ConteneursSkinnes.h"
#include "CommunProduits/Affichage/Graphiques/KzGraphiques.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Statistiques/FicheCP_SkinListeStats.h"
#include "CommunProduits/Affichage/Statistiques/InstanciateurStatistiquesListe.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Objets/Temps/FormatDate.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/Listes/ListeTableurEssai.h"

namespace {

// The whole chart title expected when the chosen columns give no series; the test of two columns
// of unequal length compares against it.
constexpr char16_t kSansDonnees[] =
    u"Sélectionner une colonne en ordonnée contenant des valeurs numériques";

TypeInfosCell Nombre(double AValeur) {
  TypeInfosCell cellule;
  cellule.CreateNombre(AValeur, 0, azDefaut, false);
  return cellule;
}
TypeInfosCell Texte(StringView ATexte) {
  TypeInfosCell cellule;
  cellule.CreateStd(ATexte, taLeftJustify, u"");
  return cellule;
}
// The four-digit year format matters: the page is expected to write a cloud's ordinates the way
// these cells write themselves. A value of 0 stands for a date without value.
TypeInfosCell Date(double ADate) {
  TypeInfosCell cellule;
  cellule.CreateDate(ADate, dfAnnee4Digits, 0);
  return cellule;
}

// Columns "Ordonnée" (sort column), "Abscisse" and "Autre", whose cells the test gives.
class TSourceCellulesEssai final : public TGenStatsObject {
 public:
  // The short names are what GetColonnes uses to point at the sort column; the long titles are
  // what the page quotes in its chart titles, so the two sets are kept distinct.
  TSourceCellulesEssai() {
    const char16_t* titres[] = {u"Ordonnée", u"Abscisse", u"Autre"};
    const char16_t* noms[] = {u"ord", u"abs", u"autre"};
    for (int i = 0; i < 3; ++i) {
      FColonnes.push_back(std::make_unique<TInfoColonne>(noms[i], 100, u""));
      FColonnes.back()->TitreLong = titres[i];
    }
  }
  // Cells get the column's index and rows counted from 1, in the order given. Emptying
  // FStatInfosCell is what makes a second call take effect: ChargerCellulesColonne fills only an
  // empty list, so a column already charted would otherwise keep its former cells.
  void DefinirCellules(int32_t AColonne, std::vector<TypeInfosCell> ACellules) {
    int32_t ligne = 1;
    for (TypeInfosCell& cellule : ACellules) cellule.FCellPos = {AColonne, ligne++};
    FCellulesColonnes[AColonne] = std::move(ACellules);
    FColonnes[static_cast<size_t>(AColonne)]->FStatInfosCell.clear();
  }
  TAbstractInfoColonneBase* Colonne(int32_t AIndex) { return FColonnes[AIndex].get(); }

  // The column is found by pointer, not by name. It returns true for a known column even when that
  // column has no cells, and false only for a column this source does not own.
  bool ChargerCellulesColonne(TAbstractInfoColonneBase* AColonne) override {
    for (size_t c = 0; c < FColonnes.size(); ++c) {
      if (FColonnes[c].get() != AColonne) continue;
      // The column itself serves as the cache, so a second load changes nothing. Its kind comes
      // from the first cell alone: a column of numbers with a text further down, as in the test of
      // the sums, still counts as numeric.
      if (AColonne->FStatInfosCell.empty()) {
        AColonne->FStatInfosCell = FCellulesColonnes[static_cast<int32_t>(c)];
        if (!AColonne->FStatInfosCell.empty())
          AColonne->FStatTypeCell = AColonne->FStatInfosCell.front().FDrawCell;
      }
      return true;
    }
    return false;
  }
  // The sort name "ord" designates column 0, which is why the page opens with that ordinate
  // preselected. The pointers returned stay owned by FColonnes and live as long as the source.
  std::vector<TAbstractInfoColonneBase*> GetColonnes(String& ANomTri1, String& ANomTri2) override {
    ANomTri1 = u"ord";
    ANomTri2 = u"";
    std::vector<TAbstractInfoColonneBase*> colonnes;
    for (const auto& colonne : FColonnes) colonnes.push_back(colonne.get());
    return colonnes;
  }
  String GetNomCellule(TPoint) override { return {}; }
  TAbstractInfoColonneBase* GetColonne(int32_t) override { return nullptr; }
  std::array<String, 9> GetNomsNiveaux() override { return {}; }
  // Nothing is restored here: the request is only recorded, so that a test can check which columns
  // the page asked for.
  void RestaurerListe(TAbstractInfoColonneBase* AColonne,
                      TAbstractInfoColonneBase* AColonneSurlignee) override {
    Restaurations.emplace_back(AColonne, AColonneSurlignee);
  }
  void SurlignerCellules(std::span<const TListCoord>) override {}

  // In call order, the ordinate column first and the highlighted one second. A chart without
  // abscissa gives the same column twice, a paired chart gives ordinate then abscissa.
  std::vector<std::pair<TAbstractInfoColonneBase*, TAbstractInfoColonneBase*>> Restaurations;

 protected:
  // Protected because the source is reference counted: it is created with CreerReference, held by
  // IPtr, and must not be put on the stack or deleted by hand.
  ~TSourceCellulesEssai() override = default;

 private:
  std::vector<std::unique_ptr<TInfoColonne>> FColonnes;
  std::map<int32_t, std::vector<TypeInfosCell>> FCellulesColonnes;
};

// Per series: its values' names and numbers.
struct TSerieVue {
  String Nom;
  TSerieKind Genre = skDots;
  TColor Couleur = 0;
  std::vector<std::pair<String, double>> Valeurs;
  // Every field counts, and the values are compared in order with exact numbers, so an expected
  // list also fixes the order of the series and of their points.
  friend bool operator==(const TSerieVue&, const TSerieVue&) = default;
};

// GoogleTest finds this function by its name and argument type, and uses it to show a series when
// a comparison fails. The colour is written in hexadecimal, then the stream is put back to
// decimal.
void PrintTo(const TSerieVue& ASerie, std::ostream* AFlux) {
  *AFlux << EnUtf8(ASerie.Nom) << " (" << static_cast<int>(ASerie.Genre) << ", " << std::hex
         << ASerie.Couleur << std::dec << "):";
  for (const auto& [nom, valeur] : ASerie.Valeurs)
    *AFlux << " [" << EnUtf8(nom) << " " << valeur << "]";
}

class FicheGenerationGraphiquePointHisto : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    FSource = CreerReference<TSourceCellulesEssai>();
    Application()->CreateForm(FHote);
    FHote->SetBounds(0, 0, 800, 500);
  }
  // The forms go first, while the fixture still holds the source their pages refer to; only then
  // is the fixture's own reference dropped.
  void TearDown() override {
    Application()->DestroyComponents();
    FSource = nullptr;
  }
  // A test may call this more than once: each call adds a fresh page to the same host and over the
  // same source, so cells already loaded into the columns carry over to the next page.
  TFormGenerationGraphiquePointHisto* Creer() {
    auto* page = CreerComposant<TFormGenerationGraphiquePointHisto>(
        FHote, IPtr<IDataSourceListe>(FSource.get()));
    page->SetParent(FHote);
    page->SetAlign(alClient);
    page->Show();
    FHote->Show();
    return page;
  }
  // The ordinate column chosen, with the abscissa column AAbscisse (-1: none).
  static void Choisir(TFormGenerationGraphiquePointHisto& APage, int32_t AOrdonnee,
                      int32_t AAbscisse) {
    // The abscissa is set first so that the last handler, the ordinate's, runs with both choices
    // in place. The handlers are called directly after each index is set, with no sender.
    APage.CBColonneAbs->SetItemIndex(AAbscisse);
    APage.CBColonneAbsChange(nullptr);
    APage.CBColonneOrd->SetItemIndex(AOrdonnee);
    APage.CBColonneOrdChange(nullptr);
  }
  // Flattens the chart's series into plain values, in the chart's own order, so a test can compare
  // them in one go.
  static std::vector<TSerieVue> Series(TFormGenerationGraphiquePointHisto& APage) {
    std::vector<TSerieVue> vues;
    for (const TSerie* serie : APage.KzGraphique->GetSeries()) {
      TSerieVue vue{serie->Name, serie->Kind, serie->Color, {}};
      for (const TGraphValue* valeur : *serie)
        vue.Valeurs.emplace_back(valeur->ValName, valeur->ValDouble);
      vues.push_back(std::move(vue));
    }
    return vues;
  }
  // One text per abscissa, empty ones included, so the size of the result is also the number of
  // columns on the chart.
  static std::vector<String> Etiquettes(TFormGenerationGraphiquePointHisto& APage) {
    std::vector<String> textes;
    for (const auto& abscisse : APage.KzGraphique->GetAbscisses())
      textes.push_back(abscisse.AbsText);
    return textes;
  }
  static String Titre(TFormGenerationGraphiquePointHisto& APage) {
    return APage.KzGraphique->GetGraphStrings().GetTitle();
  }

  IPtr<TSourceCellulesEssai> FSource;
  TForm* FHote = nullptr;
};

TEST_F(FicheGenerationGraphiquePointHisto, CombosAndChartSettings) {
  TFormGenerationGraphiquePointHisto& page = *Creer();
  EXPECT_EQ(page.GetCaption(), u"Graphique");
  EXPECT_EQ(page.PanelTitre->GetCaption(), u"Colonne des ordonnées");
  EXPECT_EQ(page.CBColonneOrd->GetItemIndex(), 0) << "the list's first sort column";
  EXPECT_EQ(page.CBColonneOrd->GetItems()->GetCount(), 3);
  EXPECT_EQ(page.CBColonneAbs->GetItems()->GetCount(), 3) << "no extra entry";
  EXPECT_EQ(page.CBColonneAbs->GetItemIndex(), 0);
  EXPECT_EQ(page.KzGraphique->GetFont()->GetName(), u"Plim-Font");
  EXPECT_EQ(page.KzGraphique->GetFont()->GetSize(), 12);
  const TGraphAxisOptions& axes = page.KzGraphique->GetGraphAxisOptions();
  EXPECT_EQ(axes.GetMinOrd(), -10);
  EXPECT_EQ(axes.GetMaxOrd(), 30);
  EXPECT_TRUE(axes.GetForceFullLabels());
  const TGraphDrawOptions& dessin = page.KzGraphique->GetGraphDrawOptions();
  EXPECT_FALSE(dessin.GetShowLegend());
  EXPECT_FALSE(dessin.GetDrawDotLines());
  EXPECT_EQ(dessin.GetDrawValueBarStyle(), TGraphDrawOptions::dvsHorizontal);
  EXPECT_EQ(dessin.GetDrawValueDotStyle(), TGraphDrawOptions::dvsNot);
  // The sort column is preselected, yet there is no data: this test gives the source no cells.
  EXPECT_FALSE(page.AvecDonnees());
}

TEST_F(FicheGenerationGraphiquePointHisto, TenNumbersAloneMakeACloudOfThreeDotSeries) {
  // The ten values are sorted, then dealt in turn: 1 to the first series, 2 to the second, 3 to
  // the third, 4 to the first again. The tenth falls to the first series, which so holds four
  // points and the others three. The series counts expected in these tests match the whole part of
  // the square root of the number of values: 10 gives 3, 6 gives 2, 200 gives 14.
  FSource->DefinirCellules(0, {Nombre(7), Nombre(3), Nombre(10), Nombre(1), Nombre(5), Nombre(9),
                               Nombre(2), Nombre(8), Nombre(4), Nombre(6)});
  TFormGenerationGraphiquePointHisto& page = *Creer();
  Choisir(page, 0, -1);
  const std::vector<TSerieVue> attendues{
      {u"1", skDots, clRed, {{u"", 1}, {u"", 4}, {u"", 7}, {u"", 10}}},
      {u"2", skDots, clRed, {{u"", 2}, {u"", 5}, {u"", 8}}},
      {u"3", skDots, clRed, {{u"", 3}, {u"", 6}, {u"", 9}}}};
  EXPECT_EQ(Series(page), attendues);
  // Each label is the rank reached at the end of its column of three: 3, 6, 9, then 12 for the
  // last column, even though it holds only the tenth value.
  EXPECT_EQ(Etiquettes(page), (std::vector<String>{u"3", u"6", u"9", u"12"}));
  EXPECT_EQ(Titre(page), u"Nuage des valeurs de points de \"Ordonnée\"");
  EXPECT_FALSE(page.KzGraphique->HighlightEnabled);
  EXPECT_TRUE(page.KzGraphique->GetGraphAxisOptions().GetAbsLabelOnAbsLine());
  EXPECT_EQ(page.KzGraphique->GetGraphBarSizes().GetMinSize(), 20);
  EXPECT_EQ(page.KzGraphique->GetGraphBarSizes().GetMaxSize(), 100);
  // The points of a cloud have no name, so the hint carries the number: the second point of the
  // first series is 4.
  EXPECT_EQ(page.KzGraphique->GetSeries()[0]->Items(1)->ValHint, u"4");
  const std::vector<TKzDrawGraphique::TAbscisse>& abscisses = page.KzGraphique->GetAbscisses();
  // The label backgrounds alternate, silver on even positions and white on odd ones, counted from
  // 0.
  EXPECT_EQ(abscisses[0].AbsLblBrushColor, clSilver);
  EXPECT_EQ(abscisses[1].AbsLblBrushColor, clWhite);
  EXPECT_EQ(abscisses[2].AbsLblBrushColor, clSilver);
  EXPECT_TRUE(page.AvecDonnees());
  ASSERT_FALSE(FSource->Restaurations.empty());
  // Without abscissa, the charted column is also the highlighted one.
  EXPECT_EQ(FSource->Restaurations.back(),
            std::make_pair(FSource->Colonne(0), FSource->Colonne(0)));
}

TEST_F(FicheGenerationGraphiquePointHisto,
       OneToThreeNumbersMakeOneSeriesAndDatesWithoutValueAreSkipped) {
  // The cells are given from n down to 1, so finding 1 in first place proves the sort. Up to three
  // values make a single series; the fourth would bring a second one.
  for (int32_t n = 1; n <= 3; ++n) {
    std::vector<TypeInfosCell> cellules;
    for (int32_t i = n; i >= 1; --i) cellules.push_back(Nombre(i));
    FSource->DefinirCellules(0, cellules);
    TFormGenerationGraphiquePointHisto& page = *Creer();
    Choisir(page, 0, -1);
    ASSERT_EQ(page.KzGraphique->GetSeries().Count(), 1) << n;
    EXPECT_EQ(page.KzGraphique->GetSeries()[0]->Count(), n);
    EXPECT_EQ(page.KzGraphique->GetSeries()[0]->Items(0)->ValDouble, 1) << "sorted";
  }
  // Five dates, one without value: two series, four points.
  const double jour = EncoderDate(2024, 3, 1);
  // The date of value 0 is dropped before the dealing. The remaining days, sorted, are 0, 1, 2 and
  // 3 after the first of March: the first series takes 0 and 2, the second 1 and 3. Had the empty
  // date been kept, it would sort first and shift every point.
  FSource->DefinirCellules(0,
                           {Date(jour + 2), Date(0), Date(jour), Date(jour + 1), Date(jour + 3)});
  TFormGenerationGraphiquePointHisto& page = *Creer();
  Choisir(page, 0, -1);
  const std::vector<TSerieVue> series = Series(page);
  ASSERT_EQ(series.size(), 2u);
  EXPECT_EQ(series[0].Valeurs,
            (std::vector<std::pair<String, double>>{{u"", jour}, {u"", jour + 2}}));
  EXPECT_EQ(series[1].Valeurs,
            (std::vector<std::pair<String, double>>{{u"", jour + 1}, {u"", jour + 3}}));
  // The ordinate's text has to match what a cell of the same date writes for the statistics.
  TypeInfosCell date = Date(jour);
  EXPECT_EQ(page.FormaterOrdonnee(jour), date.ToString(iceStat));
}

TEST_F(FicheGenerationGraphiquePointHisto,
       TextsAloneMakeAHistogramOfTheirDistinctValuesInTheOrderMet) {
  // Metz is met three times, Albi twice and Brest once; the empty text makes no bar. Alphabetical
  // order would have put Albi before Metz.
  FSource->DefinirCellules(0, {Texte(u"Metz"), Texte(u"Albi"), Texte(u""), Texte(u"Metz"),
                               Texte(u"Brest"), Texte(u"Albi"), Texte(u"Metz")});
  TFormGenerationGraphiquePointHisto& page = *Creer();
  Choisir(page, 0, -1);
  const std::vector<TSerieVue> attendues{
      {u"", skBars, clRed, {{u"Metz", 3}, {u"Albi", 2}, {u"Brest", 1}}}};
  EXPECT_EQ(Series(page), attendues);
  // There is one abscissa per bar, but their labels are empty: the names are carried by the
  // values.
  EXPECT_EQ(Etiquettes(page), (std::vector<String>{u"", u"", u""}));
  EXPECT_EQ(Titre(page), u"Répartition de \"Ordonnée\"");
  const TGraphAxisOptions& axes = page.KzGraphique->GetGraphAxisOptions();
  EXPECT_FALSE(axes.GetAutoOrds());
  EXPECT_FALSE(axes.GetAbsLabelOnAbsLine());
  EXPECT_EQ(axes.GetMinOrd(), 0);
  EXPECT_EQ(axes.GetMaxOrd(), 3) << "the range computed while automatic stays";
}

TEST_F(FicheGenerationGraphiquePointHisto, NumericPairsGiveSumsPerAbscissaTextSortedWithAMeanLine) {
  // Cells pair by position: 5 and 2 go to abscissa 10, 1 and 3 to 20, 4 to 30, and the text "x" is
  // left out of 30. The sums are 7, 4 and 4, so 20 and 30 tie and their names decide the order.
  FSource->DefinirCellules(0, {Nombre(5), Nombre(1), Nombre(2), Texte(u"x"), Nombre(4), Nombre(3)});
  FSource->DefinirCellules(
      1, {Nombre(10), Nombre(20), Nombre(10), Nombre(30), Nombre(30), Nombre(20)});
  TFormGenerationGraphiquePointHisto& page = *Creer();
  Choisir(page, 0, 1);
  const std::vector<TSerieVue> attendues{
      {u"", skBars, clRed, {{u"20", 4}, {u"30", 4}, {u"10", 7}}}};
  EXPECT_EQ(Series(page), attendues) << "by sum, then name; the text ordinate left out";
  EXPECT_TRUE(page.KzGraphique->GetSeries()[0]->ShowMean);
  EXPECT_TRUE(page.KzGraphique->HighlightEnabled);
  EXPECT_EQ(Titre(page), u"Répartition des valeurs de \"Ordonnée\" par \"Abscisse\"");
  EXPECT_EQ(FSource->Restaurations.back(),
            std::make_pair(FSource->Colonne(0), FSource->Colonne(1)));

  // After a cloud, the sums' columns keep none of its labels.
  Choisir(page, 1, -1);
  // The six abscissa cells alone make two series over three columns, hence labels by steps of two.
  // The sums also have three columns, so a label left behind from the cloud would show in the next
  // check.
  EXPECT_EQ(Etiquettes(page), (std::vector<String>{u"2", u"4", u"6"}));
  Choisir(page, 0, 1);
  EXPECT_EQ(Etiquettes(page), (std::vector<String>{u"", u"", u""}));
}

TEST_F(FicheGenerationGraphiquePointHisto, TextPairsGiveOneColouredSeriesPerAbscissaText) {
  // The pairs read b/6A, a/5B, b/6A, empty/5B, a/6A. The empty ordinate is not counted, so 5B
  // keeps one bar and 6A has b twice and a once. Series follow the order in which the abscissa
  // texts are met, and that rank picks the colour; each bar's name starts with its abscissa text.
  FSource->DefinirCellules(0, {Texte(u"b"), Texte(u"a"), Texte(u"b"), Texte(u""), Texte(u"a")});
  FSource->DefinirCellules(1,
                           {Texte(u"6A"), Texte(u"5B"), Texte(u"6A"), Texte(u"5B"), Texte(u"6A")});
  TFormGenerationGraphiquePointHisto& page = *Creer();
  Choisir(page, 0, 1);
  const std::vector<TSerieVue> attendues{
      {u"6A", skBars, CouleurGroupeStatistiques(0), {{u"6A - b", 2}, {u"6A - a", 1}}},
      {u"5B", skBars, CouleurGroupeStatistiques(1), {{u"5B - a", 1}}}};
  EXPECT_EQ(Series(page), attendues);
  EXPECT_EQ(Titre(page), u"Répartition de \"Ordonnée\" par \"Abscisse\"");
}

TEST_F(FicheGenerationGraphiquePointHisto, CountsOfDatesPerTextAreWrittenAsNumbers) {
  const double premier = EncoderDate(2026, 12, 15);
  // The two errors share one date and the information has another. The first series therefore
  // holds a single bar of height 2, a count and not a date.
  FSource->DefinirCellules(0, {Date(premier), Date(premier), Date(premier + 3)});
  FSource->DefinirCellules(1, {Texte(u"Erreur"), Texte(u"Erreur"), Texte(u"Information")});
  TFormGenerationGraphiquePointHisto& page = *Creer();
  Choisir(page, 0, 1);
  ASSERT_EQ(page.KzGraphique->GetSeries().Count(), 2);
  EXPECT_EQ(page.KzGraphique->GetSeries()[0]->Items(0)->ValDouble, 2);
  EXPECT_EQ(page.FormaterOrdonnee(2), u"2") << "a count, not the second day of 1900";
  EXPECT_EQ(page.FormaterOrdonnee(0), u"0");

  // The same column on the same page now yields dates again: the way ordinates are written follows
  // the current chart, not only the kind of the column.
  Choisir(page, 0, -1);
  EXPECT_EQ(page.FormaterOrdonnee(premier), DateEnChaine(premier, dfAnnee4Digits))
      << "the cloud charts the dates themselves";
}

TEST_F(FicheGenerationGraphiquePointHisto, ColumnsThatDoNotPairLeaveTheChartEmpty) {
  // Three ordinates against two abscissas: cells pair by position, so columns of different lengths
  // give no series at all.
  FSource->DefinirCellules(0, {Nombre(1), Nombre(2), Nombre(3)});
  FSource->DefinirCellules(1, {Nombre(1), Nombre(2)});
  TFormGenerationGraphiquePointHisto& page = *Creer();
  Choisir(page, 0, 1);
  EXPECT_EQ(page.KzGraphique->GetSeries().Count(), 0);
  EXPECT_EQ(Titre(page), kSansDonnees);
  EXPECT_FALSE(page.AvecDonnees());

  // No ordinate chosen: the page is cleared, and the source with it.
  Choisir(page, 0, -1);
  EXPECT_TRUE(page.AvecDonnees());
  // The ordinate is cleared directly, as Choisir is not needed for a single combo. The handler
  // must then also empty the cells loaded into the column, not just the chart.
  page.CBColonneOrd->SetItemIndex(-1);
  page.CBColonneOrdChange(nullptr);
  EXPECT_FALSE(page.AvecDonnees());
  EXPECT_TRUE(FSource->Colonne(0)->FStatInfosCell.empty());
}

TEST_F(FicheGenerationGraphiquePointHisto, WithoutSelectedColumnTheSelectionsFirstColumnIsCharted) {
  TFormGenerationGraphiquePointHisto& page = *Creer();
  // The cells of grid columns 2 and 3 alternate, as a selection read row by row would give them.
  // Only the four numbers of column 2 are to be charted, which makes two series; the texts of
  // column 3 must not turn the chart into a histogram.
  std::vector<TypeInfosCell> cellules;
  for (int32_t ligne = 1; ligne <= 4; ++ligne) {
    cellules.push_back(Nombre(ligne * 10));
    cellules.back().FCellPos = {2, ligne};
    cellules.push_back(Texte(u"autre colonne"));
    cellules.back().FCellPos = {3, ligne};
  }
  FSource->SetCellules(-1, &cellules);
  page.Actualiser();
  EXPECT_EQ(page.CBColonneOrd->GetItemIndex(), -1);
  EXPECT_FALSE(page.CBColonneAbs->GetEnabled());
  const std::vector<TSerieVue> series = Series(page);
  ASSERT_EQ(series.size(), 2u);
  EXPECT_EQ(series[0].Valeurs.size() + series[1].Valeurs.size(), 4u);
  EXPECT_EQ(Titre(page), u"Nuage des valeurs de points de \"Sélection personnalisée\"");

  // Two selected columns: ordinate and abscissa.
  FSource->DefinirCellules(1, {Nombre(1), Nombre(1)});
  FSource->DefinirCellules(2, {Nombre(2), Nombre(3)});
  // The columns are flagged directly, without touching the combos; the refresh has to move the
  // combos to them, the leftmost as ordinate and the next as abscissa.
  FSource->Colonne(1)->Selected = true;
  FSource->Colonne(2)->Selected = true;
  page.Actualiser();
  EXPECT_EQ(page.CBColonneOrd->GetItemIndex(), 1);
  EXPECT_EQ(page.CBColonneAbs->GetItemIndex(), 2);
  EXPECT_TRUE(page.CBColonneAbs->GetEnabled());
  // The column titled "Abscisse" is the ordinate here: the title follows the part a column plays,
  // not its name.
  EXPECT_EQ(Titre(page), u"Répartition des valeurs de \"Abscisse\" par \"Autre\"");

  // A reset empties the source's cells as well as those held by both charted columns, so a later
  // load starts from nothing.
  page.Reinitialiser();
  EXPECT_FALSE(page.AvecDonnees());
  EXPECT_TRUE(FSource->GetCellules().empty());
  EXPECT_TRUE(FSource->Colonne(1)->FStatInfosCell.empty());
  EXPECT_TRUE(FSource->Colonne(2)->FStatInfosCell.empty());
}

TEST_F(FicheGenerationGraphiquePointHisto, OrdinatesAreWrittenAsCellsOfTheirKind) {
  TFormGenerationGraphiquePointHisto& page = *Creer();
  TypeInfosCell monnaie;
  monnaie.CreateMonetaire(120000, 0, u"€", false);
  FSource->DefinirCellules(0, {monnaie});
  Choisir(page, 0, -1);
  // Only the figure and the currency sign are looked for, which leaves spacing and decimals free
  // to vary.
  const String douze = page.FormaterOrdonnee(12);
  EXPECT_NE(douze.find(u"12"), String::npos);
  EXPECT_NE(douze.find(u"€"), String::npos);
  EXPECT_FALSE(page.FormaterOrdonnee(1E300).empty()) << "beyond the amounts: a plain number";
  // Replacing the cells also replaces the kind: the ordinate is written as a plain number again,
  // here without decimals, so 2.4 reads "2".
  FSource->DefinirCellules(0, {Nombre(2.5)});
  Choisir(page, 0, -1);
  EXPECT_EQ(page.FormaterOrdonnee(2.4), u"2");
}

TEST_F(FicheGenerationGraphiquePointHisto, DotsDrawnAtTheSamePlaceGetADiscAndTheirNumber) {
  // Nine values: three series of three; the first of each series meets at column 1.
  FSource->DefinirCellules(0, {Nombre(5), Nombre(5), Nombre(5), Nombre(1), Nombre(2), Nombre(3),
                               Nombre(8), Nombre(9), Nombre(7)});
  TFormGenerationGraphiquePointHisto& page = *Creer();
  Choisir(page, 0, -1);
  // The overlap marks, the dot's rectangle and the buffer's pixel are all read from the drawn
  // chart, so it must be painted before any of them is checked.
  page.KzGraphique->Repaint();
  Application()->ProcessMessages();
  // Sorted 1 2 3 5 5 5 7 8 9: column 2 holds 5 in every series.
  ASSERT_EQ(page.GetMarques().size(), 1u);
  const auto& marque = page.GetMarques()[0];
  EXPECT_EQ(marque.Nombre, 3);
  const TGraphValue& cinq = *page.KzGraphique->GetSeries()[0]->Items(1);
  EXPECT_EQ(cinq.ValDouble, 5);
  EXPECT_EQ(marque.Centre.Y, (cinq.ValRect.Top + cinq.ValRect.Bottom) / 2);
  EXPECT_GT(marque.Rayon, 0);
  // The point read lies two pixels inside the disc's right edge, away from the centre.
  const TColor disque = page.KzGraphique->GetBuffer().GetCanvas()->GetPixel(
      marque.Centre.X + marque.Rayon - 2, marque.Centre.Y);
  EXPECT_EQ(disque, clRed) << "the last series' colour";
}

// The statistics window over the list fixture, on its point and histogram sheet.
class FenetrePointHisto : public TBoucleFichesEssai {
 protected:
  // The services are installed before any test opens the window, since the statistics form is
  // obtained through the list.
  void SetUp() override {
    FListe = std::make_unique<TListeTableurEssai>();
    FServices = CreerReference<TServicesStatistiquesEssai>();
    FServices->Statistiques =
        CreerReference<IInstanciateurStatistiquesListe, TInstanciateurStatistiquesListe>();
    DefinirInstanciateursServicesListe(IPtr<IInstanciateursServicesListe>(
        static_cast<IInstanciateursServicesListe*>(FServices.get())));
  }
  // The list goes first, while the services it was used with are still installed; they are
  // withdrawn afterwards so that the next test starts without them.
  void TearDown() override {
    FListe.reset();
    DefinirInstanciateursServicesListe(nullptr);
  }
  // Switches the list to its spreadsheet mode, then takes the statistics form from it. The result
  // is null if the form is of another type, which is why each test checks it before going on.
  TFormSkinListeStats* Ouvrir() {
    FListe->Hote().BasculerModeTableur();
    return dynamic_cast<TFormSkinListeStats*>(FListe->Hote().GetFicheStatistiques());
  }
  // The point and histogram page is expected at index 2 of the window's pages; the cast gives null
  // if another page stands there.
  static TFormGenerationGraphiquePointHisto* Page(TFormSkinListeStats& AFiche) {
    return dynamic_cast<TFormGenerationGraphiquePointHisto*>(AFiche.GetPages()[2]);
  }
  // The sheet is made active and the pending messages are handled first, so that the image shows
  // this page already painted. The file goes to the captures folder under the given name.
  static void Capturer(TFormSkinListeStats& AFiche, const char* ANom) {
    AFiche.PageCtrlStats->SetActivePage(AFiche.TSHistoBase);
    Application()->ProcessMessages();
    EXPECT_TRUE(EnregistrerCapturePng(AFiche, String((DossierCaptures() / ANom).u16string())));
  }

  std::unique_ptr<TListeTableurEssai> FListe;
  IPtr<TServicesStatistiquesEssai> FServices;
};

TEST_F(FenetrePointHisto, GrabOfACloudOfTheSelectedNumbers) {
  TFormSkinListeStats* fiche = Ouvrir();
  ASSERT_NE(fiche, nullptr);
  // A click on the header selects the whole column, and the page is expected to have its data from
  // that alone, before its sheet is shown.
  TListeTableurEssai::Glisser(FListe->Hote(), FListe->EnteteColonne(1), {});
  TFormGenerationGraphiquePointHisto& page = *Page(*fiche);
  ASSERT_TRUE(page.AvecDonnees());
  EXPECT_EQ(page.KzGraphique->GetGraphStrings().GetTitle(),
            u"Nuage des valeurs de points de \"Nombre\"");
  // 14 times 14 is 196 and 15 times 15 is 225, so 200 values make 14 series.
  EXPECT_EQ(page.KzGraphique->GetSeries().Count(), 14) << "200 values";
  Capturer(*fiche, "fenetre-statistiques-nuage.png");
  // Checked after the grab, because the marks come with the drawing.
  EXPECT_FALSE(page.GetMarques().empty()) << "the whole numbers 0 to 16 meet";
}

TEST_F(FenetrePointHisto, GrabOfTheSumsOfOneColumnPerTextOfAnother) {
  TFormSkinListeStats* fiche = Ouvrir();
  ASSERT_NE(fiche, nullptr);
  // The halves are clicked first and the whole numbers added with Ctrl, yet the title has "Nombre"
  // as ordinate: the order of the columns in the list decides, not the order of the clicks.
  TListeTableurEssai::Glisser(FListe->Hote(), FListe->EnteteColonne(2), {});
  TListeTableurEssai::Glisser(FListe->Hote(), FListe->EnteteColonne(1), {}, MK_CONTROL);
  TFormGenerationGraphiquePointHisto& page = *Page(*fiche);
  EXPECT_EQ(page.KzGraphique->GetGraphStrings().GetTitle(),
            u"Répartition des valeurs de \"Nombre\" par \"Moitie\"");
  ASSERT_EQ(page.KzGraphique->GetSeries().Count(), 1);
  const TSerie& sommes = *page.KzGraphique->GetSeries()[0];
  // One bar for each of the 17 different halves, from those of 0 to those of 16.
  EXPECT_EQ(sommes.Count(), 17);
  // Each whole number appears 11 or 12 times in the 200 rows: the sums rise with it.
  EXPECT_EQ(sommes.Items(0)->ValDouble, 0);
  for (int32_t i = 1; i < sommes.Count(); ++i)
    EXPECT_LE(sommes.Items(i - 1)->ValDouble, sommes.Items(i)->ValDouble);
  Capturer(*fiche, "fenetre-statistiques-histogramme.png");
}

TEST_F(FenetrePointHisto, GrabOfTheCountsOfDatesPerTown) {
  TFormSkinListeStats* fiche = Ouvrir();
  ASSERT_NE(fiche, nullptr);
  // Dates are not summed: paired with a text column they are counted per town, as the title
  // without "des valeurs" shows.
  TListeTableurEssai::Glisser(FListe->Hote(), FListe->EnteteColonne(3), {});
  TListeTableurEssai::Glisser(FListe->Hote(), FListe->EnteteColonne(4), {}, MK_CONTROL);
  TFormGenerationGraphiquePointHisto& page = *Page(*fiche);
  EXPECT_EQ(page.KzGraphique->GetGraphStrings().GetTitle(),
            u"Répartition de \"Date\" par \"Ville\"");
  ASSERT_GT(page.KzGraphique->GetSeries().Count(), 0);
  String graduation;
  // The axis event is called by hand for the graduation 3, which has to come out as a count and
  // not as a date.
  page.KzGraphique->OnOrdTxtEvt(page.KzGraphique, 3, graduation);
  EXPECT_EQ(graduation, u"3");
  Capturer(*fiche, "fenetre-statistiques-dates-par-ville.png");
}

}  // namespace
