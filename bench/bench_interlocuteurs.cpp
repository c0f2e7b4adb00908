// The interlocutor layer of a remote call, in process. Counters, measured in the same run for as
// many iterations:
// - BM_AppelSansParametre: a call from one interlocutor to a linked one and back (proxy,
//   pending answers, TraiterRequete, route, proxy list, dispatcher, answer), against the loopback
//   of bench_services (proxy, proxy list, dispatcher). x_boucle is the ratio, ns_couche the
//   layer's own time per call, allocs_per_call and allocs_couche its allocations in all and of
//   its own.
// - BM_AppelAvecLangues: the same call with the callers' languages as annex data (written by A,
//   read and set around the execution by B), against the call without (x_langues) and against
//   the call with a provider that writes and reads nothing (x_fournisseur: what the languages
//   themselves cost, apart from the annex-data formatters that any provider brings); x_objectif is
//   x_fournisseur over the bound of 1.1. allocs_langues: the allocations the languages add to a
//   call.
// - BM_AppelAvecSession: the same call with the caller's session as annex data (written from A's
//   registry, made current around the execution in B's, with the binding check), against the call
//   without provider (x_session; x_objectif is the provider's extra time over half the bare call).
// - BM_DecodageRequete28 and BM_TraiterMessageRequete28: a 28-byte request decoded, and handed
//   to TraiterMessage of a relaying interlocutor that passes it on to the next hop; x_memcpy is
//   the time over that of a memcpy of the 28 bytes.
// - BM_Multidiffusion/N: one call of a multicast invoker with N subscribers, against a loop of
//   direct virtual calls on the same subscribers; ns_par_abonne and ns_direct_par_abonne.
// - BM_ChangementRoute/N/isolation: an interlocutor that already stands for N remote peers (one
//   image and two routes each, declared through one channel) learns one more peer and loses it
//   again: two route changes, with their images, linking and notices. octets_par_pair is the heap
//   that one peer costs, from glibc's counters while the table is filled; us_changement the
//   processor time of one change, x_n10 its ratio to the same isolation's N = 10 row of the run, and x_objectif,
//   with isolation, that ratio over the bound of 1.5 (the 100,000 row holds about 600 MB of heap).
//   Without isolation each image receives the whole table: those rows are reported, not bounded.
// - BM_DepartCanal/N/isolation: a relaying interlocutor, linked with a second one as the relay's
//   two sides are, takes one declarations message of N remote peers from a channel, then the
//   channel closes and withdraws them. us_depart is the processor time of that withdrawal,
//   us_par_pair its share per peer, and x_n100 the per-peer ratio to the same isolation's N = 100
//   row of the run: a departure linear in the routes it withdraws keeps it near 1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>

#include <malloc.h>

#include "CommunProduits/Application/Traduction/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/DeclarationsRoutage.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/ServicesServeur/GestionDonneesAnnexesSession.h"
#include "bench/BancServices.h"
#include "bench/BancSessions.h"
#include "bench/CompteurAllocations.h"
#include "bench/TempsProcesseur.h"
#include "tests/Support/CanalInterlocuteursMemoire.h"

namespace {

using namespace BancServices;

using THorloge = std::chrono::steady_clock;

template <class F>
double Chronometrer(benchmark::IterationCount AFois, F AAppel) {
  AAppel();
  const THorloge::time_point depart = THorloge::now();
  for (benchmark::IterationCount i = 0; i < AFois; ++i) AAppel();
  return std::chrono::duration<double>(THorloge::now() - depart).count();
}

// The waiting side of one synchronous exchange.
class TAbonneSynchrone : public TImplemente<TObjetInterfacable, IAbonneReponseServiceInvocable> {
 public:
  KZ_CLASSE(TAbonneSynchrone, TObjetInterfacable)
  TAbonneSynchrone() : TImplemente(true) {}

  void SurReponse(int32_t ANumeroMethode, const IPtr<IContexteSerialisation>&, TBytes AOctets,
                  int32_t) override {
    if (ANumeroMethode == -1) Reponse = std::move(AOctets);
  }
  void SurException(std::unique_ptr<Exception> AException) override {
    Erreur = std::move(AException);
  }
  void Terminer(bool, const String&) override {}

