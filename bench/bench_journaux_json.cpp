// The relay's JSON journals are written on every connection and administration event. Each
// benchmark measures its bound in the same run and reports the ratio as a counter:
// - x_objectif of BM_FormaterEntree: a six-pair entry made and rendered, against
//   nlohmann::ordered_json building and dumping the same members (expected at most about 1);
// - x_vecteur of BM_AjouterTrace: queueing a finished line to the writer from 1 and 4 threads,
//   against appending it to a vector under a bare mutex;
// - x_write of BM_Ecrivain: lines queued and written by the writer thread to a real file,
//   against write(2) of the same bytes in 64 KiB pieces (the disk's own cost);
// - x_borne of BM_RafaleMemoire: the peak of the bytes held during a 10-second burst of 40,000
//   lines a second, against the writer's early-pass bound (8 MiB); its counts, pic_Mio included,
//   tell whether the queue stays bounded when lines come faster than one batch a pass.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "bench/CompteurAllocations.h"
#include "relay/journaux/JournalJson.h"
#include "relay/journaux/ThreadJournalAsync.h"

namespace {

using THorloge = std::chrono::steady_clock;

std::filesystem::path DossierBanc() {
  return std::filesystem::temp_directory_path() /
         ("kz-banc-journaux-json-" + std::to_string(getpid()));
}

double Secondes(THorloge::time_point ADebut) {
  return std::chrono::duration<double>(THorloge::now() - ADebut).count();
}

void BM_FormaterEntree(benchmark::State& AEtat) {
  IPtr<IJournal> journal = CreerReference<IJournal, TJournalJson>(
      u"Banc", DepuisUtf8((DossierBanc() / "format" / "*.log").string()), pQuotidien);
  auto& json = static_cast<TJournalJson&>(*journal);
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat) {
    IPtr<IJournalObject> entree = CreerObjetJournal();
    entree->Ajouter(u"adresse", u"203.0.113.7")
        .Ajouter(u"port", int32_t(51234))
        .Ajouter(u"machine", u"POSTE-\"17\"")
        .Ajouter(u"points", int32_t(40))
        .Ajouter(u"duree", 0.125)
        .Ajouter(u"motif", u"Connexion refusée\r\nliste noire");
    String ligne = json.FormaterObjet(*entree, cjPrincipale);
    benchmark::DoNotOptimize(ligne.data());
  }
  const double travail = Secondes(debut);
  const THorloge::time_point debutJson = THorloge::now();
  for (benchmark::IterationCount i = 0; i < AEtat.iterations(); ++i) {
    nlohmann::ordered_json objet;
    objet["adresse"] = "203.0.113.7";
    objet["port"] = 51234;
    objet["machine"] = "POSTE-\"17\"";
    objet["points"] = 40;
    objet["duree"] = 0.125;
    objet["motif"] = "Connexion refusée\r\nliste noire";
    std::string ligne = objet.dump();
    benchmark::DoNotOptimize(ligne.data());
  }
  const double reference = Secondes(debutJson);
  journal = nullptr;
  std::filesystem::remove_all(DossierBanc());
  AEtat.counters["x_objectif"] = reference > 0 ? travail / reference : 0;
}
BENCHMARK(BM_FormaterEntree);

TPossede<TThreadJournalAsync> gEcrivain;
std::mutex gVerrouVecteur;
std::vector<std::string> gVecteur;

void BM_AjouterTrace(benchmark::State& AEtat) {
  const String ligne = u"{\"timestamp\":\"2026-12-14T21:22:23.456Z\",\"level\":\"warning\"}";
  const String fichier = DepuisUtf8((DossierBanc() / "file" / "jour.log").string());
  if (AEtat.thread_index() == 0) {
    gEcrivain = CreerPossede<TThreadJournalAsync>();
    gEcrivain->Demarrer();
  }
  // The writer is made by the first thread before the others start their loop.
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat) gEcrivain->AjouterTrace(ligne, fichier, false);
  const double travail = Secondes(debut);
  const THorloge::time_point debutVecteur = THorloge::now();
  for (benchmark::IterationCount i = 0; i < AEtat.iterations(); ++i) {
    std::string octets = EnUtf8(ligne) + "\r\n";
    std::lock_guard verrou(gVerrouVecteur);
    gVecteur.push_back(std::move(octets));
  }
  const double reference = Secondes(debutVecteur);
  AEtat.counters["x_vecteur"] =
      benchmark::Counter(reference > 0 ? travail / reference : 0, benchmark::Counter::kAvgThreads);
  if (AEtat.thread_index() == 0) {
    gEcrivain.Vider();
    std::lock_guard verrou(gVerrouVecteur);
    gVecteur.clear();
    std::filesystem::remove_all(DossierBanc());
  }
}
BENCHMARK(BM_AjouterTrace)->Threads(1)->Threads(4)->UseRealTime();

