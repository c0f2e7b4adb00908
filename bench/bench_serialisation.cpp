// Costs of the binary formatter, each beside memcpy of the same bytes: the counter x_memcpy is the
// time of the formatter's work divided by that of memcpy, both measured in the same run, in turns.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Resultats.h"

namespace {

using THorloge = std::chrono::steady_clock;

void Initialiser() {
  static const bool initialise = (ModuleSerialisation.Initialiser(), true);
  (void)initialise;
}

// Runs ATravail then memcpy of AOctets bytes, in blocks of as many calls timed together, each
// going first every other block so that the machine's load weighs on both alike; reports the ratio
// of their times and the bytes processed.
template <class F>
void MesurerContreMemcpy(benchmark::State& AEtat, size_t AOctets, F ATravail) {
  constexpr int kBloc = 64;
  std::vector<uint8_t> source(AOctets, 0x5A);
  std::vector<uint8_t> cible(AOctets);
  const auto Copier = [&] {
    std::memcpy(cible.data(), source.data(), AOctets);
    benchmark::DoNotOptimize(cible.data());
    benchmark::ClobberMemory();
  };
  double travail = 0, copie = 0;
  bool travailDAbord = true;
  for (auto _ : AEtat) {
    for (int tour = 0; tour < 2; ++tour) {
      const bool estTravail = (tour == 0) == travailDAbord;
      const THorloge::time_point debut = THorloge::now();
      for (int i = 0; i < kBloc; ++i) estTravail ? ATravail() : Copier();
      (estTravail ? travail : copie) +=
          std::chrono::duration<double>(THorloge::now() - debut).count();
    }
    travailDAbord = !travailDAbord;
  }
  AEtat.counters["x_memcpy"] = copie > 0 ? travail / copie : 0;
  AEtat.SetBytesProcessed(AEtat.iterations() * kBloc * static_cast<int64_t>(AOctets));
}

TPossede<TBinaryFormatter> Formateur(TBytes AOctets = {}) {
  return CreerPossede<TBinaryFormatter>(TEncodage::UTF8(),
                                        std::make_unique<TFluxMemoire>(std::move(AOctets)));
}

// 1e6 values of 1, 2, 4 and 8 bytes in turn, written then read through IFormatter: one stream
// call per value, growth amortised by the stream, no allocation when reading.
constexpr int kValeurs = 1000000;
constexpr size_t kOctetsValeurs = kValeurs / 4 * (1 + 2 + 4 + 8);

void BM_Formateur_ValeursMixtes(benchmark::State& AEtat) {
  MesurerContreMemcpy(AEtat, 2 * kOctetsValeurs, [] {
    TPossede<TBinaryFormatter> ecrivain = Formateur();
    IBinaryFormatter& e = *ecrivain;
    for (int i = 0; i < kValeurs; i += 4) {
      e.EcrireNaturel8(static_cast<uint8_t>(i));
      e.EcrireEntier16(static_cast<int16_t>(i));
      e.EcrireEntier32(i);
      e.EcrireEntier64(i);
    }
    TBytes octets = static_cast<TFluxMemoire&>(e.GetFlux()).Detacher();
    TPossede<TBinaryFormatter> lecteur = Formateur(std::move(octets));
    IBinaryFormatter& l = *lecteur;
    int64_t somme = 0;
    for (int i = 0; i < kValeurs; i += 4)
      somme += l.LireNaturel8() + l.LireEntier16() + l.LireEntier32() + l.LireEntier64();
    benchmark::DoNotOptimize(somme);
  });
}
BENCHMARK(BM_Formateur_ValeursMixtes)->Unit(benchmark::kMillisecond);

void BM_Formateur_EcrireOctets(benchmark::State& AEtat) {
  const TBytes bloc(static_cast<size_t>(AEtat.range(0)), 0x5A);
  TPossede<TBinaryFormatter> formateur = Formateur();
  IBinaryFormatter& f = *formateur;
  MesurerContreMemcpy(AEtat, bloc.size(), [&] {
    f.GetFlux().SetPosition(0);
    f.EcrireOctets(bloc);
  });
}
BENCHMARK(BM_Formateur_EcrireOctets)->Arg(16)->Arg(1024)->Arg(64 << 10)->Arg(1 << 20);

void BM_Formateur_LireOctets(benchmark::State& AEtat) {
  TPossede<TBinaryFormatter> ecrivain = Formateur();
  static_cast<IBinaryFormatter&>(*ecrivain).EcrireOctets(
      TBytes(static_cast<size_t>(AEtat.range(0)), 0x5A));
  TPossede<TBinaryFormatter> lecteur =
      Formateur(static_cast<TFluxMemoire&>(ecrivain->GetFlux()).Detacher());
  IBinaryFormatter& l = *lecteur;
  MesurerContreMemcpy(AEtat, static_cast<size_t>(AEtat.range(0)), [&] {
    lecteur->RelireDepuis(0);
    TBytes octets = l.LireOctets();
    benchmark::DoNotOptimize(octets.data());
  });
}
BENCHMARK(BM_Formateur_LireOctets)->Arg(16)->Arg(1024)->Arg(64 << 10)->Arg(1 << 20);

// The floor of any read that returns its bytes in a new TBytes: the allocation, one copy and the
// release, without a formatter.
void BM_NouveauTBytes(benchmark::State& AEtat) {
  const TBytes source(static_cast<size_t>(AEtat.range(0)), 0x5A);
  MesurerContreMemcpy(AEtat, source.size(), [&] {
    TBytes octets(source.begin(), source.end());
    benchmark::DoNotOptimize(octets.data());
  });
}
BENCHMARK(BM_NouveauTBytes)->Arg(16)->Arg(1024)->Arg(64 << 10)->Arg(1 << 20);

// A TBytes through its type description, as a call's parameter goes: written, then read back.
void BM_Formateur_TableauOctets(benchmark::State& AEtat) {
  const TBytes bloc(static_cast<size_t>(AEtat.range(0)), 0x5A);
  TPossede<TBinaryFormatter> formateur = Formateur();
  IBinaryFormatter& f = *formateur;
  MesurerContreMemcpy(AEtat, 2 * bloc.size(), [&] {
    f.GetFlux().SetPosition(0);
    f.GetMethodesParametrees().Ecrire(bloc);
    formateur->RelireDepuis(0);
    TBytes octets = f.GetMethodesParametrees().Lire<TBytes>();
    benchmark::DoNotOptimize(octets.data());
  });
}
BENCHMARK(BM_Formateur_TableauOctets)->Arg(1024)->Arg(64 << 10)->Arg(1 << 20);

// Mostly ASCII, one accented letter in sixteen; memcpy of the UTF-16 bytes is the reference.
String Texte(size_t ALongueur) {
  String texte(ALongueur, u'a');
  for (size_t i = 0; i < ALongueur; i += 16) texte[i] = u'\u00E9';
  return texte;
}

void BM_Formateur_EcrireChaine(benchmark::State& AEtat) {
  const String texte = Texte(static_cast<size_t>(AEtat.range(0)) / 2);
  TPossede<TBinaryFormatter> formateur = Formateur();
  IBinaryFormatter& f = *formateur;
  MesurerContreMemcpy(AEtat, texte.size() * 2, [&] {
    f.GetFlux().SetPosition(0);
    f.EcrireChaine(texte);
  });
}
BENCHMARK(BM_Formateur_EcrireChaine)->Arg(16)->Arg(1024)->Arg(64 << 10)->Arg(1 << 20);

void BM_Formateur_LireChaine(benchmark::State& AEtat) {
  const String texte = Texte(static_cast<size_t>(AEtat.range(0)) / 2);
  TPossede<TBinaryFormatter> ecrivain = Formateur();
  static_cast<IBinaryFormatter&>(*ecrivain).EcrireChaine(texte);
  TPossede<TBinaryFormatter> lecteur =
      Formateur(static_cast<TFluxMemoire&>(ecrivain->GetFlux()).Detacher());
  IBinaryFormatter& l = *lecteur;
  MesurerContreMemcpy(AEtat, texte.size() * 2, [&] {
    lecteur->RelireDepuis(0);
    String lu = l.LireChaine();
    benchmark::DoNotOptimize(lu.data());
  });
}
BENCHMARK(BM_Formateur_LireChaine)->Arg(16)->Arg(1024)->Arg(64 << 10)->Arg(1 << 20);

// An error with 1,000 sub-errors written and read back; each thread its own tree and formatters,
// sharing the meta-information registry's lock.
void BM_Formateur_ArbreErreurs(benchmark::State& AEtat) {
  Initialiser();
  constexpr int kSousResultats = 1000;
  auto racine = CreerReference<IErreur, TErreur>(u"racine");
  for (int i = 0; i < kSousResultats; ++i)
    racine->AjouterSousResultat(CreerReference<IErreur, TErreur>(u"sous-résultat").get());
  for (auto _ : AEtat) {
    TPossede<TBinaryFormatter> ecrivain = Formateur();
    static_cast<IBinaryFormatter&>(*ecrivain).EcrireObjetInterface(racine.get(), TFSTout::Classe());
    TPossede<TBinaryFormatter> lecteur =
        Formateur(static_cast<TFluxMemoire&>(ecrivain->GetFlux()).Detacher());
    IPtr<IInterface> lu =
        static_cast<IBinaryFormatter&>(*lecteur).LireObjetInterface(TFSTout::Classe());
    benchmark::DoNotOptimize(lu.get());
  }
  AEtat.counters["objets"] =
      benchmark::Counter(static_cast<double>(AEtat.iterations()) * 2 * (kSousResultats + 1),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Formateur_ArbreErreurs)
    ->Threads(1)
    ->Threads(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
