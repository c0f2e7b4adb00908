// Remote calls in process through the whole services layer: the generated proxy of the calling
// side, an invoker that hands the block to the serving side's proxy list (InvoquerService), its
// proxy's execution and the dispatcher, then the answer back to the caller. Counters, measured
// in the same run for as many calls: x_direct, the time of a call over that of a direct virtual
// call on the same implementation; part_marshalling, the share of a call that marshalling alone
// (both sides' engines, without the services layer) takes; allocs_per_call and
// allocs_marshalling, the allocations of one call on the full path and of the engines alone.

#include <benchmark/benchmark.h>

#include <chrono>

#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "CommunProduits/Serialisation/Descriptions/Marshalling.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "bench/CompteurAllocations.h"
#include "bench/FicheEssai.h"

namespace {

using THorloge = std::chrono::steady_clock;

KZ_INTERFACE_INVOCABLE(IServiceBanc, "{7C41D0E2-3A5B-4F68-9E17-2B8C4D6A0F31}", IInterface,
                       (Rien, void), (Deux, int32_t, (Valeur, int32_t, A), (Const, String, B)),
                       (Texte, String, (Const, String, ATexte)),
                       (Bloc, int32_t, (Const, TBytes, AOctets)),
                       (Fiche, TypeFiche, (Const, TypeFiche, AFiche)));

class TServiceBanc : public TImplemente<TServiceInvocable, IServiceBanc> {
 public:
  KZ_CLASSE(TServiceBanc, TServiceInvocable)
  explicit TServiceBanc(TListeProxiesServicesInvocables& AListe) : TImplemente(AListe) {}

  void Rien() override { benchmark::ClobberMemory(); }
  int32_t Deux(int32_t A, const String& B) override { return A + static_cast<int32_t>(B.size()); }
  String Texte(const String& ATexte) override { return ATexte; }
  int32_t Bloc(const TBytes& AOctets) override { return static_cast<int32_t>(AOctets.size()); }
  TypeFiche Fiche(const TypeFiche& AFiche) override {
    TypeFiche fiche = AFiche;
    ++fiche.Age;
    return fiche;
  }

 protected:
  void DeclarerProxy() override {
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceBanc>(
        DecrireService<IServiceBanc>(0), kTypeClientTous, false));
  }
};

// Hands each call to the serving list, as an interlocutor does once the request has arrived.
class TInvocateurDirect : public TImplemente<TObjetInterfacable, IInvocateurService> {
 public:
  KZ_CLASSE(TInvocateurDirect, TObjetInterfacable)
  explicit TInvocateurDirect(TListeProxiesServicesInvocables& AServeur)
      : TImplemente(true), FServeur(AServeur) {}

  uint32_t TypeDeClient() override { return kTypeClientTous; }
  bool EstSansReponse() override { return false; }
  IPtr<IContexteSerialisation> GetContexteSerialisation() override { return nullptr; }
  TBytes Invoquer(const TGUID& AGuidService, int32_t ANumero, TBytes ABlocParametres,
                  int32_t AAutorisations, bool) override {
    return FServeur.InvoquerService(AGuidService, ANumero, std::move(ABlocParametres), {}, nullptr,
                                    nullptr, AAutorisations);
  }

 private:
  TListeProxiesServicesInvocables& FServeur;
};

// The engines alone over the same implementation: no proxy, list or invoker.
class TMarshallingSeul : public IAppelantMethodes {
 public:
  explicit TMarshallingSeul(IServiceBanc& AService)
      : FDescription(
            Creer<TInfoServiceInvocableAuto>(KzDeclarationDe<IServiceBanc>::Declaration(), 0)),
        FEntree(EntreeServiceInvocable<IServiceBanc>()),
        FCible(CibleAppel(FEntree, &AService)),
        FProxy(FEntree.CreerProxy(*this)),
        Proxy(Supports<IServiceBanc>(FProxy.get())) {}
  ~TMarshallingSeul() {
    Proxy.Vider();
    FCible.Interface.Vider();
  }

  void AppelerMethode(int32_t ANumero, void* const* AArguments) override {
    MarshallerAppel(*FDescription, ANumero, AArguments, nullptr, TFSTout::Classe(),
                    [&](TBytes ABloc, int32_t AAutorisations) {
                      return ExecuterAppel(*FDescription, FCible, ANumero, std::move(ABloc),
                                           AAutorisations, nullptr, TFSTout::Classe());
                    });
  }

