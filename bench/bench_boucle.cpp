// The headless main loop. Wake-up: a worker thread queues a call for the main thread and waits
// for its answer; the loop wakes, serves the call in its idle step and answers (one round trip per
// iteration). Counter x_eventfd: that time over a bare ping-pong of two eventfd events between the
// same two threads. Idle step: one pass of the loop (idle services, queued calls, main-loop
// condition, a sleep on the in-memory sources) with 10 or 100 services answering True; counter
// x_virtuel: that time over plain virtual calls to the same services.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "CommunProduits/Application/AppelsThreadPrincipal.h"
#include "CommunProduits/Application/BouclePrincipaleSansFenetre.h"
#include "CommunProduits/Execution/ConditionAttenteBouclePrincipale.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Plateforme/Evenement.h"
#include "bench/BancBoucle.h"

namespace {

using namespace BancBoucle;

void BM_ReveilAppelThreadPrincipal(benchmark::State& AEtat) {
  TServicesApplication::Reinitialiser();
  std::unique_ptr<ISourcesBouclePrincipale> sources;
  if (CreerSourcesBouclePrincipale(sources) != 0) {
    AEtat.SkipWithError("epoll");
    return;
  }
  TBouclePrincipaleSansFenetre boucle(std::move(sources));
  const double secondes = TournerReveils(AEtat, boucle, [](const std::function<void()>& ARepondre) {
    PosterAppelThreadPrincipal([&ARepondre] { ARepondre(); });
  });
  const int64_t nombre = AEtat.iterations();
  AEtat.counters["appels_par_s"] = benchmark::Counter(static_cast<double>(nombre) / secondes);
  AEtat.counters["x_eventfd"] = secondes / PingPongEventfd(nombre);
  AbandonnerAppelsThreadPrincipal();
}
BENCHMARK(BM_ReveilAppelThreadPrincipal)->UseRealTime();

void BM_EtapeInactivite(benchmark::State& AEtat) {
  TServicesApplication::Reinitialiser();
  THorlogeManuelle horloge(0, 0);
  auto memoire = std::make_unique<TSourcesBouclePrincipaleMemoire>(horloge);
  TSourcesBouclePrincipaleMemoire* sources = memoire.get();
  sources->SetSurSommeilSansFin([sources] { sources->Reveiller(); });
  TBouclePrincipaleSansFenetre boucle(std::move(memoire));
  boucle.SetSurInactivite(
      [](bool& ADone) { ADone = TServicesApplication::Invoquer(dsiIdle) && ADone; });
  TServicesApplication::SetBouclePrincipaleActive(true);
  std::vector<TServiceBanc*> services;
  for (int64_t i = 0; i < AEtat.range(0); ++i) {
    const IPtr<TServiceBanc> service = CreerReference<TServiceBanc>();
    services.push_back(service.get());
    TServicesApplication::Ajouter(IPtr<IServiceVesk>(service), dsiIdle, psiIndifferent, true);
  }
  const IPtr<IConditionFinDAttente> condition = CreerConditionAttenteBouclePrincipale();
  const auto debut = THorloge::now();
  for (auto _ : AEtat) boucle.TraiterMessage(condition);
  const auto duree = THorloge::now() - debut;

  const auto debutDirect = THorloge::now();
  for (int64_t i = 0; i < AEtat.iterations(); ++i)
    for (TServiceBanc* service : services)
      benchmark::DoNotOptimize(static_cast<IServiceVesk*>(service)->Executer());
  const auto dureeDirect = THorloge::now() - debutDirect;
  AEtat.counters["x_virtuel"] = Secondes(duree) / Secondes(dureeDirect);
  TServicesApplication::Reinitialiser();
}
BENCHMARK(BM_EtapeInactivite)->Arg(10)->Arg(100);

}  // namespace
