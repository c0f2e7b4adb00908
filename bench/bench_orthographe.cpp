// Spell checking. x_objectif: Verifier of a 20,000-word English text over 1.5 times Debian's
// hunspell listing the misspelt words of the same text (hunspell -l -d en_US, one process, its
// start included), measured in the same run.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "CommunProduits/Bureautique/Orthographe/KzMSVeskSpellChecker.h"

namespace {

void BM_VerifierContreHunspell(benchmark::State& AEtat) {
  static const char* kMots[] = {"the", "timetable", "of", "teachers", "and", "rooms", "is",
                                "scheduled", "every", "week", "with", "classses", "taught", "in",
                                "buildings", "nearby", "studentts", "learn", "mathematics", "."};
  std::mt19937 alea(3);
  std::string texte;
  for (int i = 0; i < 20000; ++i) texte += std::string(kMots[alea() % 20]) + (i % 12 ? " " : "\r\n");
  const std::string chemin = "/tmp/bench_orthographe_" + std::to_string(getpid()) + ".txt";
  std::ofstream(chemin) << texte;
  const IPtr<IVeskSpellChecker> service =
      CreerReference<IVeskSpellChecker, TMSVeskSpellChecker>(u"/usr/share/hunspell");
  service->SelectionnerLangue(u"en-US");
  const String unicode = DepuisUtf8(texte);
  double verifier = 0;
  double hunspell = 0;
  size_t erreurs = 0;
  for (auto _ : AEtat) {
    auto debut = std::chrono::steady_clock::now();
    std::vector<TSpellingErrorRec> liste;
    service->Verifier(unicode, liste);
    erreurs = liste.size();
    verifier += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    debut = std::chrono::steady_clock::now();
    const int statut = std::system(("hunspell -l -d en_US < " + chemin + " > /dev/null").c_str());
    benchmark::DoNotOptimize(statut);
    hunspell += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  }
  std::remove(chemin.c_str());
  AEtat.counters["erreurs"] = double(erreurs);
  AEtat.counters["rapport"] = verifier / hunspell;
  AEtat.counters["x_objectif"] = verifier / hunspell / 1.5;
}
BENCHMARK(BM_VerifierContreHunspell)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
