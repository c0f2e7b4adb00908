// The relay's reload of its replica after a login, through the manager, at 10^3, 10^4 and 10^5
// users, the main server's endpoint in process serving the stand-in's image: beside the bare read
// of the same image bytes into a pair of the same instantiator (the bound), so that the ratio is
// the cost of the call, the two announcements, the held-back commands, the state block and the
// second search of initial rows. Counters: x_lecture, the reload over the bare read; x_objectif,
// x_lecture over its aim of 1.2 (at most 1 when met); octets_par_utilisateur, the image's size per
// user; utilisateurs_max_message, the users at which one image no longer fits a 64 MiB message;
// rechargement_ms and lecture_ms, each per iteration; rss_max_mo, the process's peak resident
// size, which holds the stand-in's base, its image and the bare read's pair beside the replica.
// The socket's share is measured by bench_appels (bytes over a local socket).

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BancReplique.h"
#include "relay/utilisateurs/ImageBaseUTI.h"

namespace {

using THorlogeReplique = std::chrono::steady_clock;

void BM_RechargerRepliqueContreLecture(benchmark::State& AEtat) {
  const int64_t nombre = AEtat.range(0);
  BancReplique::TLienEnProcessus lien(static_cast<uint32_t>(nombre));
  TGestionBaseUtilisateurs& gestion = *lien.Gestion;
  const TBytes image = lien.Serveur.Image();
  THorlogeReplique::duration rechargement{}, lecture{};
  for (auto _ : AEtat) {
    auto debut = THorlogeReplique::now();
    gestion.RechargerReplique(lien.Principal);
    rechargement += THorlogeReplique::now() - debut;
    if (gestion.GetBaseXiUTI()->Utilisateur->NombreArticles() < nombre) {
      AEtat.SkipWithError("reload");
      break;
    }
    TPossede<TBaseXi> xi;
    TPossede<TNetBase> net;
    gestion.CreerInstanceSupplementaire(xi, net);
    TFluxMemoire flux;
    flux.Ecrire(image.data(), image.size());
    debut = THorlogeReplique::now();
    LireImageBaseUTI(static_cast<TNetBaseUTI&>(*net), flux);
    lecture += THorlogeReplique::now() - debut;
    LibererAbonnesServeurPrincipal(*xi);
  }
  const double ratio = double(rechargement.count()) / double(lecture.count());
  AEtat.counters["x_lecture"] = ratio;
  AEtat.counters["x_objectif"] = ratio / 1.2;
  const double parUtilisateur = double(image.size()) / double(nombre);
  AEtat.counters["octets_par_utilisateur"] = parUtilisateur;
  AEtat.counters["utilisateurs_max_message"] = double(64 << 20) / parUtilisateur;
  const double iterations = double(AEtat.iterations());
  AEtat.counters["rechargement_ms"] =
      std::chrono::duration<double, std::milli>(rechargement).count() / iterations;
  AEtat.counters["lecture_ms"] =
      std::chrono::duration<double, std::milli>(lecture).count() / iterations;
  AEtat.counters["rss_max_mo"] = BancReplique::RssMaxMo();
}
BENCHMARK(BM_RechargerRepliqueContreLecture)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
