// The console pages' tables against their own size and the plain ways to the same order, timed in
// the same run. The connected users' fill: 10,000 sessions under 50 relays against 1,000
// (x_objectif, aim at most 12: the fill sorts once, then adds each line with keyed lookups), and
// against std::sort of the same records on the list's two sort keys (x_tri, recorded).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "bench/BancAffichage.h"
#include "console/pages/TableAffUtilisateursConnectes.h"

namespace {

constexpr int32_t kRelaisBanc = 50;

class TServiceInfosBanc final : public TImplemente<TObjetInterfacable, IServiceInfosServeur> {
 public:
  TServiceInfosBanc() : TImplemente(true) {}

  void GetInfosClientsConnectes(TypeFiltresAffSession, bool& AServeurModeExclusif,
                                TAffUtilisateurConnecteDynArray& ATableau) override {
    AServeurModeExclusif = false;
    ATableau = Sessions;
  }
  void DeconnecterClientConnecte(const TGUID&, TypeModeDeconnexionApplicatif) override {}
  void DemanderInfosClients(const TypeSessionsClients&) override {}
  void NombreClientsConnectes(int32_t&, int32_t&) override {}
  void GetModeExclusifServeur(bool&) override {}
  void SetNotifInfosClients(const IPtr<INotifInfosClients>&) override {}
  uint32_t GetIdentServeurDonnees() override { return 0; }

  TAffUtilisateurConnecteDynArray Sessions;
};

// ASessions users spread over the relays, each relay with its own direct record.
TAffUtilisateurConnecteDynArray SessionsBanc(int32_t ASessions) {
  TAffUtilisateurConnecteDynArray sessions;
  std::vector<TGUID> relais;
  for (int32_t r = 0; r < kRelaisBanc; ++r) {
    relais.push_back(NouveauGuid());
    TypeAffUtilisateurConnecte vevezo;
    vevezo.IdentifiantPasserelle = relais.back();
    vevezo.ConnexionDirecte = true;
    vevezo.GenreClient = TypeGenreApplicationVesk::GAI_Vevezo;
    vevezo.Poste = u"relais-" + DepuisUtf8(std::to_string(r));
    sessions.push_back(vevezo);
  }
  for (int32_t i = 0; i < ASessions; ++i) {
    TypeAffUtilisateurConnecte s;
    s.IdentifiantPasserelle = relais[static_cast<size_t>((i * 7) % kRelaisBanc)];
    s.IdSession = NouveauGuid();
    s.GenreClient = TypeGenreApplicationVesk::GAI_Client;
    s.Statut = TypeStatutConnexion::AutoriseModif;
    s.GenreUtilisateur = static_cast<uint8_t>(i % 3);
    s.StrIdentite = u"Utilisateur " + DepuisUtf8(std::to_string((i * 7919) % ASessions));
    s.Poste = u"poste-" + DepuisUtf8(std::to_string((i * 104729) % 977));
    sessions.push_back(s);
  }
  return sessions;
}

double ChronometrerRemplir(TServiceInfosBanc& AService) {
  auto* table = Creer<TAffichageListeUtilisateurConnecte>();
  table->SetColonnesTri({TypeColonneUtilisateurConnecte::TCUC_Poste,
                         TypeColonneUtilisateurConnecte::TCUC_NomUtil});
  const double temps = Chronometrer([&] { table->Remplir(&AService); });
  benchmark::DoNotOptimize(table->GetNombreLignes());
  Detruire(table);
  return temps;
}

void BM_RemplirUtilisateursConnectes(benchmark::State& AEtat) {
  auto grand = CreerReference<TServiceInfosBanc>();
  auto petit = CreerReference<TServiceInfosBanc>();
  grand->Sessions = SessionsBanc(10000);
  petit->Sessions = SessionsBanc(1000);
  double tempsGrand = 0, tempsPetit = 0, tempsTri = 0;
  for (auto _ : AEtat) {
    tempsGrand += ChronometrerRemplir(*grand);
    tempsPetit += ChronometrerRemplir(*petit);
    TAffUtilisateurConnecteDynArray copie = grand->Sessions;
    tempsTri += Chronometrer([&] {
      std::sort(copie.begin(), copie.end(),
                [](const TypeAffUtilisateurConnecte& A, const TypeAffUtilisateurConnecte& B) {
                  int resultat = 0;
                  ComparerChaines(A.Poste, B.Poste, resultat);
                  if (resultat == 0) ComparerChaines(A.StrIdentite, B.StrIdentite, resultat);
                  return resultat < 0;
                });
    });
    benchmark::DoNotOptimize(copie.data());
  }
  AEtat.counters["x_objectif"] = tempsGrand / tempsPetit;
  AEtat.counters["x_tri"] = tempsGrand / tempsTri;
}
BENCHMARK(BM_RemplirUtilisateursConnectes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
