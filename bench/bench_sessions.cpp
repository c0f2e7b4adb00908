// The session registry of a server that holds one session per connected client. Counters, each
// against its peer measured in the same run:
// - BM_OuvrirFermer/N: an API session opened, registered and closed beside N open sessions,
//   against an insertion and a removal of the same key in a bare insertion-ordered map of N keys
//   (x_map; x_objectif is x_map over the bound of 2).
// - BM_GetSession/N: a lookup among N open sessions, against a lookup in that map.
// - BM_AffichageSessions and BM_DecompteSurveillance: the listing and the monitoring count of
//   10,000 client sessions, against one walk of a map of as many entries (x_parcours; x_objectif
//   is it over the bound of 3).

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BancSessions.h"

namespace {

using namespace BancSessions;
using THorloge = std::chrono::steady_clock;

using TCarte = TDictionnaireOrdonne<TypeIdSession, IPtr<ISessionUtilisateur>, HachageGuid>;

// A relay's registry with N client sessions (heavy clients and listed HTTP clients, half each),
// and a bare map of the same identifiers.
struct TBancSessions {
  explicit TBancSessions(int64_t ANombre) {
    const TGUID interlocuteur = NouveauGuid();
    for (int64_t i = 0; i < ANombre; ++i) {
      const TypeIdSession id = NouveauGuid();
      Ids.push_back(id);
      if (i % 2 == 0)
        Gestion->OuvrirSessionClientExecutable(
            TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Client,
            TypeVersion{2026, 2, 6}, u"poste", true, TGUID(), false, id, TGUID(), interlocuteur,
            nullptr, 1, 0, 0, static_cast<uint32_t>(i), 0, ML_ModeEnseignant, false, 0);
      else
        Gestion->OuvrirSessionClientHttp(id, interlocuteur, nullptr, 1, 0, 0,
                                         static_cast<uint32_t>(i), 4, false, u"espace");
      Carte.Definir(id, nullptr);
    }
  }
  ~TBancSessions() { Gestion->Arreter(); }

  IPtr<IGestionSessionsUtilisateurs> Gestion = RegistreBanc();
  std::vector<TypeIdSession> Ids;
  TCarte Carte;
};

void BM_OuvrirFermer(benchmark::State& AEtat) {
  TBancSessions banc(AEtat.range(0));
  const TGUID id = NouveauGuid();
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat) {
    benchmark::DoNotOptimize(banc.Gestion->OuvrirSessionApi(id, 0, 1, {}).get());
    banc.Gestion->FermerSessionApi(id);
  }
  const double registre = std::chrono::duration<double>(THorloge::now() - debut).count();
  const double carte = Chronometrer(AEtat.iterations(), [&] {
    banc.Carte.Definir(id, nullptr);
    benchmark::DoNotOptimize(banc.Carte.Retirer(id));
  });
  AEtat.counters["x_map"] = carte > 0 ? registre / carte : 0;
  AEtat.counters["x_objectif"] = carte > 0 ? registre / carte / 2 : 0;
}
BENCHMARK(BM_OuvrirFermer)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_GetSession(benchmark::State& AEtat) {
  TBancSessions banc(AEtat.range(0));
  size_t i = 0;
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat)
    benchmark::DoNotOptimize(banc.Gestion->GetSession(banc.Ids[i++ % banc.Ids.size()]).get());
  const double registre = std::chrono::duration<double>(THorloge::now() - debut).count();
  i = 0;
  const double carte = Chronometrer(AEtat.iterations(), [&] {
    benchmark::DoNotOptimize(banc.Carte.Chercher(banc.Ids[i++ % banc.Ids.size()]));
  });
  AEtat.counters["x_map"] = carte > 0 ? registre / carte : 0;
  AEtat.counters["x_objectif"] = carte > 0 ? registre / carte / 2 : 0;
}
BENCHMARK(BM_GetSession)->Arg(10)->Arg(1000)->Arg(100000);

// AListe over 10,000 sessions, against one walk of a map of as many entries.
template <class F>
void ComparerAUnParcours(benchmark::State& AEtat, F AListe) {
  TBancSessions banc(10000);
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat) benchmark::DoNotOptimize(AListe(*banc.Gestion).size());
  const double liste = std::chrono::duration<double>(THorloge::now() - debut).count();
  const double parcours = Chronometrer(AEtat.iterations(), [&] {
    size_t n = 0;
    for (const auto& [id, session] : banc.Carte) n += id.D1 & 1;
    benchmark::DoNotOptimize(n);
  });
  AEtat.counters["x_parcours"] = parcours > 0 ? liste / parcours : 0;
  AEtat.counters["x_objectif"] = parcours > 0 ? liste / parcours / 3 : 0;
}

void BM_AffichageSessions(benchmark::State& AEtat) {
  ComparerAUnParcours(AEtat, [](IGestionSessionsUtilisateurs& AGestion) {
    return AGestion.GetAffichageSessions({FAS_ClientExecutable, FAS_ClientHttp});
  });
}
BENCHMARK(BM_AffichageSessions)->Unit(benchmark::kMillisecond);

void BM_DecompteSurveillance(benchmark::State& AEtat) {
  ComparerAUnParcours(AEtat, [](IGestionSessionsUtilisateurs& AGestion) {
    return AGestion.GetDecompteSurveillanceSessions();
  });
}
BENCHMARK(BM_DecompteSurveillance)->Unit(benchmark::kMillisecond);

}  // namespace
