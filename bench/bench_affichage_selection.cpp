// The selection lists against the plain ways to the same result, timed in the same run; counter
// x_objectif: the selection list's time over the plain one's. The selection counter's caption of
// a check-mode list of 100,000 lines, read at each repaint, against as many calls of the
// content's initial state of a line (aim below 2).

#include <benchmark/benchmark.h>

#include <vector>

#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "CommunProduits/Affichage/Selection/ModuleSelection.h"
#include "bench/BancAffichage.h"

namespace {

constexpr int32_t kLignesBanc = 100'000;

// Every third line checked by the content.
class TContenuBanc final : public TContenuSelec {
 public:
  TContenuBanc() : TContenuSelec(false) {}
  bool Valider(TListeSelec*, const TypeLignesSelec&, const TypeLignesSelec&) override {
    return true;
  }
  bool Charger(TListeSelec*, TypeLignesSelec&, TypeLignesSelec&, int32_t& ANombreLignes,
               bool) override {
    ANombreLignes = kLignesBanc;
    return false;
  }
  TypeEtatCoche GetEtatCocheInitial(TListeSelec*, int32_t ALigne) override {
    return ALigne % 3 == 0 ? cEtatCoche : cEtatDecoche;
  }
};

void BM_LibelleSelectionAvecCheck(benchmark::State& AEtat) {
  TContenuBanc* contenu = Creer<TContenuBanc>();
  const TModulesProgramme modules{ModuleSelection};
  auto* liste = CreerComposant<TListeSelec>(nullptr, nullptr);
  liste->SetContenu(contenu, {cSelecAvecCheck});
  for (int32_t ligne = 1; ligne < kLignesBanc; ligne += 7) liste->BasculerCoche(ligne, 1);
  // Asked as the frame asks: through the base, not inlined.
  TContenuSelec* questions = contenu;
  benchmark::DoNotOptimize(questions);
  double libelles = 0, etats = 0;
  for (auto _ : AEtat) {
    libelles +=
        Chronometrer([&] { benchmark::DoNotOptimize(liste->GetLibelleSelectionAvecCheck()); });
    etats += Chronometrer([&] {
      int32_t cochees = 0;
      for (int32_t ligne = 0; ligne < kLignesBanc; ++ligne) {
        cochees += questions->GetEtatCocheInitial(liste, ligne) == cEtatCoche;
      }
      benchmark::DoNotOptimize(cochees);
    });
  }
  AEtat.counters["x_objectif"] = libelles / etats;
  liste->DetacherContenu();
  Detruire(liste);
  contenu->Liberer();
}
BENCHMARK(BM_LibelleSelectionAvecCheck)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
