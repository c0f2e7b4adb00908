// The statistics window of the demo's list in its spreadsheet mode, refreshed over 10,000 selected
// cells (2,500 pupils' names, marks, birth dates and towns) beside the source's own computation of
// the same cells, timed in the same run; counter x_objectif: the computation and the window's
// refresh over the computation alone, what the pages add.

#include <benchmark/benchmark.h>

#include <vector>

#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "bench/BancAffichage.h"
#include "tools/affichage/page-statistiques.h"

namespace {

constexpr int32_t kLignesBanc = 2'500;

void BM_ActualiserFenetreStatistiques(benchmark::State& AEtat) {
  DefinirInstanciateursServicesListe(CreerServicesListeStatistiques());
  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  fiche->SetBounds(0, 0, 500, 600);
  fiche->Show();
  TKzSkinListe* liste = CreerPageStatistiques(*fiche, kLignesBanc);
  liste->BasculerModeTableur();
  IFicheStats* fenetre = liste->GetFicheStatistiques();
  TGenStatsObjectListe* source = liste->GetStatistiques();
  liste->GetListe()->SelectionnerTout();
  const std::vector<TypeInfosCell> cellules = liste->GetListe()->GetInfosCellsSelection(iceStat);
  double pages = 0, calcul = 0;
  for (auto _ : AEtat) {
    calcul += Chronometrer([&] { source->SetCellules(0, &cellules); });
    pages += Chronometrer([&] {
      source->SetCellules(0, &cellules);
      fenetre->Actualiser();
    });
  }
  AEtat.counters["cellules"] = static_cast<double>(cellules.size());
  AEtat.counters["x_objectif"] = pages / calcul;
  liste->SurFermetureStatistiques();
  Application()->DestroyComponents();
  DefinirInstanciateursServicesListe(nullptr);
}
BENCHMARK(BM_ActualiserFenetreStatistiques)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
