/*
 * Builds six charts with fixed sample data, each showing another set of drawing options. A local
 * helper creates a chart in the next cell of the grid and records it in the returned vector, whose
 * size serves as the rank of the next one. Series come from Remplir when their values are listed
 * by month, or from loops when they are computed.
 */
#include "tools/affichage/page-graphiques.h"

#include <cmath>
#include <initializer_list>

#include "CommunProduits/Affichage/Graphiques/KzGraphiques.h"
#include "CommunProduits/Base/Format.h"

namespace {

// Remplir takes these labels in turn and wraps after seven: an eighth value would be labelled
// Janvier again.
constexpr const char16_t* kMois[] = {u"Janvier", u"Février", u"Mars",   u"Avril",
                                     u"Mai",     u"Juin",    u"Juillet"};

TSerie* Remplir(TKzGraphique& AGraphe, StringView ANom, TColor ACouleur, TSerieKind AGenre,
                std::initializer_list<double> AValeurs) {
  // The series is made by the chart and returned so that the caller can set its options; nothing
  // here deletes it.
  TSerie* serie = AGraphe.NewSerie(ANom, ACouleur, AGenre);
  int32_t i = 0;
  for (const double valeur : AValeurs) serie->AddValue(kMois[i++ % 7], valeur);
  return serie;
}

}  // namespace

std::vector<TKzGraphique*> CreerPageGraphiques(TWinControl& AParent) {
  std::vector<TKzGraphique*> graphes;
  // The 16 is four gaps of 4 pixels around three columns, and the 12 below three gaps around two
  // rows. A client width of 916 gives charts of 300 at x 4, 308 and 612. The sizes are read once,
  // so the parent must have its final size before the call.
  const int32_t largeur = (AParent.GetClientWidth() - 16) / 3;
  const int32_t hauteur = (AParent.GetClientHeight() - 12) / 2;
  const auto placer = [&](StringView ATitre) {
    // Read before push_back, so the first chart has rank 0 and the name Graphique1. Rank 4 falls
    // in the second column of the second row.
    const auto rang = static_cast<int32_t>(graphes.size());
    auto* graphe = CreerComposant<TKzGraphique>(&AParent);
    graphe->SetName(Format(u"Graphique%d", {rang + 1}));
    graphe->SetParent(&AParent);
    graphe->SetBounds(4 + (rang % 3) * (largeur + 4), 4 + (rang / 3) * (hauteur + 4), largeur,
                      hauteur);
    graphe->SetShowHint(true);
    graphe->GetGraphStrings().SetTitle(ATitre);
    graphe->GetGraphStrings().SetAbsString(u"Mois");
    graphe->GetGraphStrings().SetOrdString(u"Montant");
    graphes.push_back(graphe);
    return graphe;
  };

  TKzGraphique& barres = *placer(u"Ventes par région");
  Remplir(barres, u"Nord", 0x3C14DC, skBars, {12, 18.5, -6, 25, 9, 14})->ShowMean = true;
  // NAN keeps the place of Avril, so that 16 and 11 stay under Mai and Juin; leaving it out would
  // shift them by a month.
  Remplir(barres, u"Sud", 0x2E8B57, skBars, {8, 14, 4, NAN, 16, 11})->ShowMedian = true;
  barres.GetGraphDrawOptions().SetDrawLabels(false);

  TKzGraphique& empilees = *placer(u"Répartition");
  Remplir(empilees, u"Écoles", 0xD2691E, skBars, {5, 8, 3, 6, 7});
  Remplir(empilees, u"Collèges", 0x00A5FF, skBars, {4, 2, 6, 5, 3});
  Remplir(empilees, u"Lycées", 0x8B008B, skBars, {3, 5, 2, 4, 6});
  empilees.GetGraphDrawOptions().SetDrawBarStyle(TGraphDrawOptions::bsRepartition);
  empilees.GetGraphDrawOptions().SetDrawValueBarStyle(TGraphDrawOptions::dvsHorizontal);
  empilees.GetGraphBarSizes().SetBarSpace(2);

  TKzGraphique& points = *placer(u"Mesures");
  TSerie* aire = Remplir(points, u"Débit", 0xD2691E, skDots, {3, 7, 5, NAN, 6, 9, 4});
  aire->FillArea = true;
  aire->DotShape = dsCircle;
  TSerie* cible = Remplir(points, u"Cible", 0x3C14DC, skDots, {5, 4, 6, 5, 3, 4, 6});
  cible->DotShape = dsTriangle;
  cible->PenWidth = 2;
  points.GetGraphDrawOptions().SetDrawLabels(false);

  TKzGraphique& bandes = *placer(u"Objectifs");
  Remplir(bandes, u"Haut", 0xC0E0C0, skBackground, {20, 22, 24, 20, 18});
  Remplir(bandes, u"Bas", 0xC0C0F0, skBackground, {10, 12, 9, 11, 8});
  // Réel leaves the range between the two bands twice: 8 in Mars is under Bas at 9, and 21 in
  // Avril is over Haut at 20.
  Remplir(bandes, u"Réel", 0xB48246, skBars, {15, 19, 8, 21, 12});
  bandes.GetGraphDrawOptions().SetDrawLabels(false);

  TKzGraphique& nuage = *placer(u"Nuage");
  nuage.HighlightEnabled = false;
  nuage.GetGraphDrawOptions().SetDrawDotLines(false);
  nuage.GetGraphDrawOptions().SetDrawValueDotStyle(TGraphDrawOptions::dvsNot);
  for (int32_t s = 0; s < 3; ++s) {
    TSerie* serie = nuage.NewSerie(Format(u"%d", {s + 1}), 0x0000FF, skDots);
    // The three series share one curve, n * n / 10 with n = i * 3 + s, and take its points in
    // turn: s = 1 and i = 2 give n = 7 and the value 4.9. Dividing by 10.0 keeps the decimals.
    for (int32_t i = 0; i < 6; ++i) serie->AddValue(u"", (i * 3 + s) * (i * 3 + s) / 10.0);
  }

  // Columns a few pixels wide: the scroll bar shows.
  TKzGraphique& longue = *placer(u"500 colonnes");
  longue.GetGraphStrings().SetAbsString(u"Jour");
  longue.GetGraphStrings().SetOrdString(u"Charge");
  TSerie* serie = longue.NewSerie(u"Charge", 0xB48246, skBars);
  // A sine wave of about 75 columns with a ripple of 0 to 10 added; the values stay between 10 and
  // 100.
  for (int32_t i = 0; i < 500; ++i)
    serie->AddValue(Format(u"%d", {i + 1}), 50 + 40 * std::sin(i / 12.0) + (i * 37 % 11));
  // With the minimum equal to the maximum, the bars have no room to shrink until 500 of them fit.
  longue.GetGraphBarSizes().SetMinMaxSize(6, 6);
  longue.GetGraphDrawOptions().SetDrawValueBarStyle(TGraphDrawOptions::dvsNot);
  longue.GetGraphDrawOptions().SetDrawLabels(false);
  longue.GetGraphDrawOptions().SetShowLegend(false);
  return graphes;
}
