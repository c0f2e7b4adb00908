// What a PAC address adds to a request, in one run on loopback: one automatic-proxy resolution
// with the PAC text already downloaded (its worker, the evaluator process, the watcher's pass),
// beside the same FindProxyForURL run in this process with duktape (x_processus: the process's
// share, p50 over p50) and beside a plain GET through the HTTP client (x_requete: a request with
// its resolution over the request alone, p50). Target: p99 of a resolution under 5 ms and a
// request through a PAC proxy at most twice a direct one; x_objectif is the larger of the two
// ratios to their bounds.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "CommunProduits/Internet/EvaluationPac.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/Internet/TraitementAutoProxy.h"
#include "programmes/vevezoqov-pac/EvaluateurPac.h"
#include "tests/Support/AttenteEssai.h"
#include "tests/Support/ServeurScripteHttp.h"

namespace {

using THorloge = std::chrono::steady_clock;

constexpr char kScript[] =
    "function FindProxyForURL(url, host) {\n"
    "  if (isPlainHostName(host) || dnsDomainIs(host, '.interne.test')) return 'DIRECT';\n"
    "  if (shExpMatch(url, 'https://*')) return 'PROXY ps.test:8443; PROXY secours.test:3128';\n"
    "  return 'PROXY ph.test:3128';\n"
    "}\n";
constexpr int kMesures = 200;

const std::filesystem::path& Dossier() {
  static const std::filesystem::path dossier =
      "/tmp/kz-bench-autoproxy-" + std::to_string(getpid());
  return dossier;
}

TServeurScripteHttp& Serveur() {
  static TServeurScripteHttp serveur(
      [](TServeurScripteHttp&, int ASocket, const std::string& ARequete) {
        const std::string corps = ARequete.rfind("GET /p.pac ", 0) == 0 ? kScript : "ok";
        TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 200 OK\r\nContent-Length: " +
                                                 std::to_string(corps.size()) + "\r\n\r\n" + corps);
      });
  return serveur;
}

String Url(const char* AChemin) {
  return DepuisUtf8("http://127.0.0.1:" + std::to_string(Serveur().Port) + AChemin);
}

struct TCentiles {
  double P50 = 0;
  double P99 = 0;
};

// Milliseconds of each of kMesures runs of AMesure.
template <class F>
TCentiles Mesurer(F AMesure) {
  std::vector<double> durees;
  for (int i = 0; i < kMesures; ++i) {
    const THorloge::time_point debut = THorloge::now();
    AMesure();
    durees.push_back(std::chrono::duration<double, std::milli>(THorloge::now() - debut).count());
  }
  std::sort(durees.begin(), durees.end());
  return {durees[durees.size() / 2], durees[durees.size() * 99 / 100]};
}

void BM_ResolutionPac(benchmark::State& AEtat) {
  std::filesystem::create_directories(Dossier());
  DefinirCheminEvaluateurPac(DepuisUtf8(KZ_EVALUATEUR_PAC));
  const IPtr<TSessionsClientsHttp> sessions =
      CreerReference<TSessionsClientsHttp>(DepuisUtf8(Dossier().string() + "/"), u"bench",
                                           std::vector<String>{}, SourceProxyParDefautSysteme());
  const IPtr<IAttente> attente = CreerReference<IAttente, TAttenteEssai>();
  const String pac = Url("/p.pac");
  const auto resoudre = [&] {
    const IPtr<ITraitementAutoProxy> traitement =
        CreerReference<ITraitementAutoProxy, TTraitementAutoProxy>(
            attente, sessions->ThreadConfig(), sessions->GetSession().InfoCreation(), pac,
            u"https://www.site.test/");
    ExecuterTraitement(sessions->ThreadConfig(), traitement, *attente);
    benchmark::DoNotOptimize(traitement->GetProxy());
  };
  resoudre();  // downloads and keeps the PAC text

  TMomentPac moment;
  LireMomentPac("2026-12-14T10:00:00+01:00", moment);
  const auto enProcessus = [&] {
    std::string reponse;
    std::string erreur;
    EvaluerFindProxyForUrl(kScript, "https://www.site.test/", "www.site.test", moment, 64u << 20,
                           reponse, erreur);
    benchmark::DoNotOptimize(reponse.data());
  };
  const auto requete = [&] {
    TClientHttp client(sessions->GetSession(), u"127.0.0.1", Serveur().Port);
    TRequeteHttp get(client, attente, u"GET", u"/", false, false, u"HTTP/1.1");
    get.Executer({}, u"", false, 0, nullptr);
    benchmark::DoNotOptimize(get.Reponse().data());
  };

  TCentiles resolution, duktape, directe;
  for (auto _ : AEtat) {
    resolution = Mesurer(resoudre);
    duktape = Mesurer(enProcessus);
    directe = Mesurer(requete);
  }
  AEtat.counters["p50_ms"] = resolution.P50;
  AEtat.counters["p99_ms"] = resolution.P99;
  AEtat.counters["p50_ms_duktape"] = duktape.P50;
  AEtat.counters["p50_ms_get"] = directe.P50;
  AEtat.counters["x_processus"] = resolution.P50 / duktape.P50;
  const double xRequete = (directe.P50 + resolution.P50) / directe.P50;
  AEtat.counters["x_requete"] = xRequete;
  AEtat.counters["x_objectif"] = std::max(resolution.P99 / 5.0, xRequete / 2.0);
}
BENCHMARK(BM_ResolutionPac)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code erreur;
  std::filesystem::remove_all(Dossier(), erreur);
  return 0;
}
