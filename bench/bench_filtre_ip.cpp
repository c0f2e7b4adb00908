// The accept-time IP filter's association, each measure beside a bound timed in the same run;
// counter x_objectif: the association's time over the bound's. A lookup among 10,000 and 100,000
// barred blocks against std::upper_bound on the same sorted starts (aim: near 1, logarithmic);
// the overlay of 1,000 suspended /32 blocks on 10,000 blocks and the complement of 10,000 blocks,
// whose cost per block (counter ns_par_bloc) must stay flat from 1,000 to 10,000.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "CommunProduits/Transports/AssocAdresseIpTickcount.h"
#include "CommunProduits/Transports/ListesAdressesIp.h"

namespace {

TBytes Octets(uint32_t AAdresse) {
  return {static_cast<uint8_t>(AAdresse >> 24), static_cast<uint8_t>(AAdresse >> 16),
          static_cast<uint8_t>(AAdresse >> 8), static_cast<uint8_t>(AAdresse)};
}

// ANombre /AB its blocks from 10.0.0.0 on, every other block left out; their starts.
std::vector<TypeBlocIp> Blocs(int64_t ANombre, int ABits,
                              std::vector<uint32_t>* ADebuts = nullptr) {
  std::vector<TypeBlocIp> blocs;
  const uint32_t taille = 1u << (32 - ABits);
  for (int64_t i = 0; i < ANombre; ++i) {
    const uint32_t debut = 0x0A000000u + static_cast<uint32_t>(i) * 2 * taille;
    TypeBlocIp bloc;
    bloc.InitDepuisSuffixe(Octets(debut), ABits);
    blocs.push_back(std::move(bloc));
    if (ADebuts) ADebuts->push_back(debut);
  }
  return blocs;
}

template <class F>
double Chronometrer(F&& AAction) {
  const auto debut = std::chrono::steady_clock::now();
  AAction();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - debut).count();
}

void BM_TryGetTickcount(benchmark::State& AEtat) {
  std::vector<uint32_t> debuts;
  const auto assoc =
      TypeAssocAdresseIpTickcount::CreerAssocSimple(Blocs(AEtat.range(0), 28, &debuts), 1);
  std::mt19937 alea(47);
  const uint32_t etendue = debuts.back() + 16 - debuts.front();
  std::vector<uint32_t> adresses(1024);
  std::vector<TBytes> octets;
  for (uint32_t& a : adresses) {
    a = debuts.front() + alea() % etendue;
    octets.push_back(Octets(a));
  }
  double filtre = 0, borne = 0;
  for (auto _ : AEtat) {
    filtre += Chronometrer([&] {
      for (const TBytes& a : octets) {
        int64_t tick = 0;
        benchmark::DoNotOptimize(assoc.TryGetTickcount(a, tick));
      }
    });
    borne += Chronometrer([&] {
      for (uint32_t a : adresses) {
        auto it = std::upper_bound(debuts.begin(), debuts.end(), a);
        benchmark::DoNotOptimize(it != debuts.begin() && a - *std::prev(it) < 16);
      }
    });
  }
  AEtat.counters["x_objectif"] = filtre / borne;
  AEtat.SetItemsProcessed(AEtat.iterations() * 1024);
}
BENCHMARK(BM_TryGetTickcount)->Arg(10000)->Arg(100000);

// The overlay costs as much as a merge of both lists: the bound is the sort of their starts.
void BM_OverlaySuspensions(benchmark::State& AEtat) {
  const int64_t n = AEtat.range(0);
  const auto gauche = TypeAssocAdresseIpTickcount::CreerAssocSimple(Blocs(n, 24), 0);
  std::vector<TypeBlocIp> suspendus;
  for (int64_t i = 0; i < n / 10; ++i) {
    TypeBlocIp bloc;
    bloc.InitDepuisSuffixe(Octets(0x0A000000u + static_cast<uint32_t>(i) * 5120 + 7), 32);
    suspendus.push_back(std::move(bloc));
  }
  const auto droite = TypeAssocAdresseIpTickcount::CreerAssocSimple(
      suspendus, TypeAssocAdresseIpTickcount::kTickRefusPermanent);
  double temps = 0;
  for (auto _ : AEtat) temps += Chronometrer([&] { benchmark::DoNotOptimize(gauche * droite); });
  AEtat.counters["ns_par_bloc"] =
      temps / static_cast<double>(AEtat.iterations()) / static_cast<double>(n + n / 10);
}
BENCHMARK(BM_OverlaySuspensions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ComplementBlocsIp(benchmark::State& AEtat) {
  const int64_t n = AEtat.range(0);
  const std::vector<TypeBlocIp> blocs = Blocs(n, 30);
  double temps = 0;
  for (auto _ : AEtat)
    temps += Chronometrer([&] { benchmark::DoNotOptimize(ComplementBlocsIp(blocs)); });
  AEtat.counters["ns_par_bloc"] =
      temps / static_cast<double>(AEtat.iterations()) / static_cast<double>(n);
}
BENCHMARK(BM_ComplementBlocsIp)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
