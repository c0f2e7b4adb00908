// The cost of one channel event on a connector with N open channels, each with its intermediary:
// BM_EvenementCanal/N delivers an event meant for one channel (a write completed on channel 1),
// BM_TourInactivite/N one turn of the inactivity checks. ns_par_canal divides by N: a flat figure
// means every event visits every intermediary.

#include <benchmark/benchmark.h>

#include "CommunProduits/Communication/Connecteurs/ConnecteurServiceCommunication.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"

namespace {

// A communication interlocutor on a connector without service, and N channels opened on it.
struct TCanauxOuverts {
  explicit TCanauxOuverts(int64_t ANombre) {
    static const bool initialise =
        (ModuleSerialisation.Initialiser(), ModuleCommunication.Initialiser(), true);
    (void)initialise;
    Interlocuteur = CreerReference<TInterlocuteurServiceCommunication>(1, Connecteur, nullptr,
                                                                       false, nullptr, nullptr);
    for (int64_t canal = 1; canal <= ANombre; ++canal)
      Evenements()->TraiterOuvertureCanal(static_cast<uint64_t>(canal), u"{}");
  }
  ~TCanauxOuverts() { Interlocuteur->Fermer(); }
  IPtr<IAbonneCommunication> Evenements() {
    return Connecteur->GetAbonnes()->GetInvocateurDe<IAbonneCommunication>();
  }

  IPtr<IConnecteurServiceCommunication> Connecteur =
      CreerReference<IConnecteurServiceCommunication, TConnecteurServiceCommunication>(nullptr, 17);
  IPtr<TInterlocuteurServiceCommunication> Interlocuteur;
};

void BM_EvenementCanal(benchmark::State& AEtat) {
  TCanauxOuverts canaux(AEtat.range(0));
  const IPtr<IAbonneCommunication> evenements = canaux.Evenements();
  for (auto _ : AEtat) evenements->TraiterEnvoiDonnees(1, 5);
  AEtat.counters["ns_par_canal"] =
      benchmark::Counter(static_cast<double>(AEtat.iterations() * AEtat.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EvenementCanal)->Arg(1)->Arg(100)->Arg(1000);

void BM_TourInactivite(benchmark::State& AEtat) {
  TCanauxOuverts canaux(AEtat.range(0));
  const IPtr<IAbonneServiceAvecDemandesDifferees> tour =
      canaux.Connecteur->GetAbonnesDemandesDifferees()
          ->GetInvocateurDe<IAbonneServiceAvecDemandesDifferees>();
  for (auto _ : AEtat) tour->VerifierInactivite();
  AEtat.counters["ns_par_canal"] =
      benchmark::Counter(static_cast<double>(AEtat.iterations() * AEtat.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TourInactivite)->Arg(1)->Arg(100)->Arg(1000);

}  // namespace
