// The statistics window refreshed over 10,000 selected cells (numbers, dates and texts in four
// columns) beside the source's own computation of the same cells, timed in the same run; counter
// x_objectif: the source's computation and the window's refresh over the computation alone, what
// the pages add.

#include <benchmark/benchmark.h>

#include <vector>

#include "CommunProduits/Affichage/Statistiques/FicheCP_SkinListeStats.h"
#include "CommunProduits/Base/Format.h"
#include "bench/BancAffichage.h"
#include "tests/Support/Affichage/Listes/SourceStatsEssai.h"

namespace {

constexpr int32_t kCellulesBanc = 10'000;
constexpr int32_t kColonnesBanc = 4;

std::vector<TypeInfosCell> CellulesBanc() {
  std::vector<TypeInfosCell> cellules;
  cellules.reserve(kCellulesBanc);
  for (int32_t i = 0; i < kCellulesBanc; ++i) {
    const int32_t ligne = 1 + i / kColonnesBanc, colonne = i % kColonnesBanc;
    TypeInfosCell cellule;
    switch (colonne) {
      case 0:
        cellule.CreateStd(Format(u"Élève %d", {ligne}), taLeftJustify, u"");
        break;
      case 1:
        cellule.CreateNombre((ligne * 37) % 41 / 2.0, 1, azDefaut, false);
        break;
      case 2:
        cellule.CreateDate(40'909 + (ligne * 131) % 1096, 0, 0);
        break;
      default:
        cellule.CreateStd(Format(u"Ville %d", {ligne % 7}), taLeftJustify, u"");
        break;
    }
    cellule.FCellPos = {colonne, ligne};
    cellules.push_back(std::move(cellule));
  }
  return cellules;
}

void BM_ActualiserFenetreStatistiques(benchmark::State& AEtat) {
  const IPtr<TSourceStatsEssai> source = CreerReference<TSourceStatsEssai>();
  auto* fiche = CreerComposant<TFormSkinListeStats>(nullptr, IPtr<IDataSourceListe>(source.get()));
  const std::vector<TypeInfosCell> cellules = CellulesBanc();
  double fenetre = 0, calcul = 0;
  for (auto _ : AEtat) {
    calcul += Chronometrer([&] { source->SetCellules(-1, &cellules); });
    fenetre += Chronometrer([&] {
      source->SetCellules(-1, &cellules);
      fiche->Actualiser();
    });
  }
  AEtat.counters["x_objectif"] = fenetre / calcul;
  Detruire(fiche);
}
BENCHMARK(BM_ActualiserFenetreStatistiques)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
