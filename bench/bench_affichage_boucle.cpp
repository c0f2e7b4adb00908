// The GUI layer's loop over Qt (offscreen unless a platform is set). Wake-up: a worker posts a
// window message and waits until its window procedure has answered (one round trip per
// iteration), the Qt loop sleeping in Qt's wait on the Linux sources; counters x_sans_fenetre:
// that time over the headless loop's wake-up by a queued call, x_eventfd: over a bare eventfd
// ping-pong (aim: x_sans_fenetre within 1.5). Idle step: one pass of the Qt loop (a non-blocking Qt
// pass, the idle services, a sleep on the in-memory sources) with 10 services answering True;
// x_sans_fenetre: that time over the same pass of the headless loop.

#include <benchmark/benchmark.h>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BouclePrincipaleQt.h"
#include "CommunProduits/Execution/ConditionAttenteBouclePrincipale.h"
#include "bench/BancAffichage.h"
#include "bench/BancBoucle.h"

namespace {

using namespace BancBoucle;

void BM_PostMessageQt(benchmark::State& AEtat) {
  TServicesApplication::Reinitialiser();
  std::unique_ptr<ISourcesBouclePrincipale> sources;
  if (CreerSourcesBouclePrincipale(sources) != 0) {
    AEtat.SkipWithError("epoll");
    return;
  }
  const std::unique_ptr<TBouclePrincipaleQt> boucle =
      Application()->CreerBouclePrincipale(std::move(sources));
  // Set by the worker before it posts: the queue's lock orders it before the procedure reads it.
  const std::function<void()>* repondre = nullptr;
  const HWND fenetre = AllocateHWnd([&repondre](TMessage&) { (*repondre)(); });
  const double secondes =
      TournerReveils(AEtat, *boucle, [&](const std::function<void()>& ARepondre) {
        repondre = &ARepondre;
        PostMessage(fenetre, WM_USER, 0, 0);
      });
  DeallocateHWnd(fenetre);
  const int64_t nombre = AEtat.iterations();
  AEtat.counters["x_sans_fenetre"] = secondes / AllersRetoursSansFenetre(nombre);
  AEtat.counters["x_eventfd"] = secondes / PingPongEventfd(nombre);
}
BENCHMARK(BM_PostMessageQt)->UseRealTime();

// AIterations idle steps of the loop on the in-memory sources with AServices idle services.
double EtapesInactivite(
    std::unique_ptr<TBouclePrincipaleSources> (*ACreer)(std::unique_ptr<ISourcesBouclePrincipale>),
    int64_t AServices, int64_t AIterations) {
  TServicesApplication::Reinitialiser();
  THorlogeManuelle horloge(0, 0);
  auto memoire = std::make_unique<TSourcesBouclePrincipaleMemoire>(horloge);
  TSourcesBouclePrincipaleMemoire* sources = memoire.get();
  sources->SetSurSommeilSansFin([sources] { sources->Reveiller(); });
  const std::unique_ptr<TBouclePrincipaleSources> boucle = ACreer(std::move(memoire));
  boucle->SetSurInactivite(
      [](bool& ADone) { ADone = TServicesApplication::Invoquer(dsiIdle) && ADone; });
  TServicesApplication::SetBouclePrincipaleActive(true);
  for (int64_t i = 0; i < AServices; ++i)
    TServicesApplication::Ajouter(CreerReference<IServiceVesk, TServiceBanc>(), dsiIdle,
                                  psiIndifferent, true);
  const IPtr<IConditionFinDAttente> condition = CreerConditionAttenteBouclePrincipale();
  const auto debut = THorloge::now();
  for (int64_t i = 0; i < AIterations; ++i) boucle->TraiterMessage(condition);
  const double secondes = Secondes(THorloge::now() - debut);
  TServicesApplication::Reinitialiser();
  return secondes;
}

std::unique_ptr<TBouclePrincipaleSources> BoucleQt(std::unique_ptr<ISourcesBouclePrincipale> A) {
  return Application()->CreerBouclePrincipale(std::move(A));
}

std::unique_ptr<TBouclePrincipaleSources> BoucleSansFenetre(
    std::unique_ptr<ISourcesBouclePrincipale> A) {
  return std::make_unique<TBouclePrincipaleSansFenetre>(std::move(A));
}

void BM_EtapeInactiviteQt(benchmark::State& AEtat) {
  int64_t nombre = 0;
  double secondes = 0;
  for (auto _ : AEtat) {
    secondes += EtapesInactivite(&BoucleQt, AEtat.range(0), 1000);
    nombre += 1000;
  }
  AEtat.SetItemsProcessed(nombre);
  AEtat.counters["x_sans_fenetre"] =
      secondes / EtapesInactivite(&BoucleSansFenetre, AEtat.range(0), nombre);
}
BENCHMARK(BM_EtapeInactiviteQt)->Arg(10);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
