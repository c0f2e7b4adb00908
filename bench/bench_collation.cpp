// Locale comparisons of texts through the ICU service's interceptor, against direct ucol_strcoll
// calls on a collator of the same locale and strength (nothing compares faster through ICU) and
// against plain code-unit comparison. 10,000 French words with accents and case variants are
// compared pairwise at each strength; x_icu is the interceptor's time over ucol_strcoll's, and
// x_objectif that ratio over the bound of 1.2. Then a list of 100,000 words is sorted through the
// list's comparer (the interceptor) and through ucol_strcoll directly.

#include <benchmark/benchmark.h>
#include <unicode/locid.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"
#include "CommunProduits/Objets/Comparaisons/GestionIcu.h"
#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Objets/Conteneurs/TypeListe.h"

namespace {

using THorloge = std::chrono::steady_clock;

// Builds ANombre pseudo-random words, each the concatenation of two to five syllables drawn
// independently, so duplicates can occur in the result.
std::vector<String> MotsFrancais(size_t ANombre) {
  static constexpr const char16_t* kSyllabes[] = {
      u"é",  u"lè", u"ve", u"ca",  u"hi", u"er",  u"ço",  u"ni",   u"mê", u"me",  u"à",  u"ou",
      u"cô", u"te", u"pa", u"ris", u"Ê",  u"tre", u"Élé", u"ment", u"ï",  u"naï", u"ve", u"œu"};
  // The fixed seed makes each run draw the same sequence, so timings from two runs compare the
  // same words.
  std::mt19937 hasard(149);
  // Both bounds of this distribution are inclusive, hence the - 1 to stay inside the table.
  std::uniform_int_distribution<size_t> syllabe(0, std::size(kSyllabes) - 1);
  std::uniform_int_distribution<int> longueur(2, 5);
  std::vector<String> mots;
  mots.reserve(ANombre);
  for (size_t i = 0; i < ANombre; ++i) {
    String mot;
    for (int s = longueur(hasard); s > 0; --s) mot += kSyllabes[syllabe(hasard)];
    // About one word in four is put in capitals, but only its ASCII letters: 'a' (97) becomes 'A'
    // (65), while accented letters keep their case, so "paé" gives "PAé".
    if (hasard() % 4 == 0)
      for (char16_t& c : mot)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    mots.push_back(std::move(mot));
  }
  return mots;
}

// The service installed for the French user locale, as at the programs' start.
class TServiceIcu {
 public:
  TServiceIcu() {
    UErrorCode statut = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("fr_FR"), statut);
    FService = CreerReference<IGestionIcu, TGestionIcu>(true);
  }

 private:
  IPtr<IGestionIcu> FService;
};

// The static is built on the first call and lives until the program exits, so both benchmarks
// share one service and its setup runs once.
TServiceIcu& Service() {
  static TServiceIcu service;
  return service;
}

// Times one pass over neighbouring pairs: n words give n - 1 comparisons, and an empty or one-word
// list gives none. Writing i + 1 < size avoids the unsigned wrap of size - 1 on an empty list. The
// summed results go to DoNotOptimize so that the compiler cannot drop the calls.
template <class F>
double Mesurer(const std::vector<String>& AMots, F&& AComparer) {
  const THorloge::time_point debut = THorloge::now();
  int total = 0;
  for (size_t i = 0; i + 1 < AMots.size(); ++i) total += AComparer(AMots[i], AMots[i + 1]);
  benchmark::DoNotOptimize(total);
  return std::chrono::duration<double>(THorloge::now() - debut).count();
}