  TBytes Reponse;
  std::unique_ptr<Exception> Erreur;
};

// Registers the exchange and hands the request to the calling interlocutor; a linked interlocutor
// answers before TraiterRequete returns, so nothing waits.
class TInvocateurLie : public TImplemente<TObjetInterfacable, IInvocateurService> {
 public:
  KZ_CLASSE(TInvocateurLie, TObjetInterfacable)
  TInvocateurLie(IPtr<TInterlocuteur> AAppelant, const TGUID& ACible)
      : TImplemente(true), FAppelant(std::move(AAppelant)), FCible(ACible) {}

  uint32_t TypeDeClient() override { return kTypeClientTous; }
  bool EstSansReponse() override { return false; }
  IPtr<IContexteSerialisation> GetContexteSerialisation() override {
    return FAppelant->GetContexteSerialisation();
  }
  TBytes Invoquer(const TGUID& AGuidService, int32_t ANumero, TBytes ABlocParametres,
                  int32_t AAutorisations, bool) override {
    auto abonne = CreerReference<TAbonneSynchrone>();
    const int32_t numero = FAppelant->GetGestionnaireReponses()->Ajouter(
        IPtr<IAbonneReponseServiceInvocable>(abonne.get()), FCible);
    FAppelant->TraiterRequete(FAppelant->GetIdentifiant(), FCible, numero, AAutorisations,
                              AGuidService, ANumero, ABlocParametres,
                              FAppelant->ConstruireDonneesAnnexes(AAutorisations));
    if (abonne->Erreur) throw Exception(abonne->Erreur->Message());
    return std::move(abonne->Reponse);
  }

 private:
  IPtr<TInterlocuteur> FAppelant;
  TGUID FCible;
};

// A channel's hop that drops what it is given.
class TIntermediaireMuet : public TImplemente<TObjetInterfacable, IIntermediaire> {
 public:
  KZ_CLASSE(TIntermediaireMuet, TObjetInterfacable)
  TIntermediaireMuet() : TImplemente(true) {}

  IPtr<IRefJsonObject> GetInfoProtection() override { return nullptr; }
  void TraiterMessage(const IPtr<IIntermediaire>&, const TGUID&, const TGUID&, int32_t, int32_t,
                      std::span<const uint8_t> AOctets) override {
    benchmark::DoNotOptimize(AOctets.data());
  }
};

IPtr<TInterlocuteur> NouvelInterlocuteur() {
  return CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 1});
}

void Relier(const IPtr<TInterlocuteur>& AInterlocuteur, const TGUID& AId,
            const IPtr<TInterlocuteur>& ACible, IPtr<IIntermediaire> AEtape) {
  AInterlocuteur->GetTableRoutage().Inserer(
      AId, {IPtr<IInterlocuteur>(ACible.get()), TGUID(), std::move(AEtape), {}, false});
}

// A calls B's service through the two interlocutors, each the other's hop.
struct TBancInterlocuteurs {
  TBancInterlocuteurs() {
    InitialiserModules();
    Relier(A, B->GetIdentifiant(), B, IPtr<IIntermediaire>(static_cast<IIntermediaire*>(B.get())));
    Relier(B, A->GetIdentifiant(), A, IPtr<IIntermediaire>(static_cast<IIntermediaire*>(A.get())));
    Service = CreerServiceInvocable<TServiceBanc>(B->GetListeProxies());
    IPtr<IProxyServiceInvocable> proxy = TProxyGeneriqueServiceInvocable::CreerPour<IServiceBanc>(
        DescriptionBanc(), kTypeClientTous, false);
    proxy->SetInvocateur(
        CreerReference<IInvocateurService, TInvocateurLie>(A, B->GetIdentifiant()));
    Distant = Supports<IServiceBanc>(proxy);
  }
  ~TBancInterlocuteurs() {
    Distant = nullptr;
    Service = nullptr;
    A->Fermer();
    B->Fermer();
  }

  IPtr<TInterlocuteur> A = NouvelInterlocuteur();
  IPtr<TInterlocuteur> B = NouvelInterlocuteur();
  IPtr<TServiceBanc> Service;
  IPtr<IServiceBanc> Distant;
};

