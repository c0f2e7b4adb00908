// Sorting a series of 2,000 values with the charts' comparer, against std::sort of the same
// numbers, timed in the same run; counter x_objectif: the series' time over the plain sort's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Graphiques/KzGraphObjects.h"
#include "bench/BancAffichage.h"

namespace {

constexpr int kValeurs = 2000;

double NombreDeRang(int ARang) { return (ARang * 7919) % kValeurs; }

void BM_TrierSerie(benchmark::State& AEtat) {
  double serie = 0;
  double simple = 0;
  for (auto _ : AEtat) {
    TSerie valeurs(std::make_shared<TValueComparer>(), true);
    std::vector<double> nombres;
    for (int i = 0; i < kValeurs; ++i) {
      valeurs.AddValue(u"v", NombreDeRang(i));
      nombres.push_back(NombreDeRang(i));
    }
    serie += Chronometrer([&] { valeurs.Sort(); });
    simple += Chronometrer([&] { std::sort(nombres.begin(), nombres.end()); });
    benchmark::DoNotOptimize(nombres.data());
  }
  AEtat.counters["x_objectif"] = serie / simple;
}
BENCHMARK(BM_TrierSerie);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
