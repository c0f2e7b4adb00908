// Settings files of 1 MiB (2000 nodes), beside what the libraries alone cost for the same bytes:
// LireFichier against a bare libxml2 parse, EcrireFichier against a bare write, fsync and rename.
// The programs read several settings files at every start and the relay writes them at each
// administration change.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libxml/parser.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

namespace {

namespace fs = std::filesystem;

struct TBancParametres {
  TBancParametres() {
    char modele[] = "/tmp/bench-parametres-XXXXXX";
    Dossier = mkdtemp(modele);
    Chemin = Dossier / "config.xcfg";
    Persistance = TPersistanceParametresApplicatif::CreateAvecVersion(DepuisUtf8(Chemin.string()),
                                                                      nullptr, u"2026.2.6");
    const String valeur(480, u'v');
    for (int i = 0; i < 2000; ++i) {
      TNoeudXml noeud =
          Persistance->AjouterNoeud(DepuisUtf8("Noeud" + std::to_string(i)), 1, false);
      TXMLUtils::AjouterNoeudTexte(noeud, u"Valeur", valeur);
    }
    Persistance->EcrireFichier();
    const std::string texte = EnUtf8(TXMLUtils::DocumentEnChaine(Persistance->GetDocument(), true));
    Octets = "\xEF\xBB\xBF" + texte;
  }
  ~TBancParametres() {
    Persistance.Vider();
    fs::remove_all(Dossier);
  }

  fs::path Dossier;
  fs::path Chemin;
  IPtr<IPersistanceParametresApplicatif> Persistance;
  std::string Octets;
};

TBancParametres& Banc() {
  static TBancParametres banc;
  return banc;
}

void BM_LireFichier(benchmark::State& AEtat) {
  for (auto _ : AEtat) Banc().Persistance->LireFichier();
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations() * Banc().Octets.size()));
}
BENCHMARK(BM_LireFichier)->Unit(benchmark::kMillisecond);

void BM_AnalyseLibxml2Nue(benchmark::State& AEtat) {
  const std::string& octets = Banc().Octets;
  for (auto _ : AEtat) {
    xmlDocPtr document = xmlReadMemory(octets.data(), static_cast<int>(octets.size()), nullptr,
                                       nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    benchmark::DoNotOptimize(document);
    xmlFreeDoc(document);
  }
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations() * octets.size()));
}
BENCHMARK(BM_AnalyseLibxml2Nue)->Unit(benchmark::kMillisecond);

void BM_EcrireFichier(benchmark::State& AEtat) {
  for (auto _ : AEtat) benchmark::DoNotOptimize(Banc().Persistance->EcrireFichier());
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations() * Banc().Octets.size()));
}
BENCHMARK(BM_EcrireFichier)->Unit(benchmark::kMillisecond);

// The text that EcrireFichier writes, without the file: what the write costs above the bare one.
void BM_TexteDocument(benchmark::State& AEtat) {
  for (auto _ : AEtat)
    benchmark::DoNotOptimize(TXMLUtils::DocumentEnChaine(Banc().Persistance->GetDocument(), true));
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations() * Banc().Octets.size()));
}
BENCHMARK(BM_TexteDocument)->Unit(benchmark::kMillisecond);

void BM_EcritureNue(benchmark::State& AEtat) {
  const std::string& octets = Banc().Octets;
  const std::string cible = (Banc().Dossier / "nu.xcfg").string();
  const std::string temporaire = (Banc().Dossier / ".nu.xcfg.tmp").string();
  for (auto _ : AEtat) {
    const int fd = open(temporaire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    benchmark::DoNotOptimize(write(fd, octets.data(), octets.size()));
    fsync(fd);
    close(fd);
    rename(temporaire.c_str(), cible.c_str());
    const int dossier = open(Banc().Dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fsync(dossier);
    close(dossier);
  }
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations() * octets.size()));
}
BENCHMARK(BM_EcritureNue)->Unit(benchmark::kMillisecond);

}  // namespace
