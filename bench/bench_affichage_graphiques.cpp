// The pie chart and its legend, each beside a small one in the same run; counter x_objectif: the
// large one's time over the small one's. Painting a pie of 200 values with horizontal labels
// beside a pie of 2 values; counter part_recherche: the share of the large pie's time spent placing
// labels apart, measured against the same pie with angular labels, which are drawn without that
// search. The legend's measuring and painting of 200 rows beside 2 rows. The bar painter's drawing
// pass over 2,000 columns of three series beside 20 columns of the same series, per column; the
// automatic graduations over 100,000 values beside one scan of them; a hover highlight (copy of
// the buffer and frames) beside one drawing pass of the interactive chart.

#include <benchmark/benchmark.h>

#include "CommunProduits/Affichage/Graphiques/KzDrawGraphiques.h"
#include "CommunProduits/Affichage/Graphiques/KzGraphiques.h"
#include "CommunProduits/Affichage/Graphiques/KzPieGraph.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Base/Format.h"
#include "bench/BancAffichage.h"

namespace {

constexpr int32_t kGrand = 200;
constexpr int32_t kPetit = 2;

TKzPieGraph* CreerCamembert(TForm* AFiche, int32_t AValeurs) {
  auto* pie = CreerComposant<TKzPieGraph>(AFiche);
  pie->SetParent(AFiche);
  pie->SetBounds(0, 0, 600, 600);
  for (int32_t i = 0; i < AValeurs; ++i)
    pie->GetSerie().AddValue(Format(u"Valeur %d", {i}), 1 + (i * 7919) % 13,
                             static_cast<TColor>((i * 0x2F4B1D) & 0xFFFFFF));
  pie->AssurerPret();
  return pie;
}

void BM_CamembertEtiquettes(benchmark::State& AEtat) {
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(0, 0, 620, 620);
  TKzPieGraph* grand = CreerCamembert(fiche, kGrand);
  TKzPieGraph* angulaire = CreerCamembert(fiche, kGrand);
  angulaire->SetTextStyle(TKzPieGraph::tsAngular);
  TKzPieGraph* petit = CreerCamembert(fiche, kPetit);
  double tempsGrand = 0, tempsAngulaire = 0, tempsPetit = 0;
  for (auto _ : AEtat) {
    tempsGrand += Chronometrer([&] { grand->Repaint(); });
    tempsAngulaire += Chronometrer([&] { angulaire->Repaint(); });
    tempsPetit += Chronometrer([&] { petit->Repaint(); });
  }
  AEtat.counters["x_objectif"] = tempsGrand / tempsPetit;
  AEtat.counters["part_recherche"] = (tempsGrand - tempsAngulaire) / tempsGrand;
  Detruire(fiche);
}
BENCHMARK(BM_CamembertEtiquettes)->Unit(benchmark::kMillisecond);

void BM_LegendeMesureEtPeinture(benchmark::State& AEtat) {
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(0, 0, 620, 620);
  const auto legende = [&](int32_t AValeurs) {
    TKzPieGraph* pie = CreerCamembert(fiche, AValeurs);
    auto* resultat = CreerComposant<TKzPieLegend>(fiche);
    resultat->SetParent(fiche);
    resultat->AssurerPret();
    pie->SetLegend(resultat);
    pie->Repaint();
    return resultat;
  };
  TKzPieLegend* grande = legende(kGrand);
  TKzPieLegend* petite = legende(kPetit);
  double tempsGrande = 0, tempsPetite = 0;
  for (auto _ : AEtat) {
    tempsGrande += Chronometrer([&] { grande->Repaint(); });
    tempsPetite += Chronometrer([&] { petite->Repaint(); });
  }
  AEtat.counters["x_objectif"] = tempsGrande / tempsPetite;
  Detruire(fiche);
}
BENCHMARK(BM_LegendeMesureEtPeinture)->Unit(benchmark::kMillisecond);

// Every column drawn: bars one pixel wide, the control as wide as the columns need.
TKzDrawGraphique* CreerGraphique(TForm* AFiche, int32_t AColonnes) {
  auto* graphe = CreerComposant<TKzDrawGraphique>(AFiche);
  graphe->SetParent(AFiche);
  graphe->SetBounds(0, 0, AColonnes * 4 + 300, 300);
  graphe->GetGraphBarSizes().SetMinMaxSize(1, 1);
  for (const TSerieKind genre : {skBars, skBars, skDots}) {
    TSerie* serie = graphe->NewSerie(u"Série", 0x3C14DC, genre);
    for (int32_t i = 0; i < AColonnes; ++i)
      serie->AddValue(Format(u"V%d", {i}), (i * 7919) % 97 - 20);
  }
  graphe->AssurerPret();
  return graphe;
}

void BM_GraphiquePasseParColonne(benchmark::State& AEtat) {
  constexpr int32_t kColonnes = 2000;
  constexpr int32_t kPeu = 20;
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(0, 0, kColonnes * 4 + 320, 320);
  TKzDrawGraphique* grand = CreerGraphique(fiche, kColonnes);
  TKzDrawGraphique* petit = CreerGraphique(fiche, kPeu);
  grand->Repaint();
  if (grand->GetVisibleCount() != kColonnes) AEtat.SkipWithError("columns left out");
  double tempsGrand = 0, tempsPetit = 0;
  for (auto _ : AEtat) {
    tempsGrand += Chronometrer([&] { grand->Repaint(); });
    tempsPetit += Chronometrer([&] { petit->Repaint(); });
  }
  AEtat.counters["x_objectif"] = (tempsGrand / kColonnes) / (tempsPetit / kPeu);
  Detruire(fiche);
}
BENCHMARK(BM_GraphiquePasseParColonne)->Unit(benchmark::kMillisecond);

void BM_SurbrillanceSurvol(benchmark::State& AEtat) {
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(0, 0, 820, 420);
  auto* graphe = CreerComposant<TKzGraphique>(fiche);
  graphe->SetParent(fiche);
  graphe->SetBounds(0, 0, 800, 400);
  TSerie* series[2] = {graphe->NewSerie(u"A", 0x3C14DC, skBars),
                       graphe->NewSerie(u"B", 0x2E8B57, skDots)};
  for (int32_t i = 0; i < 50; ++i)
    for (TSerie* serie : series) serie->AddValue(Format(u"V%d", {i}), (i * 7919) % 97 - 20);
  graphe->AssurerPret();
  fiche->Show();
  graphe->Repaint();
  double tempsSurvol = 0, tempsPasse = 0;
  int32_t i = 0;
  for (auto _ : AEtat) {
    tempsSurvol += Chronometrer([&] { graphe->HighlightSerie(series[++i % 2]); });
    tempsPasse += Chronometrer([&] { graphe->Repaint(); });
  }
  AEtat.counters["x_objectif"] = tempsSurvol / tempsPasse;
  Detruire(fiche);
}
BENCHMARK(BM_SurbrillanceSurvol)->Unit(benchmark::kMillisecond);

void BM_CalcGraduations(benchmark::State& AEtat) {
  TSeries series(true);
  auto* serie = new TSerie();
  for (int32_t i = 0; i < 100000; ++i) serie->AddValue(u"", (i * 7919) % 10007 - 5000);
  series.Add(serie);
  double tempsGraduations = 0, tempsParcours = 0, somme = 0;
  std::vector<double> graduations;
  for (auto _ : AEtat) {
    tempsGraduations += Chronometrer([&] {
      double mn = -5000, mx = 5006;
      CalcGraduations(series, mn, mx, graduations, 5, true);
    });
    tempsParcours += Chronometrer([&] {
      for (const TSerie* s : series)
        for (const TGraphValue* v : *s) somme += v->ValDouble;
    });
  }
  benchmark::DoNotOptimize(somme);
  AEtat.counters["x_objectif"] = tempsGraduations / tempsParcours;
}
BENCHMARK(BM_CalcGraduations)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
