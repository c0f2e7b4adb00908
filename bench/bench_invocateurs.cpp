// A synchronous remote call through the invokers, in process: the generated proxy, the service
// invoker, its waiting subscriber and the pending answers, the route to a linked interlocutor,
// the serving proxy list and dispatcher, the answer, and the wait (which finds the answer there
// at its first check). Compared, in the same run and for as many calls, with the loopback of
// bench_services (proxy, proxy list, dispatcher): x_boucle is the ratio, ns_ajoutes the time the
// interlocutors and the invoker add per call, allocs_per_call and allocs_ajoutees the
// allocations in all and of their own. Argument 1: under a maximum wait (TTimeoutInterlocuteur),
// whose registration and idle service are switched on and off around each call.

#include <benchmark/benchmark.h>

#include <chrono>

#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/TimeoutInterlocuteur.h"
#include "CommunProduits/Execution/AttenteBloquante.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "bench/BancServices.h"
#include "bench/CompteurAllocations.h"

namespace {

using namespace BancServices;

using THorloge = std::chrono::steady_clock;

IPtr<IInterlocuteur> Comme(const IPtr<TInterlocuteur>& AInterlocuteur) {
  return IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(AInterlocuteur.get()));
}

IPtr<TInterlocuteur> NouvelInterlocuteur() {
  return CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 1});
}

// A calls B's service through a service invoker; A and B are linked, each the other's hop.
struct TBancInvocateurs {
  explicit TBancInvocateurs(bool AAttenteMax) {
    InitialiserModules();
    ConnecterInterlocuteurs(Comme(A), Comme(B));
    Service = CreerServiceInvocable<TServiceBanc>(B->GetListeProxies());
    IPtr<IGestionAttenteMaxInterlocuteur> gestion;
    if (AAttenteMax)
      gestion = CreerReference<IGestionAttenteMaxInterlocuteur, TTimeoutInterlocuteur>(60000);
    auto fabrique =
        CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
            kTypeClientTous, CreerReference<IAttente, TAttenteBloquante>(), gestion);
    IPtr<IProxyServiceInvocable> proxy = TProxyGeneriqueServiceInvocable::CreerPour<IServiceBanc>(
        DescriptionBanc(), kTypeClientTous, false);
    proxy->SetInvocateur(fabrique->Instancier(Comme(A), B->GetIdentifiant(), 0, 0));
    Distant = Supports<IServiceBanc>(proxy);
  }
  ~TBancInvocateurs() {
    Distant = nullptr;
    Service = nullptr;
    DeconnecterInterlocuteurs(Comme(A), Comme(B));
    A->Fermer();
    B->Fermer();
    TServicesApplication::Reinitialiser();
  }

  IPtr<TInterlocuteur> A = NouvelInterlocuteur();
  IPtr<TInterlocuteur> B = NouvelInterlocuteur();
  IPtr<TServiceBanc> Service;
  IPtr<IServiceBanc> Distant;
};

template <class F>
void Mesurer(benchmark::State& AEtat, F AAppel) {
  TBancInvocateurs invocateurs(AEtat.range(0) != 0);
  TBanc boucle;
  AAppel(*invocateurs.Distant);
  int64_t allocations = GAllocations.load();
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat) AAppel(*invocateurs.Distant);
  const double complet = std::chrono::duration<double>(THorloge::now() - debut).count();
  const auto appels = static_cast<double>(AEtat.iterations());
  const double allocsComplet = static_cast<double>(GAllocations.load() - allocations) / appels;

  AAppel(*boucle.Distant);
  allocations = GAllocations.load();
  const THorloge::time_point depart = THorloge::now();
  for (benchmark::IterationCount i = 0; i < AEtat.iterations(); ++i) AAppel(*boucle.Distant);
  const double direct = std::chrono::duration<double>(THorloge::now() - depart).count();
  const double allocsBoucle = static_cast<double>(GAllocations.load() - allocations) / appels;

  AEtat.counters["x_boucle"] = direct > 0 ? complet / direct : 0;
  AEtat.counters["ns_ajoutes"] = (complet - direct) / appels * 1e9;
  AEtat.counters["allocs_per_call"] = allocsComplet;
  AEtat.counters["allocs_ajoutees"] = allocsComplet - allocsBoucle;
}

void BM_InvocateurSansParametre(benchmark::State& AEtat) {
  Mesurer(AEtat, [](IServiceBanc& AService) { AService.Rien(); });
}
BENCHMARK(BM_InvocateurSansParametre)->Arg(0)->Arg(1);

void BM_InvocateurChaine1Kio(benchmark::State& AEtat) {
  const String texte(512, u'é');  // 1 KiB in UTF-16
  Mesurer(AEtat, [&](IServiceBanc& AService) { benchmark::DoNotOptimize(AService.Texte(texte)); });
}
BENCHMARK(BM_InvocateurChaine1Kio)->Arg(0)->Arg(1);

}  // namespace
