// The statistics window of a list's selected cells.

#include <benchmark/benchmark.h>

#include "CommunProduits/Affichage/Statistiques/FicheCP_FonctionsStats.h"
#include "bench/BancAffichage.h"

namespace {

void BM_TitresGenres(benchmark::State& AEtat) {
  for (auto _ : AEtat) benchmark::DoNotOptimize(TitreGenreStatistique(dwNombre));
}
BENCHMARK(BM_TitresGenres);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