void BM_AppelSansParametre(benchmark::State& AEtat) {
  TBancInterlocuteurs interlocuteurs;
  TBanc boucle;
  interlocuteurs.Distant->Rien();
  int64_t allocations = GAllocations.load();
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat) interlocuteurs.Distant->Rien();
  const double lie = std::chrono::duration<double>(THorloge::now() - debut).count();
  const auto appels = static_cast<double>(AEtat.iterations());
  const double allocsLie = static_cast<double>(GAllocations.load() - allocations) / appels;

  allocations = GAllocations.load();
  const double direct = Chronometrer(AEtat.iterations(), [&] { boucle.Distant->Rien(); });
  const double allocsBoucle = static_cast<double>(GAllocations.load() - allocations) / (appels + 1);
  AEtat.counters["x_boucle"] = direct > 0 ? lie / direct : 0;
  AEtat.counters["ns_couche"] = (lie - direct) / appels * 1e9;
  AEtat.counters["allocs_per_call"] = allocsLie;
  AEtat.counters["allocs_couche"] = allocsLie - allocsBoucle;
}
BENCHMARK(BM_AppelSansParametre);

// Annex data that are nothing: the cost of having a provider at all.
class TGestionVide : public TImplemente<TObjetInterfacable, IGestionDonneesAnnexes> {
 public:
  KZ_CLASSE(TGestionVide, TObjetInterfacable)
  TGestionVide() : TImplemente(true) {}
  void EcrireDonneesAnnexes(IFormatter&, int32_t) override {}
  IPtr<ITransactionBackendServices> CreerTransaction(IFormatter&, int32_t) override {
    return nullptr;
  }
};

void BM_AppelAvecLangues(benchmark::State& AEtat) {
  // A caller in French: two languages travel with each call.
  DefinirLanguesPreferees({0x040C});
  TBancInterlocuteurs avec;
  const IPtr<IGestionDonneesAnnexes> langues =
      TGestionDonneesAnnexesPreferencesLinguistiques::Creer();
  avec.A->SetGestionDonneesAnnexes(langues);
  avec.B->SetGestionDonneesAnnexes(langues);
  TBancInterlocuteurs vide;
  const IPtr<IGestionDonneesAnnexes> rien = CreerReference<IGestionDonneesAnnexes, TGestionVide>();
  vide.A->SetGestionDonneesAnnexes(rien);
  vide.B->SetGestionDonneesAnnexes(rien);
  TBancInterlocuteurs sans;
  avec.Distant->Rien();
  const int64_t allocations = GAllocations.load();
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat) avec.Distant->Rien();
  const double duree = std::chrono::duration<double>(THorloge::now() - debut).count();
  const auto appels = static_cast<double>(AEtat.iterations());
  const double allocsAvec = static_cast<double>(GAllocations.load() - allocations) / appels;
  const int64_t allocationsSans = GAllocations.load();
  const double reference = Chronometrer(AEtat.iterations(), [&] { sans.Distant->Rien(); });
  const double allocsSans =
      static_cast<double>(GAllocations.load() - allocationsSans) / (appels + 1);
  const double fournisseur = Chronometrer(AEtat.iterations(), [&] { vide.Distant->Rien(); });
  AEtat.counters["allocs_langues"] = allocsAvec - allocsSans;
  AEtat.counters["x_langues"] = reference > 0 ? duree / reference : 0;
  AEtat.counters["x_fournisseur"] = fournisseur > 0 ? duree / fournisseur : 0;
  AEtat.counters["x_objectif"] = fournisseur > 0 ? duree / fournisseur / 1.1 : 0;
  DefinirLanguesPreferees({});
}
BENCHMARK(BM_AppelAvecLangues);

