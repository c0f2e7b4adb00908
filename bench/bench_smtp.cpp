// The SMTP client's reply path beside a bare scan of the same bytes, timed in the same run:
// replies fed in 16 KiB reads (the RCPT TO answers of a large pipelined batch) against a memchr
// search for CR LF. Counters: x_objectif, the client's time over the scan's (target: within 10);
// ns_par_reponse, flat as the stream grows.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

#include "CommunProduits/Internet/ClientSmtp.h"

namespace {

class TCallBackMuet final : public TImplemente<TObjetInterfacable, ICallBackClientSmtp> {
 public:
  KZ_CLASSE(TCallBackMuet, TObjetInterfacable)
  TCallBackMuet() : TImplemente(true) {}
  void DemanderApprovisionement(TypeCourriersSmtp&) override {}
  void TraiterTrace(const String&) override {}
  void TraiterErreur(const String&) override {}
  void TraiterEchecCourrierEnvoye(const String&, const TypeCourrierSmtp&) override {}
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp&) override {}
};

template <class F>
double Chronometrer(F AFaire) {
  const auto debut = std::chrono::steady_clock::now();
  AFaire();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

void BM_ReponsesSmtp(benchmark::State& AEtat) {
  const int64_t nombre = AEtat.range(0);
  std::string flux;
  for (int64_t i = 0; i < nombre; ++i) flux += "250 2.1.5 OK\r\n";
  constexpr size_t kLecture = 16384;
  TypeConfigSmtp config;
  config.NomServeur = u"127.0.0.1";
  config.PortTcpServeur = 25;
  config.NomClient = u"banc";
  config.Confirmes = true;
  double client = 0, scan = 0;
  for (auto _ : AEtat) {
    TClientSmtp smtp(config, CreerReference<TCallBackMuet>(), false);
    client += Chronometrer([&] {
      for (size_t debut = 0; debut < flux.size(); debut += kLecture) {
        const size_t taille = std::min(kLecture, flux.size() - debut);
        smtp.RecevoirDonnees(TBytes(flux.begin() + debut, flux.begin() + debut + taille));
        while (!smtp.ExtraireLigne().empty()) {
        }
      }
    });
    scan += Chronometrer([&] {
      size_t lignes = 0;
      for (size_t debut = 0; debut < flux.size(); debut += kLecture) {
        const char* p = flux.data() + debut;
        const char* fin = p + std::min(kLecture, flux.size() - debut);
        while ((p = static_cast<const char*>(std::memchr(p, '\r', fin - p))) != nullptr)
          ++p, ++lignes;
      }
      benchmark::DoNotOptimize(lignes);
    });
  }
  AEtat.counters["x_objectif"] = client / scan;
  AEtat.counters["ns_par_reponse"] =
      client * 1e9 / (static_cast<double>(nombre) * static_cast<double>(AEtat.iterations()));
}
BENCHMARK(BM_ReponsesSmtp)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
