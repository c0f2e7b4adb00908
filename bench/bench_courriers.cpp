// Header encoding of mail subjects of 10, 50 and 200 words (every other word accented) and of a
// quoted display name of 8 and 16 gaps, each beside a plain copy of the same line. x_copie is the
// encoding's time over the copy's; ns_par_caractere the encoding's cost per character of the
// line, which should stay flat as subjects grow.

#include <benchmark/benchmark.h>

#include <chrono>

#include "CommunProduits/Internet/EncodageEnteteMime.h"

namespace {

using THorloge = std::chrono::steady_clock;

String Sujet(int AMots) {
  String sujet = u"Subject:";
  for (int i = 0; i < AMots; ++i) sujet += i % 2 ? u" réunion" : u" conseil";
  return sujet;
}

String NomCite(int ALacunes) {
  String nom = u"\"";
  for (int i = 0; i < ALacunes; ++i) nom += i % 2 ? u"(é) " : u"Zoé= ";
  return nom + u"\" <a@b.fr>";
}

void Mesurer(benchmark::State& AEtat, const String& ALigne, bool AGuillemets) {
  double encodage = 0;
  double copie = 0;
  for (auto _ : AEtat) {
    const auto debut = THorloge::now();
    benchmark::DoNotOptimize(TEncodageEnteteMime::EncoderEntete(ALigne, AGuillemets));
    const auto milieu = THorloge::now();
    String double_ = ALigne;
    benchmark::DoNotOptimize(double_);
    const auto fin = THorloge::now();
    encodage += std::chrono::duration<double, std::nano>(milieu - debut).count();
    copie += std::chrono::duration<double, std::nano>(fin - milieu).count();
  }
  AEtat.counters["x_copie"] = encodage / copie;
  AEtat.counters["ns_par_caractere"] =
      encodage / double(AEtat.iterations()) / double(ALigne.size());
}

void BM_EncoderSujet(benchmark::State& AEtat) {
  Mesurer(AEtat, Sujet(static_cast<int>(AEtat.range(0))), false);
}
BENCHMARK(BM_EncoderSujet)->Arg(10)->Arg(50)->Arg(200);

// 8 gaps: the largest name searched gap by gap; 16: the closed form.
void BM_EncoderNomCite(benchmark::State& AEtat) {
  Mesurer(AEtat, NomCite(static_cast<int>(AEtat.range(0))), true);
}
BENCHMARK(BM_EncoderNomCite)->Arg(8)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
