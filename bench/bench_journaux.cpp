// The relay journals every hostile connection: the cost of one journal line into a real file,
// beside the kernel's cost of the same bytes (a write(2) loop of the same preformatted lines into
// the same kind of file). The counter x_write is the ratio of the two, measured in the same run;
// stamp formatting and the per-line file-name check keep it low. An inactive journal must not
// format: x_appel compares FormatterEtTracer on one with an empty function call.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "CommunProduits/Application/Diagnostics/JournalCommun.h"

namespace {

using THorloge = std::chrono::steady_clock;

constexpr char16_t kTexte[] = u"Connexion refusée de 203.0.113.7:51234 (liste noire)";

std::filesystem::path DossierBanc() {
  return std::filesystem::temp_directory_path() / ("kz-banc-journaux-" + std::to_string(getpid()));
}

IPtr<TJournalHttpPeriodiqueSimple> Journal(bool AActif) {
  IPtr<TJournalHttpPeriodiqueSimple> journal(Creer<TJournalHttpPeriodiqueSimple>(
      u"Banc", DepuisUtf8((DossierBanc() / "journal" / "*.log").string()), true, true,
      TJournalHttpPeriodiqueSimple::kHorodatageLocal, false, 0, false, u""));
  journal->SetActif(AActif);
  return journal;
}

double Secondes(THorloge::time_point ADebut) {
  return std::chrono::duration<double>(THorloge::now() - ADebut).count();
}

void BM_TracerLigne(benchmark::State& AEtat) {
  std::filesystem::remove_all(DossierBanc());
  auto journal = Journal(true);
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat) journal->Tracer(kTexte);
  const double travail = Secondes(debut);

  const std::string ligne = "13/12/2026 04:45:36:123 : " + EnUtf8(kTexte) + "\r\n";
  std::filesystem::create_directories(DossierBanc() / "brut");
  const int fd = open((DossierBanc() / "brut" / "lignes.log").c_str(),
                      O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  const THorloge::time_point debutBrut = THorloge::now();
  for (benchmark::IterationCount i = 0; i < AEtat.iterations(); ++i)
    benchmark::DoNotOptimize(write(fd, ligne.data(), ligne.size()));
  const double brut = Secondes(debutBrut);
  close(fd);
  journal = nullptr;
  std::filesystem::remove_all(DossierBanc());
  AEtat.counters["x_write"] = brut > 0 ? travail / brut : 0;
  AEtat.SetItemsProcessed(AEtat.iterations());
}

[[gnu::noinline]] void AppelVide(StringView AFormat, int32_t ANombre) {
  benchmark::DoNotOptimize(AFormat.data());
  benchmark::DoNotOptimize(ANombre);
}

void BM_FormatterEtTracerInactif(benchmark::State& AEtat) {
  auto journal = Journal(false);
  ICustomJournal& interface = *journal;
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat)
    interface.FormatterEtTracer(u"Connexion refusée de %s:%d", {u"203.0.113.7", 51234});
  const double travail = Secondes(debut);
  const THorloge::time_point debutAppel = THorloge::now();
  for (benchmark::IterationCount i = 0; i < AEtat.iterations(); ++i)
    AppelVide(u"Connexion refusée de %s:%d", 51234);
  const double appel = Secondes(debutAppel);
  AEtat.counters["x_appel"] = appel > 0 ? travail / appel : 0;
}

}  // namespace

BENCHMARK(BM_TracerLigne);
BENCHMARK(BM_FormatterEtTracerInactif);