 private:
  IPtr<IInfoServiceInvocable> FDescription;
  TEntreeServiceInvocable FEntree;
  TCibleAppel FCible;
  TPossede<TObjetInterfacable> FProxy;

 public:
  IPtr<IServiceBanc> Proxy;
};

// A serving list with the service published, and a calling-side proxy over the invoker.
struct TBanc {
  TBanc() {
    static const bool initialise =
        (ModuleSerialisation.Initialiser(), ModuleCommunication.Initialiser(), true);
    (void)initialise;
    Service = CreerServiceInvocable<TServiceBanc>(Serveur);
    IPtr<IProxyServiceInvocable> proxy = TProxyGeneriqueServiceInvocable::CreerPour<IServiceBanc>(
        IPtr<IInfoServiceInvocable>(
            Creer<TInfoServiceInvocableAuto>(KzDeclarationDe<IServiceBanc>::Declaration(), 0)),
        kTypeClientTous, false);
    proxy->SetInvocateur(IPtr<IInvocateurService>(Creer<TInvocateurDirect>(Serveur)));
    Distant = Supports<IServiceBanc>(proxy);
    Direct = Supports<IServiceBanc>(Service->CommeInterface());
    Engins = std::make_unique<TMarshallingSeul>(*Direct);
  }
  ~TBanc() {
    Engins.reset();
    Distant = nullptr;
    Direct = nullptr;
    Service = nullptr;
    Serveur.Vider();
  }

  TListeProxiesServicesInvocables Serveur;
  IPtr<TServiceBanc> Service;
  IPtr<IServiceBanc> Distant;
  IPtr<IServiceBanc> Direct;
  std::unique_ptr<TMarshallingSeul> Engins;
};

// Times AAppel(I) iterations times for I the full path, the direct call and the engines alone.
template <class F>
void Mesurer(benchmark::State& AEtat, F AAppel) {
  TBanc banc;
  AAppel(*banc.Distant);
  int64_t allocations = GAllocations.load();
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat) AAppel(*banc.Distant);
  const double complet = std::chrono::duration<double>(THorloge::now() - debut).count();
  const auto appels = static_cast<double>(AEtat.iterations());
  AEtat.counters["allocs_per_call"] =
      static_cast<double>(GAllocations.load() - allocations) / appels;

  auto chronometrer = [&](IServiceBanc& AService) {
    AAppel(AService);
    const THorloge::time_point depart = THorloge::now();
    for (benchmark::IterationCount i = 0; i < AEtat.iterations(); ++i) AAppel(AService);
    return std::chrono::duration<double>(THorloge::now() - depart).count();
  };
  const double direct = chronometrer(*banc.Direct);
  allocations = GAllocations.load();
  const double engins = chronometrer(*banc.Engins->Proxy);
  AEtat.counters["allocs_marshalling"] =
      static_cast<double>(GAllocations.load() - allocations) / (appels + 1);
  AEtat.counters["x_direct"] = direct > 0 ? complet / direct : 0;
  AEtat.counters["part_marshalling"] = complet > 0 ? engins / complet : 0;
}

void BM_SansParametre(benchmark::State& AEtat) {
  Mesurer(AEtat, [](IServiceBanc& AService) { AService.Rien(); });
}
BENCHMARK(BM_SansParametre);

void BM_EntierEtChaine(benchmark::State& AEtat) {
  const String texte = u"bonjour";
  Mesurer(AEtat,
          [&](IServiceBanc& AService) { benchmark::DoNotOptimize(AService.Deux(7, texte)); });
}
BENCHMARK(BM_EntierEtChaine);

void BM_Chaine1KioAllerRetour(benchmark::State& AEtat) {
  const String texte(512, u'é');  // 1 KiB in UTF-16
  Mesurer(AEtat, [&](IServiceBanc& AService) { benchmark::DoNotOptimize(AService.Texte(texte)); });
}
BENCHMARK(BM_Chaine1KioAllerRetour);

void BM_Octets64Kio(benchmark::State& AEtat) {
  const TBytes octets(64 * 1024, 0x5A);
  Mesurer(AEtat, [&](IServiceBanc& AService) { benchmark::DoNotOptimize(AService.Bloc(octets)); });
}
BENCHMARK(BM_Octets64Kio);

void BM_Enregistrement(benchmark::State& AEtat) {
  const TypeFiche fiche{u"Dupont", u"Jeanne", 41, 165, 58};
  Mesurer(AEtat, [&](IServiceBanc& AService) { benchmark::DoNotOptimize(AService.Fiche(fiche)); });
}
BENCHMARK(BM_Enregistrement);

}  // namespace
