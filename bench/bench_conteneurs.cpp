// The containers against the standard library doing the same work: the stable sort against
// std::stable_sort, the B-tree set against std::set and libstdc++'s order-statistics tree.

#include <benchmark/benchmark.h>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "CommunProduits/Objets/Conteneurs/BTree.h"
#include "CommunProduits/Objets/Conteneurs/MergeSort.h"

namespace {

enum Forme { Aleatoire, Triee, Inversee, PeuDeCles, Runs };

std::vector<uint32_t> Donnees(int64_t ANombre, int AForme) {
  std::mt19937 alea(42);
  std::vector<uint32_t> v(static_cast<size_t>(ANombre));
  switch (AForme) {
    case Aleatoire:
      for (auto& x : v) x = alea();
      break;
    case Triee:
      std::iota(v.begin(), v.end(), 0u);
      break;
    case Inversee:
      for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint32_t>(v.size() - i);
      break;
    case PeuDeCles:
      for (auto& x : v) x = alea() % 8;
      break;
    case Runs:
      for (size_t i = 0; i < v.size();) {
        const size_t longueur = 1 + alea() % 2000;
        const uint32_t depart = alea() % 100000;
        for (size_t j = 0; j < longueur && i < v.size(); ++j, ++i)
          v[i] = depart + static_cast<uint32_t>(j);
      }
      break;
  }
  return v;
}

int Comparer(uint32_t A, uint32_t B) { return A < B ? -1 : (A > B ? 1 : 0); }

void BM_TMergeSort(benchmark::State& AEtat) {
  const auto source = Donnees(AEtat.range(0), static_cast<int>(AEtat.range(1)));
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    auto v = source;
    AEtat.ResumeTiming();
    TMergeSort<uint32_t>::Trier(
        v.data(), static_cast<int32_t>(v.size()) - 1,
        [](uint32_t A, uint32_t B) { return Comparer(A, B); }, 0, static_cast<int32_t>(v.size()));
    benchmark::DoNotOptimize(v.data());
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * AEtat.range(0));
}

void BM_StableSort(benchmark::State& AEtat) {
  const auto source = Donnees(AEtat.range(0), static_cast<int>(AEtat.range(1)));
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    auto v = source;
    AEtat.ResumeTiming();
    std::stable_sort(v.begin(), v.end(), [](uint32_t A, uint32_t B) { return Comparer(A, B) < 0; });
    benchmark::DoNotOptimize(v.data());
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * AEtat.range(0));
}

void Formes(benchmark::internal::Benchmark* ABench) {
  for (int64_t n : {100000, 1000000})
    for (int forme = Aleatoire; forme <= Runs; ++forme) ABench->Args({n, forme});
  ABench->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_TMergeSort)->Apply(Formes);
BENCHMARK(BM_StableSort)->Apply(Formes);

// Sorting references by what they point to, as the tables sort their articles.
struct TEnregistrement {
  int64_t Entete;
  int32_t Cle;
};

void BM_TMergeSortIndirect(benchmark::State& AEtat) {
  const auto cles = Donnees(AEtat.range(0), Aleatoire);
  std::vector<TEnregistrement> enregistrements(cles.size());
  std::vector<TEnregistrement*> source;
  for (size_t i = 0; i < cles.size(); ++i) {
    enregistrements[i].Cle = static_cast<int32_t>(cles[i] % 100000);
    source.push_back(&enregistrements[i]);
  }
  std::shuffle(source.begin(), source.end(), std::mt19937(1));
  auto compare = [](TEnregistrement* A, TEnregistrement* B) {
    return A->Cle < B->Cle ? -1 : (A->Cle > B->Cle ? 1 : 0);
  };
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    auto v = source;
    AEtat.ResumeTiming();
    if (AEtat.range(1))
      TMergeSort<TEnregistrement*>::Trier(v.data(), static_cast<int32_t>(v.size()) - 1, compare, 0,
                                          static_cast<int32_t>(v.size()));
    else
      std::stable_sort(v.begin(), v.end(),
                       [&](TEnregistrement* A, TEnregistrement* B) { return compare(A, B) < 0; });
    benchmark::DoNotOptimize(v.data());
  }
  AEtat.SetLabel(AEtat.range(1) ? "TMergeSort" : "std::stable_sort");
}
BENCHMARK(BM_TMergeSortIndirect)
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond);

