// The cost of one declarations message from a channel, by its number of entries: a relay with
// nothing routed yet takes a message of 100 peers, then one of 1,000, each peer its own origin
// (an image, two routes, a linking). The work per entry grows with the log of the table, so the
// second costs little more than ten times the first: x_1000_sur_100 is the ratio of the two
// times in the same run, x_objectif that ratio over the bound of 15.

#include <benchmark/benchmark.h>

#include <chrono>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "bench/BancServices.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/DeclarationsEssai.h"
#include "tests/Support/CanalInterlocuteursMemoire.h"

namespace {

using THorloge = std::chrono::steady_clock;

// Seconds that a fresh relay takes to route the message AOctets; its closing is not counted.
double Recevoir(const TBytes& AOctets) {
  auto relais = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 1});
  // Nothing goes out: the channel's end is closed to sending.
  auto canal = CreerReference<TBoutCanalMemoire>(TJson::object());
  canal->Ouvert = false;
  const IPtr<IIntermediaire> etape(static_cast<IIntermediaire*>(canal.get()));
  const THorloge::time_point debut = THorloge::now();
  relais->TraiterMessage(etape, DeclarationsEssai::kDeclarant, kCibleDeclarationsRoutage, 0,
                         kAutorisationsDeclarations, AOctets);
  const double duree = std::chrono::duration<double>(THorloge::now() - debut).count();
  relais->Fermer();
  return duree;
}

void BM_MessageDeclarations(benchmark::State& AEtat) {
  BancServices::InitialiserModules();
  const TBytes cent = DeclarationsEssai::DeclarationsPairs(100);
  const TBytes mille = DeclarationsEssai::DeclarationsPairs(1000);
  double dureeCent = 0;
  double dureeMille = 0;
  for (auto _ : AEtat) {
    dureeCent += Recevoir(cent);
    dureeMille += Recevoir(mille);
  }
  const auto fois = static_cast<double>(AEtat.iterations());
  AEtat.counters["ms_100"] = dureeCent / fois * 1e3;
  AEtat.counters["ms_1000"] = dureeMille / fois * 1e3;
  const double ratio = dureeCent > 0 ? dureeMille / dureeCent : 0;
  AEtat.counters["x_1000_sur_100"] = ratio;
  AEtat.counters["x_objectif"] = ratio / 15;
}
BENCHMARK(BM_MessageDeclarations)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
