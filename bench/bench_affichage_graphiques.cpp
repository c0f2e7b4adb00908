// The pie chart and its legend, each beside a small one in the same run; counter x_objectif: the
// large one's time over the small one's. Painting a pie of 200 values with horizontal labels
// beside a pie of 2 values; counter part_recherche: the share of the large pie's time spent placing
// labels apart, measured against the same pie with angular labels, which are drawn without that
// search. The legend's measuring and painting of 200 rows beside 2 rows.

#include <benchmark/benchmark.h>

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

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
