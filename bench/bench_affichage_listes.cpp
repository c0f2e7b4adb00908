// The lists' capture canvas against the plain ways to the same result, timed in the same run;
// counter x_objectif: the capture's time over the plain one's. The CSV text of 10,000 cells of
// mixed kinds captured as an export does (each cell prepared, its text drawn, the capture read)
// against asking each cell its CSV form directly (aim below 3); 10,000 texts measured through the
// capture, which sets its reference font on the real canvas at each call, against the bitmap
// canvas's own measuring (aim below 1.5).

#include <benchmark/benchmark.h>

#include <vector>

#include "CommunProduits/Affichage/Listes/CanevasCapture.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "bench/BancAffichage.h"

namespace {

constexpr int kCellules = 10'000;

std::vector<TypeInfosCell> CellulesMelangees() {
  std::vector<TypeInfosCell> cellules(kCellules);
  for (int i = 0; i < kCellules; ++i) {
    TypeInfosCell& cellule = cellules[i];
    switch (i % 5) {
      case 0:
        cellule.CreateStd(u"Dupont Jean-Baptiste", taLeftJustify, u"");
        break;
      case 1:
        cellule.CreateNombre(1234.5 + i, 2, azVide, true);
        break;
      case 2:
        cellule.CreateDate(45000 + i % 365, dfAnnee4Digits, 0);
        break;
      case 3:
        cellule.CreateCoche(csCocheVerteAvecCadre, false);
        break;
      default:
        cellule.CreateDuree(i / 1440.0, nullptr, azTiret);
        break;
    }
  }
  return cellules;
}

TBitmap& Surface() {
  static TBitmap* bitmap = [] {
    auto* nouveau = new TBitmap;
    nouveau->SetSize(200, 30);
    nouveau->GetCanvas()->GetFont()->SetName(u"Arial");
    nouveau->GetCanvas()->GetFont()->SetSize(8);
    return nouveau;
  }();
  return *bitmap;
}

void BM_TexteCsvParCapture(benchmark::State& AEtat) {
  const std::vector<TypeInfosCell> modeles = CellulesMelangees();
  TCanvasExportCSV capture(*Surface().GetCanvas(), 4, 2, meCSV);
  double captures = 0, directs = 0;
  for (auto _ : AEtat) {
    captures += Chronometrer([&] {
      for (const TypeInfosCell& modele : modeles) {
        capture.PrepareNextCellExportCSV({0, 0, 100, 20});
        TypeInfosCell cellule = modele;
        capture.TextOut(4, 2, cellule.ToString(iceDefault));
        benchmark::DoNotOptimize(capture.GetTexte());
      }
    });
    directs += Chronometrer([&] {
      for (const TypeInfosCell& modele : modeles) {
        TypeInfosCell cellule = modele;
        benchmark::DoNotOptimize(cellule.ToString(iceCsv));
      }
    });
  }
  AEtat.counters["x_objectif"] = captures / directs;
}
BENCHMARK(BM_TexteCsvParCapture)->Unit(benchmark::kMillisecond);

void BM_MesureParCapture(benchmark::State& AEtat) {
  TCanvas& reel = *Surface().GetCanvas();
  TCanvasExportCSV capture(reel, 4, 2, meCalcSize);
  const String textes[] = {u"Lundi", u"Mathématiques", u"Salle 12", u"6e B"};
  double captures = 0, reels = 0;
  for (auto _ : AEtat) {
    captures += Chronometrer([&] {
      for (int i = 0; i < kCellules; ++i)
        benchmark::DoNotOptimize(capture.TextExtent(textes[i % 4]));
    });
    reels += Chronometrer([&] {
      for (int i = 0; i < kCellules; ++i)
        benchmark::DoNotOptimize(reel.TextExtent(textes[i % 4]));
    });
  }
  AEtat.counters["x_objectif"] = captures / reels;
}
BENCHMARK(BM_MesureParCapture)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
