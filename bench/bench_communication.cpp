// Costs of the main-thread runtime: one pass of the application services against a plain loop of
// virtual calls over the same objects, and the cross-thread wake-up of a wait against a raw
// eventfd hand-over between two threads.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "CommunProduits/Execution/AttenteBloquante.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Plateforme/Evenement.h"

namespace {

class TServiceVide : public TServiceVeskNonReentrant {
 public:
  KZ_CLASSE(TServiceVide, TServiceVeskNonReentrant)
  TServiceVide() : TServiceVeskNonReentrant(true) {}
  bool Executer() override {
    benchmark::ClobberMemory();
    return true;
  }
};

// N active services that return True, registered at idle time.
std::vector<IPtr<IServiceVesk>> EnregistrerServices(int64_t ANombre) {
  TServicesApplication::Reinitialiser();
  std::vector<IPtr<IServiceVesk>> services;
  for (int64_t i = 0; i < ANombre; ++i) {
    services.emplace_back(CreerReference<TServiceVide>());
    TServicesApplication::Ajouter(services.back(), dsiIdle, psiIndifferent, true);
  }
  return services;
}

void BM_Invoquer(benchmark::State& AEtat) {
  const std::vector<IPtr<IServiceVesk>> services = EnregistrerServices(AEtat.range(0));
  for (auto _ : AEtat) benchmark::DoNotOptimize(TServicesApplication::Invoquer(dsiIdle));
  TServicesApplication::Reinitialiser();
}
BENCHMARK(BM_Invoquer)->Arg(1)->Arg(10)->Arg(100);

// The same calls without snapshot, re-entrance bookkeeping or exception handling.
void BM_BoucleVirtuelle(benchmark::State& AEtat) {
  const std::vector<IPtr<IServiceVesk>> services = EnregistrerServices(AEtat.range(0));
  for (auto _ : AEtat) {
    bool resultat = true;
    for (const IPtr<IServiceVesk>& service : services)
      if (service->GetActif() && !service->Executer()) resultat = false;
    benchmark::DoNotOptimize(resultat);
  }
  TServicesApplication::Reinitialiser();
}
BENCHMARK(BM_BoucleVirtuelle)->Arg(1)->Arg(10)->Arg(100);

using Horloge = std::chrono::steady_clock;

// The sender fires once the receiver has had time to fall asleep, so that the wake-up, not a
// wait that finds the signal already there, is what is timed.
void AttendreQueLeReceveurDorme() {
  const auto fin = Horloge::now() + std::chrono::microseconds(50);
  while (Horloge::now() < fin) {
  }
}

void RapporterLatences(benchmark::State& AEtat, std::vector<int64_t>& ALatences) {
  if (ALatences.empty()) return;
  std::sort(ALatences.begin(), ALatences.end());
  AEtat.counters["p50_ns"] = static_cast<double>(ALatences[ALatences.size() / 2]);
  AEtat.counters["p99_ns"] = static_cast<double>(ALatences[ALatences.size() * 99 / 100]);
}

class TConditionDrapeau : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
 public:
  KZ_CLASSE(TConditionDrapeau, TObjetInterfacable)
  explicit TConditionDrapeau(std::atomic<int64_t>& ADepart) : TImplemente(true), FDepart(ADepart) {}
  bool EstAtteinte(bool, bool) override { return FDepart.load() != 0; }

 private:
  std::atomic<int64_t>& FDepart;
};

// Another thread's Reveiller to the return of Attendre.
void BM_ReveilAttendre(benchmark::State& AEtat) {
  const auto attente = CreerReference<IAttente, TAttenteBloquante>();
  IAttente* const cible = attente.get();
  std::atomic<int64_t> depart = 0;  // send time in ns, 0 while not sent
  std::atomic<int> tours = 0;
  std::atomic<bool> arret = false;
  std::thread emetteur([&] {
    int vus = 0;
    while (!arret) {
      if (tours.load() == vus) continue;
      vus = tours.load();
      AttendreQueLeReceveurDorme();
      depart = Horloge::now().time_since_epoch().count();
      cible->Reveiller(nullptr);
    }
  });
  const auto condition = CreerReference<IConditionFinDAttente, TConditionDrapeau>(depart);
  std::vector<int64_t> latences;
  for (auto _ : AEtat) {
    depart = 0;
    ++tours;
    attente->Attendre(condition, 0);
    latences.push_back(Horloge::now().time_since_epoch().count() - depart.load());
  }
  arret = true;
  emetteur.join();
  RapporterLatences(AEtat, latences);
}
BENCHMARK(BM_ReveilAttendre)->UseRealTime();

// The floor: a bare eventfd set by one thread, polled and read by the other.
void BM_EventfdBrut(benchmark::State& AEtat) {
  TEvenement evenement;
  std::atomic<int64_t> depart = 0;
  std::atomic<int> tours = 0;
  std::atomic<bool> arret = false;
  std::thread emetteur([&] {
    int vus = 0;
    while (!arret) {
      if (tours.load() == vus) continue;
      vus = tours.load();
      AttendreQueLeReceveurDorme();
      depart = Horloge::now().time_since_epoch().count();
      evenement.Signaler();
    }
  });
  std::vector<int64_t> latences;
  for (auto _ : AEtat) {
    ++tours;
    evenement.Attendre(0);
    latences.push_back(Horloge::now().time_since_epoch().count() - depart.load());
  }
  arret = true;
  emetteur.join();
  RapporterLatences(AEtat, latences);
}
BENCHMARK(BM_EventfdBrut)->UseRealTime();

}  // namespace
