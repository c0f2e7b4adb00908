// The console's shell services against the plain ways to the same result, timed in the same run;
// counter x_objectif: the service's time over the plain one's. The main window's periodic hook,
// asked at every idle pass, against as many calls of a virtual function that reads the program's
// clock, which the hook must read too (aim below 2).

#include <benchmark/benchmark.h>

#include "CommunProduits/Plateforme/Horloge.h"
#include "bench/BancAffichage.h"
#include "console/coquille/FenetrePrincipaleCommune.h"

namespace {

constexpr int32_t kAppelsBanc = 1000;

class TFenetreBanc final : public TKzFenetrePrincipaleCommune {
 public:
  KZ_CLASSE(TFenetreBanc, TKzFenetrePrincipaleCommune)
  TFenetreBanc(TCleComposant ACle, TComponent* AOwner)
      : TKzFenetrePrincipaleCommune(ACle, AOwner, CreateNew) {}

  int64_t Actualisations = 0;

 protected:
  void ActualiserPeriodiquement() override { ++Actualisations; }
};

class IAppelBanc {
 public:
  virtual ~IAppelBanc() = default;
  virtual bool Appeler() = 0;
};

class TAppelBanc final : public IAppelBanc {
 public:
  bool Appeler() override { return Horloge().Tick() != 0; }
};

void BM_ExecuterFenetrePrincipale(benchmark::State& AEtat) {
  TFenetreBanc* fenetre = nullptr;
  CreerComposantDans(fenetre, nullptr);
  IServiceVesk* service = fenetre;
  TAppelBanc appel;
  IAppelBanc* appels = &appel;
  benchmark::DoNotOptimize(service);
  benchmark::DoNotOptimize(appels);
  double fenetreTemps = 0, virtuelles = 0;
  for (auto _ : AEtat) {
    fenetreTemps += Chronometrer([&] {
      for (int32_t i = 0; i < kAppelsBanc; ++i) benchmark::DoNotOptimize(service->Executer());
    });
    virtuelles += Chronometrer([&] {
      for (int32_t i = 0; i < kAppelsBanc; ++i) benchmark::DoNotOptimize(appels->Appeler());
    });
  }
  AEtat.counters["x_objectif"] = fenetreTemps / virtuelles;
  Detruire(fenetre);
}
BENCHMARK(BM_ExecuterFenetrePrincipale);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