void BM_AppelAvecSession(benchmark::State& AEtat) {
  TBancInterlocuteurs avec;
  const TGUID id = NouveauGuid();
  const IPtr<IGestionSessionsUtilisateurs> client = BancSessions::RegistreBanc();
  const IPtr<IGestionSessionsUtilisateurs> serveur = BancSessions::RegistreBanc();
  serveur->OuvrirSessionApplicative();
  for (const auto& [registre, courante] : {std::pair{client, true}, std::pair{serveur, false}})
    registre->OuvrirSessionClientExecutable(
        TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo, TypeVersion{2026},
        u"console", false, TGUID(), false, id, TGUID(), avec.A->GetIdentifiant(), nullptr, 1, 0, 0,
        1, 0, ML_ModeAdministratif, courante, 0);
  avec.A->SetGestionDonneesAnnexes(TGestionDonneesAnnexesSession::Creer(client, false));
  avec.B->SetGestionDonneesAnnexes(
      TGestionDonneesAnnexesSession::Creer(serveur, true, avec.B.get()));
  TBancInterlocuteurs sans;
  avec.Distant->Rien();
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat) avec.Distant->Rien();
  const double duree = std::chrono::duration<double>(THorloge::now() - debut).count();
  const double reference = Chronometrer(AEtat.iterations(), [&] { sans.Distant->Rien(); });
  AEtat.counters["x_session"] = reference > 0 ? duree / reference : 0;
  AEtat.counters["x_objectif"] = reference > 0 ? (duree - reference) / (reference / 2) : 0;
  avec.A->SetGestionDonneesAnnexes(nullptr);
  avec.B->SetGestionDonneesAnnexes(nullptr);
  client->Arreter();
  serveur->Arreter();
}
BENCHMARK(BM_AppelAvecSession);

const TGUID kServiceRequete{"{6C950DB9-78A1-4B34-A300-30CB0146D4B3}"};

// The time of AAppel over that of a memcpy of AOctets, for as many iterations.
template <class F>
void ComparerAMemcpy(benchmark::State& AEtat, const TBytes& AOctets, F AAppel) {
  int64_t allocations = GAllocations.load();
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat) AAppel();
  const double duree = std::chrono::duration<double>(THorloge::now() - debut).count();
  const auto fois = static_cast<double>(AEtat.iterations());
  AEtat.counters["allocs_per_call"] = static_cast<double>(GAllocations.load() - allocations) / fois;

  uint8_t copie[28];
  const double copie28 = Chronometrer(AEtat.iterations(), [&] {
    benchmark::DoNotOptimize(AOctets.data());
    std::memcpy(copie, AOctets.data(), sizeof copie);
    benchmark::DoNotOptimize(copie);
  });
  AEtat.counters["x_memcpy"] = copie28 > 0 ? duree / copie28 : 0;
}

void BM_DecodageRequete28(benchmark::State& AEtat) {
  const TBytes octets = EcrireMessageRequete(kServiceRequete, 3, {}, {});
  ComparerAMemcpy(AEtat, octets,
                  [&] { benchmark::DoNotOptimize(LireMessageRequete(octets).IndiceMethode); });
}
BENCHMARK(BM_DecodageRequete28);

// A relay's step: the request comes in from the source's hop and goes on to the target's.
void BM_TraiterMessageRequete28(benchmark::State& AEtat) {
  InitialiserModules();
  const IPtr<TInterlocuteur> relais = NouvelInterlocuteur();
  const IPtr<TInterlocuteur> source = NouvelInterlocuteur();
  const IPtr<TInterlocuteur> cible = NouvelInterlocuteur();
  const auto entree = CreerReference<IIntermediaire, TIntermediaireMuet>();
  const auto sortie = CreerReference<IIntermediaire, TIntermediaireMuet>();
  Relier(relais, source->GetIdentifiant(), source, entree);
  Relier(relais, cible->GetIdentifiant(), cible, sortie);
  const TBytes octets = EcrireMessageRequete(kServiceRequete, 3, {}, {});
  const TGUID idSource = source->GetIdentifiant();
  const TGUID idCible = cible->GetIdentifiant();
  ComparerAMemcpy(AEtat, octets, [&] {
    relais->TraiterMessage(entree, idSource, idCible, 0, kMessageRequete, octets);
  });
  for (const IPtr<TInterlocuteur>& i : {relais, source, cible}) i->Fermer();
}
BENCHMARK(BM_TraiterMessageRequete28);

KZ_INTERFACE_INVOCABLE(INotificationBanc, "{2E5B7A90-4C1D-4F83-9A6E-0B7D3C8F1E42}", IInterface,
                       (Signaler, void, (Valeur, int32_t, A)));

class TAbonneBanc : public TImplemente<TObjetInterfacable, INotificationBanc> {
 public:
  KZ_CLASSE(TAbonneBanc, TObjetInterfacable)
  TAbonneBanc() : TImplemente(true) {}
  void Signaler(int32_t A) override {
    Total += A;
    benchmark::ClobberMemory();
  }
  int64_t Total = 0;
};

