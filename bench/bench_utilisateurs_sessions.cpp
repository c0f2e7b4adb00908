// A relay with thousands of administrative sessions after a reload of its replica:
// ReinitialiserCachesSessions, then the first identity question (super-administrator?) and the
// first rights question (AdministrationAutorisee, its right found in the session's extensions) of
// every session, at 10^3 and 10^4 sessions, each of its own user. The bound is a plain loop over as
// many cached identity pointers, each asked its Ident. Counters: x_boucle, ours over that loop;
// x_objectif, x_boucle over its aim of 100 (at most 1 when met: a lookup by Ident and two record
// reads per session, a few dozen pointer steps); us_par_session.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/BancReplique.h"
#include "bench/BancSessions.h"
#include "relay/utilisateurs/DroitsAdministratifsUTI.h"
#include "relay/utilisateurs/SecretAuthentification.h"

namespace {

using THorlogeSessions = std::chrono::steady_clock;

double NsSessions(THorlogeSessions::duration ADuree) {
  return std::chrono::duration<double, std::nano>(ADuree).count();
}

void BM_PremieresQuestionsSessions(benchmark::State& AEtat) {
  const int64_t nombre = AEtat.range(0);
  BancReplique::TLienEnProcessus lien(static_cast<uint32_t>(nombre));
  TGestionBaseUtilisateurs& gestion = *lien.Gestion;
  gestion.RechargerReplique(lien.Principal);
  const IPtr<IGestionSessionsUtilisateurs> registre = BancSessions::RegistreRelais();
  registre->AjouterInstanciateurQui(
      CreerReference<IInstanciateurQui, TInstanciateurQuiAdministratif>(lien.Gestion));
  registre->AjouterRemplisseur(
      CreerReference<IRemplisseurSessionUtilisateur, TRemplisseurSessionAdministratifBaseUTI>(
          lien.Gestion));
  TXiUtilisateur& utilisateurs = *gestion.GetBaseXiUTI()->Utilisateur;
  const TGUID interlocuteur = NouveauGuid();
  std::vector<IPtr<ISessionUtilisateur>> sessions;
  std::vector<TQui*> quis;
  for (int64_t i = 1; i <= nombre; ++i) {
    const uint32_t numero = utilisateurs.NumeroDepuisEmpreinteEmpreinteLogin(
        EmpreinteEmpreinteLogin(DepuisUtf8("login" + std::to_string(i))));
    sessions.push_back(registre->OuvrirSessionClientExecutable(
        TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
        TypeVersion{2026, 2, 6}, u"poste", true, TGUID(), false, NouveauGuid(), TGUID(),
        interlocuteur, nullptr, 1, 0, 0, utilisateurs.Contenu(numero)->Ident, 0,
        ML_ModeAdministratif, false, 0));
    quis.push_back(sessions.back()->GetQui());
  }
  if (!sessions.back()->GetExtensions().Get<IDroitsAdministration>(true)) {
    AEtat.SkipWithError("no rights");
    return;
  }
  THorlogeSessions::duration questions{}, boucle{};
  uint64_t reponses = 0;
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    gestion.RechargerReplique(lien.Principal);
    AEtat.ResumeTiming();
    auto debut = THorlogeSessions::now();
    registre->ReinitialiserCachesSessions();
    for (const IPtr<ISessionUtilisateur>& session : sessions) {
      reponses += session->GetQui()->EstSuperAdministrateur();
      reponses += session->GetExtensions().Get<IDroitsAdministration>()->AdministrationAutorisee();
    }
    questions += THorlogeSessions::now() - debut;
    debut = THorlogeSessions::now();
    for (TQui* qui : quis) reponses += qui->GetIdent();
    boucle += THorlogeSessions::now() - debut;
  }
  benchmark::DoNotOptimize(reponses);
  const double ratio = NsSessions(questions) / NsSessions(boucle);
  AEtat.counters["x_boucle"] = ratio;
  AEtat.counters["x_objectif"] = ratio / 100;
  AEtat.counters["us_par_session"] =
      NsSessions(questions) / 1000 / double(AEtat.iterations() * nombre);
  registre->Arreter();
}
// Each iteration first reloads the replica, untimed: a fixed count keeps the run short.
BENCHMARK(BM_PremieresQuestionsSessions)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

}  // namespace
