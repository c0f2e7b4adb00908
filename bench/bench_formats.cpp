// Costs of the text operations that files and exchanges pass through, on texts of 1 and 10
// million characters, each beside a copy of the same text: the counter x_copie is the time of the
// operation divided by that of the copy, both measured in the same run. Linear operations keep it
// steady from one size to the other.

#include <benchmark/benchmark.h>

#include <chrono>

#include "CommunProduits/Objets/Balisage/FragmentSgml.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

namespace {

using THorloge = std::chrono::steady_clock;

String Repeter(StringView AMotif, size_t ALongueur) {
  String texte;
  texte.reserve(ALongueur + AMotif.size());
  while (texte.size() < ALongueur) texte += AMotif;
  return texte;
}

template <class F>
void MesurerContreCopie(benchmark::State& AEtat, const String& ATexte, F ATravail) {
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat) benchmark::DoNotOptimize(ATravail());
  const double travail = std::chrono::duration<double>(THorloge::now() - debut).count();
  const THorloge::time_point debutCopie = THorloge::now();
  for (benchmark::IterationCount i = 0; i < AEtat.iterations(); ++i) {
    String copie = ATexte;
    benchmark::DoNotOptimize(copie.data());
    benchmark::ClobberMemory();
  }
  const double copie = std::chrono::duration<double>(THorloge::now() - debutCopie).count();
  AEtat.counters["x_copie"] = copie > 0 ? travail / copie : 0;
  AEtat.SetBytesProcessed(AEtat.iterations() * static_cast<int64_t>(ATexte.size() * 2));
}

void BM_FormaterXML(benchmark::State& AEtat) {
  const String texte = u"<r>" +
                       Repeter(u"<e a=\"1\"><f>un texte</f><g/><!-- c --></e>",
                               static_cast<size_t>(AEtat.range(0))) +
                       u"</r>";
  MesurerContreCopie(AEtat, texte, [&] { return TXMLUtils::FormaterXML(texte); });
}

void BM_DecoderEntitesNommees(benchmark::State& AEtat) {
  const String texte = Repeter(u"a &lt;b&gt; &amp;lt; &#233; &eacute; du texte ",
                               static_cast<size_t>(AEtat.range(0)));
  MesurerContreCopie(AEtat, texte, [&] {
    return DecoderEntitesNommees(texte, CreerEntitesHtmlParDefaut(), false);
  });
}

void BM_RemplacerCaracteresNonEncodables(benchmark::State& AEtat) {
  const String texte = Repeter(u"café € du texte Ω ", static_cast<size_t>(AEtat.range(0)));
  MesurerContreCopie(AEtat, texte, [&] {
    return RemplacerCaracteresNonEncodables(texte, TEncodageTexte::ASCII(),
                                            CreerEntitesHtmlParDefaut());
  });
}

}  // namespace

BENCHMARK(BM_FormaterXML)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecoderEntitesNommees)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemplacerCaracteresNonEncodables)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);
