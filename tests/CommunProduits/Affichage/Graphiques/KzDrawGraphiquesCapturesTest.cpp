/*
 * Draws charts on real forms and saves a picture of each set, in the light and dark themes and on
 * the screens of both dpi. Capturer lays out four kinds of chart and paints the whole form into a
 * bitmap. CapturerEffets copies each interactive chart from its own canvas, since selection and
 * cross-hair are drawn there. The few expectations cover the mean, the median and the state of the
 * cross-hair; everything else is left to the pictures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Graphiques/KzDrawGraphiques.h"
#include "CommunProduits/Affichage/Graphiques/KzGraphiques.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

// Marks a missing value. NaN differs from itself, so it cannot be recognised with ==.
constexpr double kVide = std::numeric_limits<double>::quiet_NaN();

class KzDrawGraphiqueCaptures : public TBoucleFichesEssai {
 protected:
  void CapturerEffets(int32_t AGauche, int32_t ADpi);
  // AssurerPret comes last, once the chart has its parent, size and strings. AFiche owns the
  // chart, so destroying the form is all the cleanup needed.
  static TKzDrawGraphique* Placer(TForm* AFiche, int32_t AX, int32_t AY, StringView ATitre) {
    auto* graphe = CreerComposant<TKzDrawGraphique>(AFiche);
    graphe->SetParent(AFiche);
    graphe->SetBounds(AX, AY, 480, 280);
    graphe->GetGraphStrings().SetTitle(ATitre);
    graphe->GetGraphStrings().SetAbsString(u"Mois");
    graphe->GetGraphStrings().SetOrdString(u"Montant");
    graphe->AssurerPret();
    return graphe;
  }
  // Months are assigned by rank, so that series of one chart share their abscissas even when a
  // value is missing. After the seventh value the names start again at Janvier.
  static TSerie* Remplir(TKzDrawGraphique& AGraphe, StringView ANom, TColor ACouleur,
                         TSerieKind AGenre, std::initializer_list<double> AValeurs) {
    TSerie* serie = AGraphe.NewSerie(ANom, ACouleur, AGenre);
    static constexpr const char16_t* kMois[] = {u"Janvier", u"Février", u"Mars",   u"Avril",
                                                u"Mai",     u"Juin",    u"Juillet"};
    int32_t i = 0;
    for (const double v : AValeurs) serie->AddValue(kMois[i++ % 7], v);
    return serie;
  }

  // Bars with gradients, dark frames, mean and median lines; stacked bars with their totals;
  // dots with lines and an area; bands with their value texts behind a bar series.
  void Capturer(int32_t AGauche, int32_t ADpi) {
    // Decimal separators and number formats must not depend on the machine's settings; the French
    // ones stay in force until the method ends, so for both themes.
    const TParametresRegionauxInjectes francais{ParametresFrancais()};
    for (const bool sombre : {false, true}) {
      const TThemeEssai theme(sombre);
      TForm* fiche = nullptr;
      Application()->CreateForm(fiche);
      fiche->SetBounds(AGauche, 20, 980, 580);

      TKzDrawGraphique* barres = Placer(fiche, 0, 0, u"Ventes par région");
      TSerie* nord = Remplir(*barres, u"Nord", 0x3C14DC, skBars, {12, 18.5, -6, 25, 9, 14});
      nord->ShowMean = true;
      // The gap falls on Avril, where only Nord has a bar. It also leaves five values for the
      // median checked below.
      TSerie* sud = Remplir(*barres, u"Sud", 0x2E8B57, skBars, {8, 14, 4, kVide, 16, 11});
      sud->ShowMedian = true;
      barres->GetGraphDrawOptions().SetDrawLabels(false);

      TKzDrawGraphique* empilees = Placer(fiche, 490, 0, u"Répartition");
      Remplir(*empilees, u"Écoles", 0xD2691E, skBars, {5, 8, 3, 6, 7});
      Remplir(*empilees, u"Collèges", 0x00A5FF, skBars, {4, 2, 6, 5, 3});
      Remplir(*empilees, u"Lycées", 0x8B008B, skBars, {3, 5, 2, 4, 6});
      // Stacks the three series in each column: Janvier becomes one bar of 5 + 4 + 3 = 12, which
      // is the total written for it.
      empilees->GetGraphDrawOptions().SetDrawBarStyle(TGraphDrawOptions::bsRepartition);
      empilees->GetGraphDrawOptions().SetDrawValueBarStyle(TGraphDrawOptions::dvsHorizontal);
      empilees->GetGraphBarSizes().SetBarSpace(2);

      TKzDrawGraphique* points = Placer(fiche, 0, 290, u"Mesures");
      TSerie* aire = Remplir(*points, u"Débit", 0xD2691E, skDots, {3, 7, 5, kVide, 6, 9, 4});
      aire->FillArea = true;
      aire->DotShape = dsCircle;
      TSerie* ligne = Remplir(*points, u"Cible", 0x3C14DC, skDots, {5, 4, 6, 5, 3, 4, 6});
      ligne->DotShape = dsTriangle;
      ligne->PenWidth = 2;
      points->GetGraphDrawOptions().SetDrawLabels(false);

      TKzDrawGraphique* bandes = Placer(fiche, 490, 290, u"Objectifs");
      Remplir(*bandes, u"Haut", 0xC0E0C0, skBackground, {20, 22, 24, 20, 18});
      Remplir(*bandes, u"Bas", 0xC0C0F0, skBackground, {10, 12, 9, 11, 8});
      // The bars cross the bands, so the drawing order is visible: Mars at 8 lies under Bas at 9,
      // and Avril at 21 rises above Haut at 20.
      Remplir(*bandes, u"Réel", 0x4682B4, skBars, {15, 19, 8, 21, 12});
      bandes->GetGraphDrawOptions().SetDrawLabels(false);

      fiche->Show();
      Application()->ProcessMessages();
      // Drawn now rather than at some later paint message, as Mean and Median are read just below.
      for (TKzDrawGraphique* graphe : {barres, empilees, points, bandes}) graphe->Repaint();
      // The expected sum follows the order of the values, 72.5 / 6, because the comparison is
      // exact. For the median, the gap is left out: 4, 8, 11, 14, 16 has 11 in the middle.
      EXPECT_EQ(nord->Mean, (12 + 18.5 - 6 + 25 + 9 + 14) / 6);
      EXPECT_EQ(sud->Median, 11);
      TBitmap image;
      image.SetSize(fiche->GetWidth(), fiche->GetHeight());
      // Paints the form together with its child charts. The call that saves the image needs its
      // leading ::, as the member Capturer hides the free function of the same name.
      fiche->PaintTo(image.GetCanvas(), 0, 0);
      ::Capturer(image,
                 "graphique-" + std::to_string(ADpi) + (sombre ? "-sombre" : "-clair") + ".png");
      Detruire(fiche);
    }
  }
};

}  // namespace

// The interactive chart's effects, read from the window: a selected column under a framed
// series, and the cross-hair with its "x / y" text.
void KzDrawGraphiqueCaptures::CapturerEffets(int32_t AGauche, int32_t ADpi) {
  const TParametresRegionauxInjectes francais{ParametresFrancais()};
  for (const bool sombre : {false, true}) {
    const TThemeEssai theme(sombre);
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(AGauche, 20, 980, 300);
    std::vector<TKzGraphique*> graphes;
    for (const int32_t x : {0, 490}) {
      auto* graphe = CreerComposant<TKzGraphique>(fiche);
      graphe->SetParent(fiche);
      graphe->SetBounds(x, 0, 480, 280);
      graphe->GetGraphStrings().SetTitle(u"Ventes par région");
      graphe->AssurerPret();
      TSerie* nord = graphe->NewSerie(u"Nord", 0x3C14DC, skBars);
      TSerie* sud = graphe->NewSerie(u"Sud", 0x2E8B57, skDots);
      for (int32_t i = 0; i < 6; ++i) {
        // The remainders give uneven but repeatable values: 10, 17, 13, 20, 16, 12 for Nord and 6,
        // 11, 7, 12, 8, 13 for Sud.
        nord->AddValue(Format(u"N%d", {i + 1}), 10 + (i * 7) % 11);
        sud->AddValue(Format(u"S%d", {i + 1}), 6 + (i * 5) % 9);
      }
      graphe->GetGraphDrawOptions().SetDrawLabels(false);
      graphes.push_back(graphe);
    }
    fiche->Show();
    Application()->ProcessMessages();
    for (TKzGraphique* graphe : graphes) graphe->Repaint();
    // The effects go on top of the finished drawing, hence after Repaint. The left chart gets the
    // selected column and the framed Sud series, the right one the cross-hair, so neither effect
    // covers the other.
    graphes[0]->SelectAbscissa(3);
    graphes[0]->HighlightSerie(graphes[0]->GetSeries()[1]);
    // The plot rectangle is known once the chart has been drawn; its centre is a point where the
    // cross-hair has to show.
    const TRect plot = graphes[1]->GetPlotRect();
    graphes[1]->DrawTarget({(plot.Left + plot.Right) / 2, (plot.Top + plot.Bottom) / 2});
    EXPECT_EQ(graphes[1]->GetTargetState(), 1);
    TBitmap image;
    image.SetSize(fiche->GetWidth(), fiche->GetHeight());
    image.GetCanvas()->GetBrush()->SetColor(fiche->GetColor());
    // The charts cover only x 0 to 480 and 490 to 970, down to y 280. The strip between them and
    // the margins would stay unpainted without this fill.
    image.GetCanvas()->FillRect({0, 0, fiche->GetWidth(), fiche->GetHeight()});
    for (TKzGraphique* graphe : graphes) {
      // The source is in the chart's own coordinates, from 0, 0; the target adds its position on
      // the form, so the picture keeps the layout of the window.
      const TRect source{0, 0, graphe->GetWidth(), graphe->GetHeight()};
      const TRect cible{graphe->GetLeft(), graphe->GetTop(), graphe->GetLeft() + graphe->GetWidth(),
                        graphe->GetTop() + graphe->GetHeight()};
      image.GetCanvas()->CopyRect(cible, graphe->GetCanvas(), source);
    }
    ::Capturer(image, "graphique-effets-" + std::to_string(ADpi) + (sombre ? "-sombre" : "-clair") +
                          ".png");
    Detruire(fiche);
  }
}

namespace {

// The first argument places the form on the screen with the wanted dpi; the second serves only to
// name the picture.
TEST_F(KzDrawGraphiqueCaptures, ChartKindsAt96Dpi) { Capturer(20, 96); }

TEST_F(KzDrawGraphiqueCaptures, EffectsAt96Dpi) { CapturerEffets(20, 96); }

TEST_F(KzDrawGraphiqueCaptures, EffectsAt144Dpi) { CapturerEffets(1940, 144); }

TEST_F(KzDrawGraphiqueCaptures, ChartKindsAt144Dpi) { Capturer(1940, 144); }

}  // namespace
