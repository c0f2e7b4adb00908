#pragma once

// The measures the main-loop benchmarks compare with: a bare eventfd ping-pong between two
// threads, and the headless loop's wake-up by a worker's queued call.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "CommunProduits/Application/AppelsThreadPrincipal.h"
#include "CommunProduits/Application/BouclePrincipaleSansFenetre.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Plateforme/Evenement.h"

namespace BancBoucle {

using THorloge = std::chrono::steady_clock;

inline double Secondes(THorloge::duration ADuree) {
  return std::chrono::duration<double>(ADuree).count();
}

// ANombre bare round trips: each side sets the other's event and waits on its own; seconds.
inline double PingPongEventfd(int64_t ANombre) {
  TEvenement aller, retour;
  std::thread autre([&] {
    for (int64_t i = 0; i < ANombre; ++i) {
      aller.Attendre(0);
      retour.Signaler();
    }
  });
  const auto debut = THorloge::now();
  for (int64_t i = 0; i < ANombre; ++i) {
    aller.Signaler();
    retour.Attendre(0);
  }
  const auto duree = THorloge::now() - debut;
  autre.join();
  return Secondes(duree);
}

// An idle service that answers True at once.
class TServiceBanc final : public TServiceVeskNonReentrant {
 public:
  TServiceBanc() : TServiceVeskNonReentrant(true) {}
  bool Executer() override {
    benchmark::ClobberMemory();
    return true;
  }
};

// One wake-up round trip per benchmark iteration: a worker sends (AEnvoyer, given the answer its
// receiver calls on the main thread) and waits for the answer while the main thread turns ABoucle;
// the seconds the iterations took.
using TEnvoi = std::function<void(const std::function<void()>& ARepondre)>;
inline double TournerReveils(benchmark::State& AEtat, IBouclePrincipale& ABoucle,
                             const TEnvoi& AEnvoyer) {
  std::atomic<int64_t> servis{0};
  std::atomic<bool> fin{false}, termine{false};
  TEvenement reponse;
  const std::function<void()> repondre = [&] {
    servis.fetch_add(1);
    reponse.Signaler();
  };
  std::thread travailleur([&] {
    while (!fin.load()) {
      AEnvoyer(repondre);
      reponse.Attendre(0);
    }
    termine.store(true);
    ABoucle.Reveiller();
  });
  const IPtr<IConditionFinDAttente> sansCondition;
  int64_t attendus = 0;
  const auto debut = THorloge::now();
  for (auto _ : AEtat) {
    ++attendus;
    while (servis.load() < attendus) ABoucle.TraiterMessage(sansCondition);
  }
  const double secondes = Secondes(THorloge::now() - debut);
  fin.store(true);
  while (!termine.load()) ABoucle.TraiterMessage(sansCondition);
  travailleur.join();
  return secondes;
}

// ANombre wake-ups of the headless loop by a worker's queued call; seconds.
inline double AllersRetoursSansFenetre(int64_t ANombre) {
  std::unique_ptr<ISourcesBouclePrincipale> sources;
  if (CreerSourcesBouclePrincipale(sources) != 0) return 0;
  TBouclePrincipaleSansFenetre boucle(std::move(sources));
  std::atomic<int64_t> servis{0};
  TEvenement reponse;
  std::thread travailleur([&] {
    for (int64_t i = 0; i < ANombre; ++i) {
      PosterAppelThreadPrincipal([&] {
        servis.fetch_add(1);
        reponse.Signaler();
      });
      reponse.Attendre(0);
    }
  });
  const IPtr<IConditionFinDAttente> sansCondition;
  const auto debut = THorloge::now();
  while (servis.load() < ANombre) boucle.TraiterMessage(sansCondition);
  const auto duree = THorloge::now() - debut;
  travailleur.join();
  AbandonnerAppelsThreadPrincipal();
  return Secondes(duree);
}

}  // namespace BancBoucle