using TArbreStatistique =
    __gnu_pbds::tree<uint32_t, __gnu_pbds::null_type, std::less<uint32_t>, __gnu_pbds::rb_tree_tag,
                     __gnu_pbds::tree_order_statistics_node_update>;

void BM_BTreeSet_Add(benchmark::State& AEtat) {
  const auto valeurs = Donnees(AEtat.range(0), Aleatoire);
  for (auto _ : AEtat) {
    BTreeSet ensemble;
    for (uint32_t v : valeurs) ensemble.Add(v);
    benchmark::DoNotOptimize(ensemble.Count());
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * AEtat.range(0));
}
void BM_StdSet_Insert(benchmark::State& AEtat) {
  const auto valeurs = Donnees(AEtat.range(0), Aleatoire);
  for (auto _ : AEtat) {
    std::set<uint32_t> ensemble;
    for (uint32_t v : valeurs) ensemble.insert(v);
    benchmark::DoNotOptimize(ensemble.size());
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * AEtat.range(0));
}
void BM_Pbds_Insert(benchmark::State& AEtat) {
  const auto valeurs = Donnees(AEtat.range(0), Aleatoire);
  for (auto _ : AEtat) {
    TArbreStatistique ensemble;
    for (uint32_t v : valeurs) ensemble.insert(v);
    benchmark::DoNotOptimize(ensemble.size());
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * AEtat.range(0));
}
BENCHMARK(BM_BTreeSet_Add)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSet_Insert)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pbds_Insert)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_BTreeSet_FindNThElement(benchmark::State& AEtat) {
  BTreeSet ensemble;
  for (uint32_t v : Donnees(AEtat.range(0), Aleatoire)) ensemble.Add(v);
  std::mt19937 alea(3);
  for (auto _ : AEtat)
    benchmark::DoNotOptimize(
        ensemble.FindNThElement(1 + static_cast<int32_t>(alea() % ensemble.Count())));
}
void BM_Pbds_FindByOrder(benchmark::State& AEtat) {
  TArbreStatistique ensemble;
  for (uint32_t v : Donnees(AEtat.range(0), Aleatoire)) ensemble.insert(v);
  std::mt19937 alea(3);
  for (auto _ : AEtat) benchmark::DoNotOptimize(*ensemble.find_by_order(alea() % ensemble.size()));
}
void BM_BTreeSet_GetOrder(benchmark::State& AEtat) {
  const auto valeurs = Donnees(AEtat.range(0), Aleatoire);
  BTreeSet ensemble;
  for (uint32_t v : valeurs) ensemble.Add(v);
  std::mt19937 alea(3);
  for (auto _ : AEtat)
    benchmark::DoNotOptimize(
        ensemble.FindNodeRef(valeurs[alea() % valeurs.size()]).GetOrder(ensemble.Count()));
}
void BM_Pbds_OrderOfKey(benchmark::State& AEtat) {
  const auto valeurs = Donnees(AEtat.range(0), Aleatoire);
  TArbreStatistique ensemble;
  for (uint32_t v : valeurs) ensemble.insert(v);
  std::mt19937 alea(3);
  for (auto _ : AEtat)
    benchmark::DoNotOptimize(ensemble.order_of_key(valeurs[alea() % valeurs.size()]));
}
BENCHMARK(BM_BTreeSet_FindNThElement)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_Pbds_FindByOrder)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_BTreeSet_GetOrder)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_Pbds_OrderOfKey)->Arg(100000)->Arg(1000000);

}  // namespace
