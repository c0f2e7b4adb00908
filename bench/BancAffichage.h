#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>

#include "CommunProduits/Affichage/Plateforme/Application.h"

// What the GUI layer's benchmarks share: the wall time of one call (the pairs timed in the same
// run), and their main on Qt's offscreen platform unless another is asked, the stop signals
// blocked before Qt starts its threads.

template <class F>
double Chronometrer(F AFaire) {
  const auto debut = std::chrono::steady_clock::now();
  AFaire();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

inline int ExecuterBancsAffichage(int argc, char** argv) {
  BloquerSignauxArret();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const TApplicationProgramme application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