void BM_ComparaisonsParForce(benchmark::State& AEtat) {
  Service();
  const uint32_t options = static_cast<uint32_t>(AEtat.range(0));
  const std::vector<String> mots = MotsFrancais(10000);
  // The strength is derived from the same options the interceptor receives, so both sides are
  // asked for the same kind of comparison.
  const TCollationneur collationneur = OuvrirCollationneur("fr_FR", ForceCollation(options));
  const auto parIntercepteur = [options](const String& A, const String& B) {
    return ComparerChainesLocale(LOCALE_USER_DEFAULT, options, A, B);
  };
  const auto parUcol = [&](const String& A, const String& B) {
    return static_cast<int>(ucol_strcoll(collationneur.get(), A.data(),
                                         static_cast<int32_t>(A.size()), B.data(),
                                         static_cast<int32_t>(B.size())));
  };
  const auto parUnites = [](const String& A, const String& B) { return A.compare(B); };
  // Collators and words in the caches before anything is timed.
  Mesurer(mots, parIntercepteur);
  Mesurer(mots, parUcol);
  // The three ways run in turn within each iteration, so a change in machine speed touches them
  // alike. Each has its own total, because the time the library reports covers all three together.
  double intercepteur = 0, direct = 0, unites = 0;
  for (auto _ : AEtat) {
    intercepteur += Mesurer(mots, parIntercepteur);
    direct += Mesurer(mots, parUcol);
    unites += Mesurer(mots, parUnites);
  }
  // With 10,000 words and 100 iterations this is 100 * 9,999 = 999,900 comparisons, which turns
  // the totals in seconds into nanoseconds per comparison.
  const double comparaisons = static_cast<double>(AEtat.iterations()) * (mots.size() - 1);
  AEtat.counters["ns_intercepteur"] = intercepteur / comparaisons * 1e9;
  AEtat.counters["ns_ucol_strcoll"] = direct / comparaisons * 1e9;
  AEtat.counters["ns_u16string"] = unites / comparaisons * 1e9;
  const double ratio = direct > 0 ? intercepteur / direct : 0;
  AEtat.counters["x_icu"] = ratio;
  // A value above 1 means the bound is exceeded: a ratio of 1.5 gives 1.25.
  AEtat.counters["x_objectif"] = ratio / 1.2;
}
BENCHMARK(BM_ComparaisonsParForce)
    ->ArgName("options")
    ->Arg(NORM_IGNORENONSPACE)
    ->Arg(NORM_IGNORECASE)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);

void BM_TriListeChaines(benchmark::State& AEtat) {
  Service();
  // The comma expression runs Initialiser once, even if the library enters this function several
  // times.
  static const bool comparateur = (ModuleConteneurs.Initialiser(), true);
  benchmark::DoNotOptimize(comparateur);
  const std::vector<String> mots = MotsFrancais(100000);
  const TCollationneur collationneur = OuvrirCollationneur("fr_FR", kForceIdentique);
  double liste = 0, direct = 0;
  for (auto _ : AEtat) {
    TypeListe<String> copie;
    copie.AjouterTableau(mots);
    // Both sorts start from the same unsorted words in every iteration, and these copies are made
    // before the clock starts.
    std::vector<String> triee = mots;
    THorloge::time_point debut = THorloge::now();
    // Fetching the array counts in the list's time.
    TTableauDynamique<String> elements = copie.GetTableau();
    // std::sort needs a strict ordering, so the three-way result is tested with < 0 and equal
    // words yield false.
    std::sort(
        elements.Donnees(), elements.Donnees() + copie.Nombre,
        [](const String& A, const String& B) { return TypeListe<String>::Comparateur(A, B) < 0; });
    liste += std::chrono::duration<double>(THorloge::now() - debut).count();
    debut = THorloge::now();
    std::sort(triee.begin(), triee.end(), [&](const String& A, const String& B) {
      return ucol_strcoll(collationneur.get(), A.data(), static_cast<int32_t>(A.size()), B.data(),
                          static_cast<int32_t>(B.size())) < 0;
    });
    direct += std::chrono::duration<double>(THorloge::now() - debut).count();
  }
  const auto fois = static_cast<double>(AEtat.iterations());
  AEtat.counters["ms_liste"] = liste / fois * 1e3;
  AEtat.counters["ms_ucol_strcoll"] = direct / fois * 1e3;
  AEtat.counters["x_liste_sur_ucol"] = direct > 0 ? liste / direct : 0;
}
BENCHMARK(BM_TriListeChaines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