void BM_Multidiffusion(benchmark::State& AEtat) {
  InitialiserModules();
  const auto nombre = static_cast<size_t>(AEtat.range(0));
  TGestionnaireInvocateursMultiples gestionnaire(geiAbandonner);
  const IPtr<IInvocateurMultipleInterface> invocateur =
      gestionnaire.GetInvocateur<INotificationBanc>();
  std::vector<IPtr<INotificationBanc>> abonnes;
  for (size_t i = 0; i < nombre; ++i) {
    abonnes.emplace_back(CreerReference<TAbonneBanc>());
    invocateur->Ajouter(IPtr<IInterface>(abonnes.back().get()));
  }
  const IPtr<INotificationBanc> multiple = invocateur->GetInvocateurDe<INotificationBanc>();

  multiple->Signaler(1);
  const int64_t allocations = GAllocations.load();
  const THorloge::time_point debut = THorloge::now();
  for (auto _ : AEtat) multiple->Signaler(1);
  const double diffuse = std::chrono::duration<double>(THorloge::now() - debut).count();
  const auto appels = static_cast<double>(AEtat.iterations());
  AEtat.counters["allocs_per_call"] =
      static_cast<double>(GAllocations.load() - allocations) / appels;

  const double direct = Chronometrer(AEtat.iterations(), [&] {
    for (const IPtr<INotificationBanc>& abonne : abonnes) abonne->Signaler(1);
  });
  const double parAbonne = appels * static_cast<double>(nombre);
  AEtat.counters["ns_par_abonne"] = diffuse / parAbonne * 1e9;
  AEtat.counters["ns_direct_par_abonne"] = direct / parAbonne * 1e9;
  AEtat.counters["x_direct"] = direct > 0 ? diffuse / direct : 0;
  invocateur->Vider();
}
BENCHMARK(BM_Multidiffusion)->Arg(1)->Arg(10)->Arg(100);

// A remote peer that declares itself through the channel, as a client of the relay does.
TBytes DeclarationPair(const TGUID& APair) {
  TypeInfoInterlocuteurConnectePortable entree{APair,   APair,
                                               APair,   TGUID(),
                                               1,       NouveauRefJsonObject(),
                                               TGUID(), {{nullptr, true, APair, nullptr}}};
  return EcrireDeclarationsRoutage({APair, {entree}});
}

