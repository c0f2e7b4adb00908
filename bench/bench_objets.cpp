// Costs of the object model's hot paths against the standard library's nearest equivalent.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

namespace {

class IPremiere : public IInterface {
 public:
  static constexpr TGUID IID{"{3F1E6B52-0C7A-4D1B-9E84-6A2D51C0B7E3}"};
  using Parent = IInterface;
  virtual int Premiere() = 0;
};

class ISeconde : public IInterface {
 public:
  static constexpr TGUID IID{"{A4C29D17-58E3-4F60-B1D2-7E9C0F3A6B85}"};
  using Parent = IInterface;
  virtual int Seconde() = 0;
};

class ITroisieme : public IInterface {
 public:
  static constexpr TGUID IID{"{5D8E0A93-2B4F-4C71-8F06-C3A9E1B27D40}"};
  using Parent = IInterface;
  virtual int Troisieme() = 0;
};

class TTroisInterfaces : public TImplemente<TObjetInterfacable, IPremiere, ISeconde, ITroisieme> {
 public:
  KZ_CLASSE(TTroisInterfaces, TObjetInterfacable)
  TTroisInterfaces() : TImplemente(true) {}
  int Premiere() override { return 1; }
  int Seconde() override { return 2; }
  int Troisieme() override { return 3; }
};

struct TSimple {
  int Valeur = 1;
};

// One _AddRef and one _Release per iteration.
void BM_IPtr_Copie(benchmark::State& AEtat) {
  const auto objet = CreerReference<IPremiere, TTroisInterfaces>();
  for (auto _ : AEtat) {
    IPtr<IPremiere> copie(objet);
    benchmark::DoNotOptimize(copie);
  }
}
BENCHMARK(BM_IPtr_Copie);

void BM_SharedPtr_Copie(benchmark::State& AEtat) {
  const auto objet = std::make_shared<TSimple>();
  for (auto _ : AEtat) {
    std::shared_ptr<TSimple> copie(objet);
    benchmark::DoNotOptimize(copie);
  }
}
BENCHMARK(BM_SharedPtr_Copie);

// The last of the three interfaces: the longest hit.
void BM_Supports_Troisieme(benchmark::State& AEtat) {
  const auto objet = CreerReference<IPremiere, TTroisInterfaces>();
  for (auto _ : AEtat) {
    IPtr<ITroisieme> troisieme = Supports<ITroisieme>(objet);
    benchmark::DoNotOptimize(troisieme);
  }
}
BENCHMARK(BM_Supports_Troisieme);

void BM_Format_ErreurInterne(benchmark::State& AEtat) {
  const String message = u"Accès refusé.";
  const int32_t code = static_cast<int32_t>(0x80070005u);
  for (auto _ : AEtat) {
    String texte =
        Format(u"Erreur interne (%2:s, 0x%0:.8x) : %1:s", {code, message, u"CreateFile"});
    benchmark::DoNotOptimize(texte);
  }
}
BENCHMARK(BM_Format_ErreurInterne);

// The same message through the C library, into a string as Format gives one.
void BM_Snprintf_ErreurInterne(benchmark::State& AEtat) {
  const std::string message = "Accès refusé.";
  const uint32_t code = 0x80070005u;
  for (auto _ : AEtat) {
    char tampon[256];
    const int n = std::snprintf(tampon, sizeof tampon, "Erreur interne (%3$s, 0x%1$.8X) : %2$s",
                                code, message.c_str(), "CreateFile");
    std::string texte(tampon, static_cast<size_t>(n));
    benchmark::DoNotOptimize(texte);
  }
}
BENCHMARK(BM_Snprintf_ErreurInterne);

}  // namespace
