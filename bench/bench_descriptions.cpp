// Marshalling of whole calls in process, both ways (the calling side's parameter block, the
// serving side's execution and answer block, the calling side's outputs), without transport. The
// counter x_memcpy is the time of a call divided by that of memcpy of the same block bytes, both
// measured in the same run; allocs_per_call counts the allocations of one call.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/Serialisation/Descriptions/Marshalling.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "bench/CompteurAllocations.h"
#include "bench/FicheEssai.h"

namespace {

using THorloge = std::chrono::steady_clock;

using TypeEntiers = std::vector<int32_t>;

KZ_INTERFACE_INVOCABLE(IServiceMesure, "{5E0C1D2A-9B8F-4A37-8C61-0D2E3F4A5B6C}", IInterface,
                       (Requete, int32_t, (Const, String, ATexte), (Const, TypeEntiers, AValeurs),
                        (Const, TypeFiche, AFiche)),
                       (Tableau, int32_t, (Const, TypeEntiers, AValeurs)),
                       (Deux, int32_t, (Valeur, int32_t, A), (Valeur, int32_t, B)));

class TServiceMesure : public TImplemente<TObjetInterfacable, IServiceMesure> {
 public:
  KZ_CLASSE(TServiceMesure, TObjetInterfacable)
  TServiceMesure() : TImplemente(false) {}

  // The result depends on all three arguments: a text of 32 characters and 1000 values give 1032
  // plus the record's Age.
  int32_t Requete(const String& ATexte, const TypeEntiers& AValeurs,
                  const TypeFiche& AFiche) override {
    return static_cast<int32_t>(ATexte.size() + AValeurs.size()) + AFiche.Age;
  }
  int32_t Tableau(const TypeEntiers& AValeurs) override {
    return static_cast<int32_t>(AValeurs.size());
  }
  int32_t Deux(int32_t A, int32_t B) override { return A + B; }
};

// The generated proxy, whose calls are marshalled, executed and answered in process.
class TBoucle : public IAppelantMethodes {
 public:
  // Members are built in the order of their declaration, not of this list: FService, absent here
  // because its initializer stands at its declaration, exists before FCible takes its interface,
  // and FProxy before Proxy is drawn from it.
  TBoucle()
      : FDescription(CreerReference<TInfoServiceInvocableAuto>(
            KzDeclarationDe<IServiceMesure>::Declaration(), 0)),
        FEntree(EntreeServiceInvocable<IServiceMesure>()),
        FCible(CibleAppel(FEntree, FService->CommeInterface())),
        FProxy(FEntree.CreerProxy(*this)),
        Proxy(Supports<IServiceMesure>(FProxy.get())) {}
  // Both interface references are released while FService and FProxy, the objects they were
  // obtained from, still exist.
  ~TBoucle() {
    Proxy.Vider();
    FCible.Interface.Vider();
  }

  // A call on Proxy comes back here with the method's number and its arguments. The lambda stands
  // where a transport would be: it takes the parameter block, has FCible execute the call at once
  // on the same thread, and returns the answer block, from which the outputs are read.
  void AppelerMethode(int32_t ANumero, void* const* AArguments) override {
    MarshallerAppel(*FDescription, ANumero, AArguments, nullptr, TFSTout::Classe(),
                    [&](TBytes ABloc, int32_t AAutorisations) {
                      // Read before the block is moved into ExecuterAppel. The assignment, not an
                      // addition, drops the previous call's total.
                      OctetsBlocs = ABloc.size();
                      TBytes reponse =
                          ExecuterAppel(*FDescription, FCible, ANumero, std::move(ABloc),
                                        AAutorisations, nullptr, TFSTout::Classe());
                      OctetsBlocs += reponse.size();
                      return reponse;
                    });
  }

  // Bytes of the last call's two blocks, parameters and answer together; Mesurer sizes its memcpy
  // by it.
  size_t OctetsBlocs = 0;

 private:
  IPtr<IInfoServiceInvocable> FDescription;
  TPossede<TServiceMesure> FService{CreerPossede<TServiceMesure>()};
  TEntreeServiceInvocable FEntree;
  TCibleAppel FCible;
  TPossede<TObjetInterfacable> FProxy;

 public:
  IPtr<IServiceMesure> Proxy;
};

// The static local makes the initialisation run once, however many benchmarks call this.
void Initialiser() {
  static const bool initialise = (ModuleSerialisation.Initialiser(), true);
  (void)initialise;
}

// Runs AAppel for each iteration, then memcpy of the call's block bytes as many times.
template <class F>
void Mesurer(benchmark::State& AEtat, TBoucle& ABoucle, F AAppel) {
  // One call outside the timing sets OctetsBlocs, and keeps what only a first call allocates out
  // of the count that starts below.
  AAppel();
  const size_t octets = ABoucle.OctetsBlocs;
  const int64_t allocations = GAllocations.load();
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat) benchmark::DoNotOptimize(AAppel());
  const double travail = std::chrono::duration<double>(THorloge::now() - debut).count();
  // Computed before the two vectors below are allocated, so that they don't count as the calls'
  // allocations.
  AEtat.counters["allocs_per_call"] = static_cast<double>(GAllocations.load() - allocations) /
                                      static_cast<double>(AEtat.iterations());

  std::vector<uint8_t> source(octets, 0x5A);
  std::vector<uint8_t> cible(octets);
  const THorloge::time_point debutCopie = THorloge::now();
  for (benchmark::IterationCount i = 0; i < AEtat.iterations(); ++i) {
    std::memcpy(cible.data(), source.data(), octets);
    // Nobody reads the copy: without these two lines the compiler could drop the memcpy.
    benchmark::DoNotOptimize(cible.data());
    benchmark::ClobberMemory();
  }
  const double copie = std::chrono::duration<double>(THorloge::now() - debutCopie).count();
  // Both loops ran the same number of times, so the ratio of the totals is that of one call: 2 ms
  // of calls over 0.1 ms of copies gives 20. A copy time of zero gives 0 instead of a division by
  // zero.
  AEtat.counters["x_memcpy"] = copie > 0 ? travail / copie : 0;
  AEtat.SetBytesProcessed(AEtat.iterations() * static_cast<int64_t>(octets));
}

void BM_RequeteTypique(benchmark::State& AEtat) {
  Initialiser();
  TBoucle boucle;
  const String texte(32, u'x');
  const TypeEntiers valeurs(1000, 7);
  const TypeFiche fiche{u"Dupont", u"Jeanne", 41, 165, 58};
  Mesurer(AEtat, boucle, [&] { return boucle.Proxy->Requete(texte, valeurs, fiche); });
}
BENCHMARK(BM_RequeteTypique);

void BM_TableauDeMilleEntiers(benchmark::State& AEtat) {
  Initialiser();
  TBoucle boucle;
  const TypeEntiers valeurs(1000, 7);
  Mesurer(AEtat, boucle, [&] { return boucle.Proxy->Tableau(valeurs); });
}
BENCHMARK(BM_TableauDeMilleEntiers);

// With just two integers to carry, this mostly shows the fixed cost of a call; x_memcpy is then
// taken over a very small copy.
void BM_DeuxEntiers(benchmark::State& AEtat) {
  Initialiser();
  TBoucle boucle;
  Mesurer(AEtat, boucle, [&] { return boucle.Proxy->Deux(1, 2); });
}
BENCHMARK(BM_DeuxEntiers);

}  // namespace
