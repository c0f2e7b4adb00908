// The operations journal rewrites its whole file at every event and answers queries filtered by
// category. Each benchmark measures its bound in the same run and reports the ratio as a counter:
// - x_objectif of BM_AjouterEvenement: one event added to a journal of 999, against a bare
//   write, fsync and rename of the same bytes (target: the settings files' save against the same
//   bound, about 4.2, most of it the XML text);
// - x_objectif of BM_RequeteFiltree: the events of two categories out of 1000 copied into the
//   query's document, against libxml2 evaluating the same XPath expression alone (target: at
//   most 1.5).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CommunProduits/ServicesServeur/AdminServeurJournalEvenement.h"

namespace {

namespace fs = std::filesystem;
using THorloge = std::chrono::steady_clock;

double Secondes(THorloge::time_point ADebut) {
  return std::chrono::duration<double>(THorloge::now() - ADebut).count();
}

const char* const kCategories[] = {"HIST", "TRACE", "APPLICATION", "SECURITE"};

// A current journal file of ANombre events, the categories in turn.
std::string FichierJournal(int ANombre) {
  std::string texte =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT><JOURNAUXPRECEDENTS INDICEMAX=\"0\"/>"
      "<EVENTS>";
  for (int i = 0; i < ANombre; ++i)
    texte += std::string("<EVENT><CATEGORIE>") + kCategories[i % 4] +
             "</CATEGORIE><STATUT>0</STATUT><MESSAGE>Connexion du client 203.0.113." +
             std::to_string(i % 250) +
             " refusée : adresse en liste noire</MESSAGE><DATE>2026-02-06T14:03:27.045+01:00"
             "</DATE></EVENT>";
  return texte + "</EVENTS></ROOT>\n";
}

struct TBancJournal {
  TBancJournal() {
    char modele[] = "/tmp/bench-journal-XXXXXX";
    Dossier = mkdtemp(modele);
    Courant = Dossier / "JournalOperations" / "JournalOperations.xml";
    fs::create_directories(Courant.parent_path());
  }
  ~TBancJournal() { fs::remove_all(Dossier); }

  // A journal opened on ATexte, rolling over only at 2000 events.
  IPtr<TAdminServeurJournalEvenement> Ouvrir(const std::string& ATexte) const {
    std::ofstream(Courant, std::ios::binary) << ATexte;
    TAdminServeurJournalEvenement::TypeParametres parametres;
    parametres.Dossier = DepuisUtf8(Dossier.string());
    parametres.NbMaxEvenements = 1000;
    return CreerReference<TAdminServeurJournalEvenement>(parametres);
  }

  fs::path Dossier;
  fs::path Courant;
};

void EcritureNue(const fs::path& ADossier, const std::string& AOctets) {
  const std::string cible = (ADossier / "nu.xml").string();
  const std::string temporaire = (ADossier / ".nu.xml.tmp").string();
  const int fd = open(temporaire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  benchmark::DoNotOptimize(write(fd, AOctets.data(), AOctets.size()));
  fsync(fd);
  close(fd);
  rename(temporaire.c_str(), cible.c_str());
  const int dossier = open(ADossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  fsync(dossier);
  close(dossier);
}

void BM_AjouterEvenement(benchmark::State& AEtat) {
  const TBancJournal banc;
  const std::string initial = FichierJournal(999);
  const std::vector<String> categories{u"SECURITE"};
  const String message = u"Suspension de l'adresse 203.0.113.7 : trop de tentatives";
  double travail = 0;
  double reference = 0;
  std::string octets;
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    const IPtr<TAdminServeurJournalEvenement> journal = banc.Ouvrir(initial);
    AEtat.ResumeTiming();
    THorloge::time_point debut = THorloge::now();
    journal->AjouterEvenement(categories, 1, message);
    travail += Secondes(debut);
    AEtat.PauseTiming();
    std::ifstream fichier(banc.Courant, std::ios::binary);
    octets.assign(std::istreambuf_iterator<char>(fichier), {});
    debut = THorloge::now();
    EcritureNue(banc.Dossier, octets);
    reference += Secondes(debut);
    AEtat.ResumeTiming();
  }
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations() * octets.size()));
  AEtat.counters["x_objectif"] = reference > 0 ? travail / reference : 0;
}
BENCHMARK(BM_AjouterEvenement)->Unit(benchmark::kMillisecond);

void BM_RequeteFiltree(benchmark::State& AEtat) {
  const TBancJournal banc;
  const std::string texte = FichierJournal(1000);
  const IPtr<TAdminServeurJournalEvenement> journal = banc.Ouvrir(texte);
  const std::vector<String> categories{u"HIST", u"TRACE"};
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat) benchmark::DoNotOptimize(journal->GetNoeudJournal(categories, 0));
  const double travail = Secondes(debut);

  xmlDocPtr document = xmlReadMemory(texte.data(), static_cast<int>(texte.size()), nullptr, nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOBLANKS);
  const auto* expression = reinterpret_cast<const xmlChar*>(
      "/ROOT/EVENTS/EVENT/CATEGORIE[.=\"HIST\" or .=\"TRACE\"]/..");
  const THorloge::time_point debutNu = THorloge::now();
  for (benchmark::IterationCount i = 0; i < AEtat.iterations(); ++i) {
    xmlXPathContextPtr contexte = xmlXPathNewContext(document);
    xmlXPathObjectPtr resultat = xmlXPathEvalExpression(expression, contexte);
    benchmark::DoNotOptimize(resultat);
    xmlXPathFreeObject(resultat);
    xmlXPathFreeContext(contexte);
  }
  const double reference = Secondes(debutNu);
  xmlFreeDoc(document);
  AEtat.counters["x_objectif"] = reference > 0 ? travail / reference : 0;
}
BENCHMARK(BM_RequeteFiltree)->Unit(benchmark::kMicrosecond);

}  // namespace
