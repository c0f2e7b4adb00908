// Remote calls in process through the whole services layer: the generated proxy of the calling
// side, an invoker that hands the block to the serving side's proxy list (InvoquerService), its
// proxy's execution and the dispatcher, then the answer back to the caller. Counters, measured
// in the same run for as many calls: x_direct, the time of a call over that of a direct virtual
// call on the same implementation; part_marshalling, the share of a call that marshalling alone
// (both sides' engines, without the services layer) takes; allocs_per_call and
// allocs_marshalling, the allocations of one call on the full path and of the engines alone.

#include <benchmark/benchmark.h>

#include <chrono>

#include "CommunProduits/Serialisation/Descriptions/Marshalling.h"
#include "bench/BancServices.h"
#include "bench/CompteurAllocations.h"

namespace {

using namespace BancServices;

using THorloge = std::chrono::steady_clock;

// The engines alone over the same implementation: no proxy, list or invoker.
class TMarshallingSeul : public IAppelantMethodes {
 public:
  explicit TMarshallingSeul(IServiceBanc& AService)
      : FDescription(DescriptionBanc()),
        FEntree(EntreeServiceInvocable<IServiceBanc>()),
        FCible(CibleAppel(FEntree, &AService)),
        FProxy(FEntree.CreerProxy(*this)),
        Proxy(Supports<IServiceBanc>(FProxy.get())) {}
  ~TMarshallingSeul() {
    Proxy.Vider();
    FCible.Interface.Vider();
  }

  void AppelerMethode(int32_t ANumero, void* const* AArguments) override {
    MarshallerAppel(*FDescription, ANumero, AArguments, nullptr, TFSTout::Classe(),
                    [&](TBytes ABloc, int32_t AAutorisations) {
                      return ExecuterAppel(*FDescription, FCible, ANumero, std::move(ABloc),
                                           AAutorisations, nullptr, TFSTout::Classe());
                    });
  }

 private:
  IPtr<IInfoServiceInvocable> FDescription;
  TEntreeServiceInvocable FEntree;
  TCibleAppel FCible;
  TPossede<TObjetInterfacable> FProxy;

 public:
  IPtr<IServiceBanc> Proxy;
};

// Times AAppel(I) iterations times for I the full path, the direct call and the engines alone.
template <class F>
void Mesurer(benchmark::State& AEtat, F AAppel) {
  TBanc banc;
  TMarshallingSeul marshalling(*banc.Direct);
  AAppel(*banc.Distant);
  int64_t allocations = GAllocations.load();
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat) AAppel(*banc.Distant);
  const double complet = std::chrono::duration<double>(THorloge::now() - debut).count();
  const auto appels = static_cast<double>(AEtat.iterations());
  AEtat.counters["allocs_per_call"] =
      static_cast<double>(GAllocations.load() - allocations) / appels;

  auto chronometrer = [&](IServiceBanc& AService) {
    AAppel(AService);
    const THorloge::time_point depart = THorloge::now();
    for (benchmark::IterationCount i = 0; i < AEtat.iterations(); ++i) AAppel(AService);
    return std::chrono::duration<double>(THorloge::now() - depart).count();
  };
  const double direct = chronometrer(*banc.Direct);
  allocations = GAllocations.load();
  const double engins = chronometrer(*marshalling.Proxy);
  AEtat.counters["allocs_marshalling"] =
      static_cast<double>(GAllocations.load() - allocations) / (appels + 1);
  AEtat.counters["x_direct"] = direct > 0 ? complet / direct : 0;
  AEtat.counters["part_marshalling"] = complet > 0 ? engins / complet : 0;
}

void BM_SansParametre(benchmark::State& AEtat) {
  Mesurer(AEtat, [](IServiceBanc& AService) { AService.Rien(); });
}
BENCHMARK(BM_SansParametre);

void BM_EntierEtChaine(benchmark::State& AEtat) {
  const String texte = u"bonjour";
  Mesurer(AEtat,
          [&](IServiceBanc& AService) { benchmark::DoNotOptimize(AService.Deux(7, texte)); });
}
BENCHMARK(BM_EntierEtChaine);

void BM_Chaine1KioAllerRetour(benchmark::State& AEtat) {
  const String texte(512, u'é');  // 1 KiB in UTF-16
  Mesurer(AEtat, [&](IServiceBanc& AService) { benchmark::DoNotOptimize(AService.Texte(texte)); });
}
BENCHMARK(BM_Chaine1KioAllerRetour);

void BM_Octets64Kio(benchmark::State& AEtat) {
  const TBytes octets(64 * 1024, 0x5A);
  Mesurer(AEtat, [&](IServiceBanc& AService) { benchmark::DoNotOptimize(AService.Bloc(octets)); });
}
BENCHMARK(BM_Octets64Kio);

void BM_Enregistrement(benchmark::State& AEtat) {
  const TypeFiche fiche{u"Dupont", u"Jeanne", 41, 165, 58};
  Mesurer(AEtat, [&](IServiceBanc& AService) { benchmark::DoNotOptimize(AService.Fiche(fiche)); });
}
BENCHMARK(BM_Enregistrement);

}  // namespace