void BM_Ecrivain(benchmark::State& AEtat) {
  constexpr int kLignes = 100000;
  const std::string ligne(200, 'x');
  const String ligneTexte = DepuisUtf8(ligne);
  std::filesystem::create_directories(DossierBanc());
  const String fichier = DepuisUtf8((DossierBanc() / "ecrivain.log").string());
  double travail = 0;
  double reference = 0;
  for (auto _ : AEtat) {
    THorloge::time_point debut = THorloge::now();
    {
      TPossede<TThreadJournalAsync> ecrivain = CreerPossede<TThreadJournalAsync>();
      ecrivain->Demarrer();
      for (int i = 0; i < kLignes; ++i) ecrivain->AjouterTrace(ligneTexte, fichier, false);
    }  // the last pass writes everything
    travail += Secondes(debut);

    std::string octets;
    for (int i = 0; i < kLignes; ++i) octets += ligne + "\r\n";
    const std::string brut = (DossierBanc() / "brut.log").string();
    debut = THorloge::now();
    const int fd = open(brut.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    for (size_t position = 0; position < octets.size(); position += 64 << 10)
      benchmark::DoNotOptimize(write(fd, octets.data() + position,
                                     std::min<size_t>(64 << 10, octets.size() - position)));
    close(fd);
    reference += Secondes(debut);
    std::filesystem::remove(EnUtf8(fichier));
    std::filesystem::remove(brut);
  }
  std::filesystem::remove_all(DossierBanc());
  AEtat.counters["x_write"] = reference > 0 ? travail / reference : 0;
  AEtat.SetItemsProcessed(AEtat.iterations() * kLignes);
}
BENCHMARK(BM_Ecrivain)->Unit(benchmark::kMillisecond);

void BM_RafaleMemoire(benchmark::State& AEtat) {
  constexpr int kSecondes = 10;
  constexpr int kTranchesParSeconde = 100;
  constexpr int kLignesParTranche = 40000 / kTranchesParSeconde;
  // About the size of a connection line of the security journal.
  const String ligne = DepuisUtf8(
      "{\"timestamp\":\"2026-12-14T21:22:23.456Z\",\"level\":\"information\",\"event\":"
      "\"ConnexionAcceptee\",\"fields\":{\"adresse\":\"203.0.113.7\",\"port\":51234,"
      "\"machine\":\"POSTE-17\",\"points\":40,\"duree\":0.125}}");
  std::filesystem::create_directories(DossierBanc());
  const String fichier = DepuisUtf8((DossierBanc() / "rafale.log").string());
  int64_t pic = 0;
  for (auto _ : AEtat) {
    TPossede<TThreadJournalAsync> ecrivain = CreerPossede<TThreadJournalAsync>();
    ecrivain->Demarrer();
    pic = MesurerPic([&] {
      const THorloge::time_point debut = THorloge::now();
      for (int tranche = 1; tranche <= kSecondes * kTranchesParSeconde; ++tranche) {
        for (int i = 0; i < kLignesParTranche; ++i) ecrivain->AjouterTrace(ligne, fichier, false);
        std::this_thread::sleep_until(debut + std::chrono::seconds(1) * tranche / kTranchesParSeconde);
      }
    });
    ecrivain.Vider();
    std::filesystem::remove(EnUtf8(fichier));
  }
  std::filesystem::remove_all(DossierBanc());
  AEtat.counters["pic_Mio"] = double(pic) / (1 << 20);
  AEtat.counters["x_borne"] = double(pic) / double(TThreadJournalAsync::kOctetsPassageImmediat);
}
BENCHMARK(BM_RafaleMemoire)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
