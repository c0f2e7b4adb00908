// The translation dictionary. Counters, measured in the same run:
// - BM_ChargementChaine: one resource-string load from a dictionary of 3000 entries in 3
//   languages (lock, merged preferred list, hash, copy), against a bare unordered_map lookup and
//   copy of the same text; x_map is the ratio, x_objectif that ratio over the bound of 5.
// - BM_CreationDictionnaire: the dictionary made from about 1 MB of CHAINES, against reading and
//   UTF-8-decoding the same bytes (x_decodage), and at twice the entries (x_lineaire: the time per
//   entry at 2x over that at 1x; near 1 when creation is linear).

#include <benchmark/benchmark.h>

#include <chrono>
#include <unordered_map>

#include "CommunProduits/Application/Traduction/Traduction.h"
#include "tests/CommunProduits/Application/Traduction/SourcesTraductionsEssai.h"

namespace {

using THorloge = std::chrono::steady_clock;

String Nom(size_t I) {
  return u"Unite" + DepuisLatin1(std::to_string(I % 97)) + u"_RS_Chaine" +
         DepuisLatin1(std::to_string(I));
}

// AEntrees keys in French, English and German, texts of about 110 bytes each language.
TSourcesTraductionsEssai Sources(size_t AEntrees) {
  TSourcesTraductionsEssai sources;
  std::vector<std::pair<String, String>> drc;
  for (const auto& [langue, mot] : {std::pair<TypeLangue, std::string>{12,
                                                                       "Fran\xC3\xA7"
                                                                       "ais"},
                                    {9, "English"},
                                    {7, "Deutsch"}}) {
    std::string texte;
    for (size_t i = 0; i < AEntrees; ++i)
      texte += "<chaine numero=\"" + std::to_string(i) + "\" cle=\"" + EnUtf8(Nom(i)) + "\">" +
               mot + " : un texte de longueur moyenne, avec &amp; entit\xC3\xA9 n\xC2\xB0 " +
               std::to_string(i) + "</chaine>\r\n";
    sources.ChainesParLangue.emplace_back(langue, std::move(texte));
  }
  for (size_t i = 0; i < AEntrees; ++i) drc.emplace_back(Nom(i), u"texte");
  sources.Drc = {TexteDrc(drc)};
  return sources;
}

template <class F>
double Chronometrer(int64_t AFois, F AAppel) {
  const THorloge::time_point depart = THorloge::now();
  for (int64_t i = 0; i < AFois; ++i) AAppel();
  return std::chrono::duration<double>(THorloge::now() - depart).count();
}

void BM_ChargementChaine(benchmark::State& AEtat) {
  DefinirLanguesPrefereesThread({0x0409});
  TSourcesTraductionsEssai sources = Sources(3000);
  IPtr<IDictionnaireTraductions> dictionnaire =
      CreerReference<IDictionnaireTraductions, TDictionnaireTraductions>(sources);
  std::unordered_map<String, String> map;
  for (size_t i = 0; i < 3000; ++i)
    map.emplace(Nom(i), dictionnaire->GetTraductionParRessource(kHandleModuleProgramme,
                                                                65535 - static_cast<int32_t>(i)));
  int32_t i = 0;
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat) {
    benchmark::DoNotOptimize(
        dictionnaire->GetTraductionParRessource(kHandleModuleProgramme, 65535 - i));
    i = (i + 1) % 3000;
  }
  const double duree = std::chrono::duration<double>(THorloge::now() - debut).count();
  const std::vector<String> cles = [] {
    std::vector<String> noms;
    for (size_t n = 0; n < 3000; ++n) noms.push_back(Nom(n));
    return noms;
  }();
  size_t n = 0;
  const double direct = Chronometrer(AEtat.iterations(), [&] {
    String copie = map.find(cles[n])->second;
    benchmark::DoNotOptimize(copie);
    n = (n + 1) % 3000;
  });
  const double ratio = direct > 0 ? duree / direct : 0;
  AEtat.counters["x_map"] = ratio;
  AEtat.counters["x_objectif"] = ratio / 5;
  AEtat.counters["ns_chargement"] = duree / static_cast<double>(AEtat.iterations()) * 1e9;
  DefinirLanguesPrefereesThread({});
}
BENCHMARK(BM_ChargementChaine);

double CreationSecondes(TSourcesTraductionsEssai& ASources, int64_t AFois) {
  return Chronometrer(AFois, [&] {
    IPtr<IDictionnaireTraductions> d =
        CreerReference<IDictionnaireTraductions, TDictionnaireTraductions>(ASources);
    benchmark::DoNotOptimize(d.get());
  });
}

void BM_CreationDictionnaire(benchmark::State& AEtat) {
  TSourcesTraductionsEssai simple = Sources(3000);
  TSourcesTraductionsEssai double_ = Sources(6000);
  size_t octets = 0;
  for (const auto& [langue, texte] : simple.ChainesParLangue) octets += texte.size();
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat) {
    IPtr<IDictionnaireTraductions> d =
        CreerReference<IDictionnaireTraductions, TDictionnaireTraductions>(simple);
    benchmark::DoNotOptimize(d.get());
  }
  const double creation = std::chrono::duration<double>(THorloge::now() - debut).count();
  const double decodage = Chronometrer(AEtat.iterations(), [&] {
    for (const auto& [langue, texte] : simple.ChainesParLangue) {
      const std::string copie = *simple.Chaines(langue);
      String decode = DepuisUtf8(copie);
      benchmark::DoNotOptimize(decode);
    }
  });
  const double deuxFois = CreationSecondes(double_, AEtat.iterations());
  AEtat.counters["Mo_chaines"] = static_cast<double>(octets) / 1e6;
  AEtat.counters["x_decodage"] = decodage > 0 ? creation / decodage : 0;
  AEtat.counters["x_lineaire"] = creation > 0 ? deuxFois / (2 * creation) : 0;
}
BENCHMARK(BM_CreationDictionnaire)->Unit(benchmark::kMillisecond);

}  // namespace
