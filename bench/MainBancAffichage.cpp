// The main of the GUI layer's benchmarks: Qt's offscreen platform unless told otherwise, and the
// layer's application object around the runs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"

int main(int argc, char** argv) {
  BloquerSignauxArret();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const TApplicationProgramme application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
