// The console's entities against the plain way to the same result, timed in the same run; counter
// x_objectif: the entity's time over the plain one's. Pages read their per-server managers with
// GetObjet at every refresh and paint: an entity holding 12 attached classes, each asked in turn,
// against as many lookups in a std::unordered_map of 12 entries (aim: at most 2).

#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_map>
#include <utility>

#include "bench/BancAffichage.h"
#include "console/application/EntiteAdministrable.h"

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

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
