// The XML forms at the sizes outside input reaches. x_objectif is each bound's ratio (at most 1
// when met): the pretty-printer's peak memory over 4 times its output, for 50,000 unclosed tags
// and for a 1 MB document 250 levels deep written as a file; a level of 30,000 properties filled
// in descending order over 1.5 times the same filled in ascending order, both timed in one run.

#include <benchmark/benchmark.h>

#include <chrono>

#include "CommunProduits/Serialisation/Proprietes/Proprietes.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "bench/CompteurAllocations.h"

namespace {

void RapporterPic(benchmark::State& AEtat, int64_t APic, size_t ASortie) {
  AEtat.counters["pic_octets"] = double(APic);
  AEtat.counters["sortie_octets"] = double(ASortie);
  AEtat.counters["x_objectif"] = double(APic) / (4.0 * double(ASortie));
}

void BM_FormaterBalisesNonFermees(benchmark::State& AEtat) {
  String entree;
  for (int i = 0; i < 50000; ++i) entree += u"<a>";
  int64_t pic = 0;
  size_t sortie = 0;
  for (auto _ : AEtat)
    pic = MesurerPic([&] {
      const String texte = TXMLUtils::FormaterXML(entree);
      sortie = texte.size() * sizeof(char16_t);
      benchmark::DoNotOptimize(texte.data());
    });
  RapporterPic(AEtat, pic, sortie);
}
BENCHMARK(BM_FormaterBalisesNonFermees)->Unit(benchmark::kMillisecond);

void BM_FormaterFichierProfond(benchmark::State& AEtat) {
  std::string texte;
  for (int i = 0; i < 249; ++i) texte += "<a>";
  while (texte.size() < 1000000 - 249 * 4) texte += "<b/>";
  for (int i = 0; i < 249; ++i) texte += "</a>";
  const IDocumentXml document = TDocumentXml::Charger(
      std::span(reinterpret_cast<const uint8_t*>(texte.data()), texte.size()));
  int64_t pic = 0;
  size_t sortie = 0;
  for (auto _ : AEtat)
    pic = MesurerPic([&] {
      const std::string fichier = TXMLUtils::DocumentEnUtf8(document, true, "\xEF\xBB\xBF");
      sortie = fichier.size();
      benchmark::DoNotOptimize(fichier.data());
    });
  RapporterPic(AEtat, pic, sortie);
}
BENCHMARK(BM_FormaterFichierProfond)->Unit(benchmark::kMillisecond);

void BM_ProprietesDescendantesContreMontantes(benchmark::State& AEtat) {
  constexpr int kNombre = 30000;
  std::vector<String> noms;
  for (int i = 0; i < kNombre; ++i) noms.push_back(DepuisLatin1("p" + std::to_string(100000 + i)));
  const auto remplir = [&noms](bool AMontant) {
    const auto debut = std::chrono::steady_clock::now();
    TProprietes props;
    for (int i = 0; i < kNombre; ++i) props.Ajouter(noms[size_t(AMontant ? i : kNombre - 1 - i)], i);
    benchmark::DoNotOptimize(props.NomNumero(0));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  };
  double montant = 0;
  double descendant = 0;
  for (auto _ : AEtat) {
    montant += remplir(true);
    descendant += remplir(false);
  }
  AEtat.counters["rapport"] = descendant / montant;
  AEtat.counters["x_objectif"] = descendant / montant / 1.5;
}
BENCHMARK(BM_ProprietesDescendantesContreMontantes)->Unit(benchmark::kMillisecond);

}  // namespace
