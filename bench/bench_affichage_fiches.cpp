// The forms' machinery against plain loops, each pair timed in the same run; counter x_objectif:
// the layer's time over the plain one's. The idle step's update of 500 actions spread on 20
// visible forms (it runs after every event) against a loop calling 500 handlers (aim: at most 3).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "bench/BancAffichage.h"

namespace {

struct TCompteur {
  int64_t Appels = 0;
  void SurMiseAJour(TObject*) { ++Appels; }
};

void BM_MiseAJourActions(benchmark::State& AEtat) {
  constexpr int kFiches = 20, kActionsParFiche = 25;
  TCompteur compteur;
  std::vector<TForm*> fiches;
  std::vector<TNotifyEvent> gestionnaires;
  for (int f = 0; f < kFiches; ++f) {
    auto* fiche = CreerComposant<TForm>(nullptr);
    fiche->SetBounds(f * 10, f * 10, 100, 80);
    fiche->Show();
    auto* liste = CreerComposant<TActionList>(fiche);
    for (int a = 0; a < kActionsParFiche; ++a) {
      auto* action = CreerComposant<TAction>(fiche);
      action->OnUpdate = TNotifyEvent(&compteur, &TCompteur::SurMiseAJour);
      action->SetActionList(liste);
      gestionnaires.push_back(action->OnUpdate);
    }
    fiches.push_back(fiche);
  }
  double couche = 0, simple = 0;
  uint64_t etape = 0;
  for (auto _ : AEtat) {
    couche += Chronometrer([&] {
      ++etape;
      for (TForm* fiche : fiches)
        if (fiche->Showing()) fiche->MettreAJourActions(etape);
    });
    simple += Chronometrer([&] {
      for (const TNotifyEvent& gestionnaire : gestionnaires) gestionnaire(nullptr);
    });
  }
  benchmark::DoNotOptimize(compteur.Appels);
  AEtat.counters["x_objectif"] = couche / simple;
  for (TForm* fiche : fiches) Detruire(fiche);
}
BENCHMARK(BM_MiseAJourActions);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
