// The HTTP client against plain libcurl, side by side in one run on the same nginx on loopback:
// 1 KiB bodies (x_kio: our time per request over libcurl's, bound 1.5: the hand-over to a worker
// thread and back shows there) and 64 MiB bodies (x_64mio: the same ratio, bound 1.1). x_objectif
// is each ratio over its bound. The body is appended once by the worker and moved out, never
// copied again: x_memoire is the 64 MiB case's allocation peak over the body's size (bound 2).

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "CommunProduits/Http/ClientHttp.h"
#include "bench/CompteurAllocations.h"
#include "tests/Support/AttenteEssai.h"
#include "tests/Support/ServeursHttpEssai.h"

namespace {

using THorloge = std::chrono::steady_clock;

constexpr size_t kGros = 64u << 20;

const std::filesystem::path& Dossier() {
  static const std::filesystem::path dossier = "/tmp/kz-bench-http-" + std::to_string(getpid());
  return dossier;
}

TServeurNginxEssai& Serveur() {
  static TServeurNginxEssai serveur(Dossier(), Dossier() / "ca.crt", kGros);
  return serveur;
}

size_t Ajouter(char* AOctets, size_t ATaille, size_t ANombre, void* ACorps) {
  static_cast<std::string*>(ACorps)->append(AOctets, ATaille * ANombre);
  return ATaille * ANombre;
}

// Seconds for ARequetes GETs of AChemin by plain libcurl, one handle kept (its connection too).
double Libcurl(const char16_t* AChemin, int ARequetes) {
  CURL* easy = curl_easy_init();
  const std::string url =
      "http://127.0.0.1:" + std::to_string(Serveur().Http) + EnUtf8(AChemin);
  std::string corps;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Ajouter);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &corps);
  const THorloge::time_point debut = THorloge::now();
  for (int i = 0; i < ARequetes; ++i) {
    corps.clear();
    curl_easy_perform(easy);
    benchmark::DoNotOptimize(corps.data());
  }
  const double duree = std::chrono::duration<double>(THorloge::now() - debut).count();
  curl_easy_cleanup(easy);
  return duree;
}

// The same through TRequeteHttp and the wait service, one session (its connections shared).
double ClientHttp(TSessionClientsHttp& ASession, const char16_t* AChemin, int ARequetes) {
  const IPtr<IAttente> attente = CreerReference<IAttente, TAttenteEssai>();
  TClientHttp client(ASession, u"127.0.0.1", Serveur().Http);
  const THorloge::time_point debut = THorloge::now();
  for (int i = 0; i < ARequetes; ++i) {
    TRequeteHttp requete(client, attente, u"GET", AChemin, false, false, u"HTTP/1.1");
    requete.Executer({}, u"", false, 0, nullptr);
    benchmark::DoNotOptimize(requete.Reponse().data());
  }
  return std::chrono::duration<double>(THorloge::now() - debut).count();
}

void BM_CorpsKio(benchmark::State& AEtat) {
  TSessionClientsHttp session({u"bench", {1, u"", u""}, false, false, false});
  constexpr int kRequetes = 200;
  double nous = 0;
  double curl = 0;
  for (auto _ : AEtat) {
    curl += Libcurl(u"/kio", kRequetes);
    nous += ClientHttp(session, u"/kio", kRequetes);
  }
  const double requetes = static_cast<double>(AEtat.iterations()) * kRequetes;
  AEtat.counters["req_s"] = requetes / nous;
  AEtat.counters["req_s_libcurl"] = requetes / curl;
  AEtat.counters["x_kio"] = nous / curl;
  AEtat.counters["x_objectif"] = nous / curl / 1.5;
}
BENCHMARK(BM_CorpsKio)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Corps64Mio(benchmark::State& AEtat) {
  TSessionClientsHttp session({u"bench", {1, u"", u""}, false, false, false});
  double nous = 0;
  double curl = 0;
  for (auto _ : AEtat) {
    curl += Libcurl(u"/gros", 1);
    nous += ClientHttp(session, u"/gros", 1);
  }
  const double octets = static_cast<double>(AEtat.iterations()) * kGros;
  const int64_t pic = MesurerPic([&] { ClientHttp(session, u"/gros", 1); });
  AEtat.counters["MB_s"] = octets / nous / 1e6;
  AEtat.counters["MB_s_libcurl"] = octets / curl / 1e6;
  AEtat.counters["x_64mio"] = nous / curl;
  AEtat.counters["x_memoire"] = static_cast<double>(pic) / kGros;
  AEtat.counters["x_objectif"] = std::max(nous / curl / 1.1, static_cast<double>(pic) / kGros / 2);
}
BENCHMARK(BM_Corps64Mio)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const bool pret = Serveur().Pret();
  if (pret) benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code erreur;
  std::filesystem::remove_all(Dossier(), erreur);  // nginx keeps what it opened until it stops
  return pret ? 0 : 1;
}
