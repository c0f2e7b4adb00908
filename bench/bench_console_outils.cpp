// The console's developer tools beside the plain ways to the same result, timed in the same run;
// counter x_objectif: the tool's time over the plain one's. The options page's RemplirListe over
// 2,000 options in two sets against the enumeration of the same sets' values and texts, which
// the page's rows need anyway (aim below 3).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BancAffichage.h"
#include "console/outils/KzFicParametrageVesk.h"

namespace {

constexpr int32_t kOptionsParJeu = 1000;

// One set of kOptionsParJeu integers, ten to a level, every tenth away from its default.
class TOptionsBanc final : public TOptionsWrapper {
 public:
  explicit TOptionsBanc(StringView ANom) : FValeurs(kOptionsParJeu) {
    FNom = String(ANom);
    for (int32_t i = 0; i < kOptionsParJeu; ++i) FValeurs[i] = i % 10 == 0 ? i + 1 : i;
  }
  void DeclarerOptions(bool ARedeclaration) override {
    for (int32_t i = 0; i < kOptionsParJeu; ++i) {
      const std::string chemin =
          "Niveau" + std::to_string(i / 10) + ".Option" + std::to_string(i % 10);
      if (i % 10 == 0) DeclarerSousOptions(DepuisUtf8("Niveau" + std::to_string(i / 10)));
      DeclarerInteger(DepuisUtf8(chemin), FValeurs[i], i, u"une option du banc", ARedeclaration);
    }
  }

 private:
  std::vector<int32_t> FValeurs;
};

void BM_RemplirListeOptions(benchmark::State& AEtat) {
  TOptionsBanc un(u"Banc un");
  TOptionsBanc deux(u"Banc deux");
  TKzFicheParametrageVesk* page = CreerFicheParametrage(u"Banc", false, false);
  page->AjouterOptions(&un);
  page->AjouterOptions(&deux);
  TOptionsWrapper* jeux[] = {&un, &deux};
  double pageTemps = 0, enumeration = 0;
  for (auto _ : AEtat) {
    pageTemps += Chronometrer([&] { page->RemplirListe(); });
    enumeration += Chronometrer([&] {
      for (TOptionsWrapper* jeu : jeux) {
        jeu->Reinitialiser();
        for (int32_t i = 0; i < jeu->NbOptions(); ++i) {
          benchmark::DoNotOptimize(jeu->CheminOption(i));
          benchmark::DoNotOptimize(jeu->DescriptionOption(i));
          benchmark::DoNotOptimize(jeu->TypeOption(i));
          benchmark::DoNotOptimize(jeu->ValeurOptionEnTexte(i));
          benchmark::DoNotOptimize(jeu->EstValeurParDefaut(i));
        }
      }
    });
  }
  if (page->GetTable().GetNombreOptions() != 2 * kOptionsParJeu)
    AEtat.SkipWithError("the page does not hold every option");
  AEtat.counters["x_objectif"] = pageTemps / enumeration;
  Detruire(page);
}
BENCHMARK(BM_RemplirListeOptions)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