void BM_ChangementRoute(benchmark::State& AEtat) {
  const auto n = static_cast<size_t>(AEtat.range(0));
  const bool isolation = AEtat.range(1) != 0;
  const TGUID idIsolation = NouveauGuid();
  auto relais = CreerReference<TInterlocuteur>(
      TypeOptionsInterlocuteur{.Roles = 1, .Isolation = isolation, .IdIsolation = idIsolation});
  // Nothing goes out: the channel's end is closed to sending.
  auto canal = CreerReference<TBoutCanalMemoire>(TJson::object());
  canal->Ouvert = false;
  const IPtr<IIntermediaire> etape(static_cast<IIntermediaire*>(canal.get()));
  auto recevoir = [&](int32_t AAutorisations, const TGUID& APair, const TBytes& AOctets) {
    relais->TraiterMessage(etape, APair, kCibleDeclarationsRoutage, 0, AAutorisations, AOctets);
    canal->Envoyes.clear();
  };
  const size_t tasAvant = mallinfo2().uordblks;
  for (size_t i = 0; i < n; ++i) {
    const TGUID pair = NouveauGuid();
    recevoir(kAutorisationsDeclarations, pair, DeclarationPair(pair));
  }
  const size_t tasApres = mallinfo2().uordblks;
  const TGUID nouveau = NouveauGuid();
  const TBytes declaration = DeclarationPair(nouveau);
  // The thread's processor time: the machine may be shared, and the bound is a ratio.
  const double debut = TempsProcesseurThread();
  for (auto _ : AEtat) {
    recevoir(kAutorisationsDeclarations, nouveau, declaration);
    recevoir(kAutorisationsRetraits, nouveau, declaration);
  }
  const double parChangement =
      (TempsProcesseurThread() - debut) / static_cast<double>(2 * AEtat.iterations());
  if (relais->GetTableRoutage().Nombre() < 2 * n) AEtat.SkipWithError("the peers were not routed");
  AEtat.counters["octets_par_pair"] =
      n ? static_cast<double>(tasApres - tasAvant) / static_cast<double>(n) : 0;
  AEtat.counters["changements"] =
      benchmark::Counter(static_cast<double>(2 * AEtat.iterations()), benchmark::Counter::kIsRate);
  AEtat.counters["us_changement"] = parChangement * 1e6;
  // The rows run in their order: N = 10 first for each isolation.
  static double GParChangementDix[2] = {0, 0};
  if (n == 10) GParChangementDix[isolation] = parChangement;
  if (const double dix = GParChangementDix[isolation]; dix > 0) {
    AEtat.counters["x_n10"] = parChangement / dix;
    if (isolation) AEtat.counters["x_objectif"] = parChangement / dix / 1.5;
  }
  relais->Fermer();
}
// Without isolation every image receives the whole table: filling 10000 peers would take
// 10^8 route copies, so that case stops at 1000.
BENCHMARK(BM_ChangementRoute)
    ->Args({10, 0})
    ->Args({1000, 0})
    ->Args({10, 1})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_DepartCanal(benchmark::State& AEtat) {
  const auto n = static_cast<size_t>(AEtat.range(0));
  const bool isolation = AEtat.range(1) != 0;
  auto relais = CreerReference<TInterlocuteur>(
      TypeOptionsInterlocuteur{.Roles = 1, .Isolation = isolation, .IdIsolation = NouveauGuid()});
  auto serveur = NouvelInterlocuteur();
  ConnecterInterlocuteurs(IPtr<IInterlocuteur>(relais.get()), IPtr<IInterlocuteur>(serveur.get()));
  // Nothing goes out: the channel's end is closed to sending.
  auto canal = CreerReference<TBoutCanalMemoire>(TJson::object());
  canal->Ouvert = false;
  const IPtr<IIntermediaire> etape(static_cast<IIntermediaire*>(canal.get()));
  TypeInfoInterlocuteursConnectesPortableEtDeclarant message{NouveauGuid(), {}};
  for (size_t i = 0; i < n; ++i) {
    const TGUID pair = NouveauGuid();
    message.InfoConnectes.push_back({pair,
                                     pair,
                                     pair,
                                     message.IdInterlocuteurDeclarant,
                                     1,
                                     NouveauRefJsonObject(),
                                     TGUID(),
                                     {{nullptr, true, pair, nullptr}}});
  }
  const TBytes declaration = EcrireDeclarationsRoutage(message);
  double depart = 0;
  int64_t allocations = 0;
  for (auto _ : AEtat) {
    relais->TraiterMessage(etape, message.IdInterlocuteurDeclarant, kCibleDeclarationsRoutage, 0,
                           kAutorisationsDeclarations, declaration);
    canal->Envoyes.clear();
    // The thread's processor time: the machine may be shared, and the bound is a ratio. What the
    // channel's close does: the routes it carried listed, then withdrawn. (Nothing else reads the
    // table: a writable access would give the images their copies first.)
    const int64_t allocationsAvant = GAllocations.load();
    const double debut = TempsProcesseurThread();
    const TypeInfosInterlocuteursConnectes routes = relais->GetInterlocuteursConnectesPar(etape);
    relais->RetirerInterlocuteursConnectes(routes, etape);
    depart += TempsProcesseurThread() - debut;
    allocations += GAllocations.load() - allocationsAvant;
    canal->Envoyes.clear();
    if (routes.size() < n) {
      AEtat.SkipWithError("the peers were not routed");
      break;
    }
  }
  const double parDepart = depart / static_cast<double>(AEtat.iterations());
  AEtat.counters["us_depart"] = parDepart * 1e6;
  AEtat.counters["us_par_pair"] = parDepart / static_cast<double>(n) * 1e6;
  // Constant when the withdrawal does the same work per peer, whatever its time.
  AEtat.counters["allocs_par_pair"] = static_cast<double>(allocations) /
                                      static_cast<double>(AEtat.iterations()) /
                                      static_cast<double>(n);
  // The rows run in their order: N = 100 first for each isolation.
  static double GParPairCent[2] = {0, 0};
  if (n == 100) GParPairCent[isolation] = parDepart / static_cast<double>(n);
  if (const double cent = GParPairCent[isolation]; cent > 0)
    AEtat.counters["x_n100"] = parDepart / static_cast<double>(n) / cent;
  relais->Fermer();
  serveur->Fermer();
}
BENCHMARK(BM_DepartCanal)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({4096, 0})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({4096, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
