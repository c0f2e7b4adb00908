#pragma once

// The measures the main-loop benchmarks compare with: a bare eventfd ping-pong between two
// threads, and the headless loop's wake-up by a worker's queued call.

#include <atomic>
#include <chrono>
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
