// The relay's disconnection manager with N client identifiers watched on its client-facing
// interlocutor, each measure against the same run's N = 100 row:
// - BM_ArreterSurveillance/N: one identifier, taken at random, stops being watched and is watched
//   again (a session closing and another opening). us_operation: the processor time of one of the
//   two calls; x_n100 its ratio to N = 100, x_objectif that ratio over the bound of 1.5;
//   octets_par_identifiant the heap one watched identifier costs.
// - BM_SuppressionImage/N: the interlocutor loses the image of one watched identifier and the
//   subscriber hears it (the lookup of the interlocutors that watch it). Same counters.
// - BM_DeconnexionTous/N: the surveillance's share of taking the relay out of service with N
//   clients: every client's image removed (each heard once), then every session's watch stopped, in
//   the order they began. us_par_client: the processor time per client; x_n1000 its ratio to the
//   N = 1,000 row (the whole must stay O(N): near 1).

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <ctime>
#include <random>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "bench/BancServices.h"
#include "bench/TempsProcesseur.h"
#include "relay/connexions/GestionDeconnexions.h"

namespace {

class TJournalMuet final : public TImplemente<TObjetInterfacable, IJournalGestionDeconnexions> {
 public:
  TJournalMuet() : TImplemente(true) {}
  void TracerDemarrerSurveillance(bool, const TGUID&, const TGUID&, StringView) override {}
  void TracerArreterSurveillance(bool, const TGUID&, const TGUID&, StringView) override {}
  void TracerSuppressionIdentifiantImage(const TGUID&) override {}
  void TracerNotification(const TGUID&) override {}
};

class TAbonneCompteur final : public TImplemente<TObjetInterfacable, IAbonneDeconnexions> {
 public:
  TAbonneCompteur() : TImplemente(true) {}
  void SurSuppressionIdentifiantImageClient(const TGUID&, const IPtr<IInterlocuteur>&) override {
    ++Notifications;
  }
  int64_t Notifications = 0;
};

// The relay's manager watching its client interlocutor for N identifiers.
struct TBancSurveillance {
  explicit TBancSurveillance(size_t AN) {
    BancServices::InitialiserModules();
    Gestion->GetAbonnesDeconnexions()->Ajouter(IPtr<IInterface>(Abonne->CommeInterface()));
    const size_t tasAvant = mallinfo2().uordblks;
    for (size_t i = 0; i < AN; ++i) {
      Sources.push_back(NouveauGuid());
      Gestion->DemarrerSurveillance(Sources.back(), Interlocuteur, u"");
    }
    OctetsParIdentifiant =
        static_cast<double>(mallinfo2().uordblks - tasAvant) / static_cast<double>(AN);
  }
  ~TBancSurveillance() {
    Gestion->Finaliser();
    Client->Fermer();
  }

  // Sources drawn in a fixed random order, so that each run of a row asks the same, and read in
  // a row, so that the draw costs the same at every N.
  std::vector<TGUID> Tirages(size_t ANombre) const {
    std::mt19937_64 generateur(55);
    std::uniform_int_distribution<size_t> rang(0, Sources.size() - 1);
    std::vector<TGUID> tirages(ANombre);
    for (TGUID& t : tirages) t = Sources[rang(generateur)];
    return tirages;
  }

  IPtr<TInterlocuteur> Client =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 4});
  IPtr<IInterlocuteur> Interlocuteur{Client.get()};
  IPtr<TGestionDeconnexions> Gestion = CreerReference<TGestionDeconnexions>(
      CreerReference<IJournalGestionDeconnexions, TJournalMuet>());
  IPtr<TAbonneCompteur> Abonne = CreerReference<TAbonneCompteur>();
  std::vector<TGUID> Sources;
  double OctetsParIdentifiant = 0;
};

// The rows run in their order: N = 100 first for each benchmark.
void Rapporter(benchmark::State& AEtat, double& ACentCourant, size_t AN, double AParOperation,
               double AOctets) {
  AEtat.counters["us_operation"] = AParOperation * 1e6;
  AEtat.counters["octets_par_identifiant"] = AOctets;
  if (AN == 100) ACentCourant = AParOperation;
  if (ACentCourant > 0) {
    AEtat.counters["x_n100"] = AParOperation / ACentCourant;
    AEtat.counters["x_objectif"] = AParOperation / ACentCourant / 1.5;
  }
}

void BM_ArreterSurveillance(benchmark::State& AEtat) {
  const auto n = static_cast<size_t>(AEtat.range(0));
  TBancSurveillance banc(n);
  const std::vector<TGUID> tirages = banc.Tirages(4096);
  const TGUID idClient = banc.Client->GetIdentifiant();
  size_t suivant = 0;
  const double debut = TempsProcesseurThread();
  for (auto _ : AEtat) {
    const TGUID& source = tirages[suivant++ % tirages.size()];
    banc.Gestion->ArreterSurveillance(source, idClient, u"");
    banc.Gestion->DemarrerSurveillance(source, banc.Interlocuteur, u"");
  }
  const double parOperation =
      (TempsProcesseurThread() - debut) / static_cast<double>(2 * AEtat.iterations());
  static double GCent = 0;
  Rapporter(AEtat, GCent, n, parOperation, banc.OctetsParIdentifiant);
}
BENCHMARK(BM_ArreterSurveillance)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SuppressionImage(benchmark::State& AEtat) {
  const auto n = static_cast<size_t>(AEtat.range(0));
  TBancSurveillance banc(n);
  const std::vector<TGUID> tirages = banc.Tirages(4096);
  const IPtr<IAbonneInterlocuteur> abonnes =
      banc.Client->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>();
  size_t suivant = 0;
  const double debut = TempsProcesseurThread();
  for (auto _ : AEtat) abonnes->SurSuppressionIdentifiantImage(tirages[suivant++ % tirages.size()]);
  const double parOperation =
      (TempsProcesseurThread() - debut) / static_cast<double>(AEtat.iterations());
  if (banc.Abonne->Notifications < AEtat.iterations())
    AEtat.SkipWithError("a removal went unheard");
  static double GCent = 0;
  Rapporter(AEtat, GCent, n, parOperation, banc.OctetsParIdentifiant);
}
BENCHMARK(BM_SuppressionImage)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_DeconnexionTous(benchmark::State& AEtat) {
  const auto n = static_cast<size_t>(AEtat.range(0));
  double temps = 0;
  for (auto _ : AEtat) {
    TBancSurveillance banc(n);
    const IPtr<IAbonneInterlocuteur> abonnes =
        banc.Client->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>();
    const TGUID idClient = banc.Client->GetIdentifiant();
    const double debut = TempsProcesseurThread();
    for (const TGUID& source : banc.Sources) abonnes->SurSuppressionIdentifiantImage(source);
    for (const TGUID& source : banc.Sources)
      banc.Gestion->ArreterSurveillance(source, idClient, u"");
    temps += TempsProcesseurThread() - debut;
    if (banc.Abonne->Notifications != static_cast<int64_t>(n))
      AEtat.SkipWithError("each client must be heard once");
  }
  const double parClient = temps / static_cast<double>(AEtat.iterations() * n);
  AEtat.counters["us_par_client"] = parClient * 1e6;
  static double GMille = 0;
  if (n == 1000) GMille = parClient;
  if (GMille > 0) AEtat.counters["x_n1000"] = parClient / GMille;
}
// The row's time holds the filling too; the counters only the disconnections.
BENCHMARK(BM_DeconnexionTous)->Arg(1000)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
