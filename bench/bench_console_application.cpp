// The console's entities against the plain way to the same result, timed in the same run; counter
// x_objectif: the entity's time over the plain one's. Pages read their per-server managers with
// GetObjet at every refresh and paint: an entity holding 12 attached classes, each asked in turn,
// against as many lookups in a std::unordered_map of 12 entries (aim: at most 2). A server's
// message queue purged of 1,000 messages aged past the limit, against the same walk and removal
// over a std::vector of as many records; there x_objectif is that ratio over its aim, 2.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "bench/BancAffichage.h"
#include "console/application/EntiteAdministrable.h"
#include "console/application/MessagesServeur.h"

namespace {

constexpr int32_t kToursBanc = 1000;
constexpr size_t kClassesBanc = 12;

template <size_t N>
class TObjetAttacheBanc final : public TObject {
 public:
  KZ_CLASSE(TObjetAttacheBanc, TObject)
};

class TEntiteBanc final : public TEntiteAdministrable {
 public:
  KZ_CLASSE(TEntiteBanc, TEntiteAdministrable)
  TEntiteBanc() : TEntiteAdministrable(nullptr, nullptr, u"", u"") {}

  uint8_t GetGenre() override { return 2; }
  bool EstAccessible() override { return true; }
  String GetMessageHTML() override { return {}; }
  bool Authentifier() override { return true; }
  void SetVerrouille(bool AValeur) override { FVerrouille = AValeur; }

 protected:
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
    return std::make_unique<TCollectionAffichage>(nullptr);
  }
};

template <size_t... N>
void BancGetObjet(benchmark::State& AEtat, std::index_sequence<N...>) {
  const IPtr<TEntiteBanc> entite = CreerEntiteAdministrable<TEntiteBanc>();
  std::unordered_map<const TClasse*, TObject*> table;
  (entite->EnregistrerObjet(new TObjetAttacheBanc<N>(), false, false, true), ...);
  (table.emplace(&TObjetAttacheBanc<N>::Classe(), entite->GetObjet<TObjetAttacheBanc<N>>()), ...);
  double objets = 0, tables = 0;
  for (auto _ : AEtat) {
    objets += Chronometrer([&] {
      for (int32_t i = 0; i < kToursBanc; ++i)
        (benchmark::DoNotOptimize(entite->GetObjet<TObjetAttacheBanc<N>>()), ...);
    });
    tables += Chronometrer([&] {
      for (int32_t i = 0; i < kToursBanc; ++i)
        (benchmark::DoNotOptimize(table.find(&TObjetAttacheBanc<N>::Classe())->second), ...);
    });
  }
  AEtat.counters["x_objectif"] = objets / tables;
}

void BM_GetObjetEntite(benchmark::State& AEtat) {
  BancGetObjet(AEtat, std::make_index_sequence<kClassesBanc>());
}
BENCHMARK(BM_GetObjetEntite);

constexpr size_t kMessagesBanc = 1000;

void BM_PurgeMessagesServeur(benchmark::State& AEtat) {
  THorlogeManuelle horloge{1000000, 0};
  const TSubstitutionHorloge substitution{horloge};
  const IPtr<TEntiteBanc> entite = CreerEntiteAdministrable<TEntiteBanc>();
  const IPtr<IInterlocuteur> console =
      CreerReference<IInterlocuteur, TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0x400});
  auto* serveur = Creer<TGestionASMessagesServeur>(*entite, console);
  entite->EnregistrerObjet(TGestionASMessages::Classe(), serveur, false, false, true);
  TGestionASMessages& messages = *serveur;
  const int64_t ageLimite = TGestionASMessages::kAgeMaximalSecondes * 1000;
  double purges = 0, vecteurs = 0;
  for (auto _ : AEtat) {
    // The same records either way, all past the limit when purged.
    for (size_t i = 0; i < kMessagesBanc; ++i)
      messages.SurAjoutMessage(u"Le serveur principal redémarre.", u"Vevezo QOV", false);
    std::vector<TypeMessagesServeur> vecteur = messages.GetMessages();
    horloge.Avancer(ageLimite);
    TypeMessagesServeur extrait;
    purges += Chronometrer([&] { benchmark::DoNotOptimize(messages.ExtraireMessage(extrait)); });
    vecteurs += Chronometrer([&] {
      const int64_t maintenant = horloge.Tick();
      const auto recent =
          std::find_if(vecteur.begin(), vecteur.end(), [&](const TypeMessagesServeur& AMessage) {
            return (maintenant - AMessage.Date) / 1000 < TGestionASMessages::kAgeMaximalSecondes;
          });
      vecteur.erase(vecteur.begin(), recent);
      benchmark::DoNotOptimize(vecteur.empty());
    });
  }
  AEtat.counters["x_objectif"] = purges / vecteurs / 2;
  console->SetActif(false);
}
BENCHMARK(BM_PurgeMessagesServeur);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
