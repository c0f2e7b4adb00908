// The administration login service under brute force: a refused InitialiserLogin while the
// administration-login blacklist knows 4096 machines, beside a call without argument
// (GetModeDeverrouillageSpecialHebergement) through the same path, both timed in the same run
// through the services layer (a calling proxy whose invoker hands each call to the serving
// list). Counter x_objectif: the refused call's time over the bare one's; above 2, the
// blacklist's cleaning walks too much on each call.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "bench/BancServices.h"
#include "relay/authentification/ServiceASAuthentification.h"

namespace {

using THorloge = std::chrono::steady_clock;

// Offsets the first GUID field, so each number gives a distinct machine: 0 keeps B1B1B1B1 and 4094
// gives B1B1C1AF. None of the numbers used below reaches the refused machine's DEADBEEF.
TGUID Poste(uint32_t ANumero) {
  TGUID guid{"{B1B1B1B1-0000-0000-0000-000000000000}"};
  guid.D1 += ANumero;
  return guid;
}

// One console on the endpoint's local socket, always the caller.
class TAppelantBanc final : public TImplemente<TObjetInterfacable, IAppelantAdministration> {
 public:
  KZ_CLASSE(TAppelantBanc, TObjetInterfacable)
  explicit TAppelantBanc(const TGUID& AIdBlacklistage)
      : TImplemente(true),
        FImage(CreerReference<IInterlocuteur, TInterlocuteur>(TypeOptionsInterlocuteur{
            .Roles = 0x400,
            .InfoProtection =
                NouveauRefJsonObject(TJson{{"IDBlacklistage", AIdBlacklistage.TexteUtf8()}}),
            .EstImage = true,
            .IdOrig = FId})) {}
  // The caller creates its image, so it also closes it; a temporary caller does so at the end of
  // its statement.
  ~TAppelantBanc() override { FImage->Fermer(); }

  IPtr<IInterlocuteur> GetInterlocuteur() override { return nullptr; }
  TGUID GetIdentifiant() override { return TGUID(); }
  TGUID GetIdAppelant() override { return FId; }
  // The interlocutor stage carries the image built in the constructor, and with it the
  // IDBlacklistage value; the two stages after it only state a named pipe.
  TypeItineraire GetItineraire() override {
    return {TypeInfoEtapeItineraire::DInterlocuteur(FImage),
            {NouveauRefJsonObject(TJson{{"type", "namedpipe"}}), false, TGUID(), nullptr},
            {NouveauRefJsonObject(TJson{{"type", "namedpipe"}}), false, TGUID(), nullptr}};
  }
  TBytes ChiffrerCanal() override { return {}; }
  void AnnulerChiffrementCanal() override {}
  void Deconnecter() override {}

 private:
  // Must stay declared before FImage: members are initialised in declaration order, and the
  // image's IdOrig reads this value.
  const TGUID FId{"{C0C0C0C0-0000-0000-0000-000000000001}"};
  const IPtr<IInterlocuteur> FImage;
};

void BM_InitialiserLoginRefuse(benchmark::State& AEtat) {
  BancServices::InitialiserModules();
  // The process id keeps simultaneous runs from sharing a directory.
  const std::filesystem::path dossier = std::filesystem::temp_directory_path() /
                                        ("kz-banc-authentification-" + std::to_string(getpid()));
  {
    const auto blacklist =
        CreerReference<TBlacklistageAdminServeur>(nullptr, DepuisUtf8(dossier.string()));
    // The machine's identity is passed as a separate argument, so one itinerary with an empty GUID
    // serves for all the machines.
    const TypeItineraire itineraire = TAppelantBanc(TGUID()).GetItineraire();
    // Stops one short of the maximum, leaving the last place to the refused machine: with 4096
    // places, i runs from 0 to 4094 and registers 4095 machines.
    for (uint32_t i = 0; i + 1 < TBlacklistageAdminServeur::kNombreMaxPostes; ++i)
      blacklist->PeutDemanderAuthentification(Poste(i), itineraire);
    // The caller's machine, refused.
    const TGUID refuse{"{DEADBEEF-0000-0000-0000-000000000000}"};
    blacklist->PeutDemanderAuthentification(refuse, itineraire);
    // Records failures up to the initial threshold, all before the service is called, so that the
    // first login request already meets a refusal.
    for (int i = 0; i < TBlacklistageAdminServeur::kSeuilInitial; ++i)
      blacklist->EnregistrerTentative(refuse, itineraire, false);

    TListeProxiesServicesInvocables serveur;
    // The caller carries the GUID blocked above. Several collaborators are null, so timing another
    // method may require supplying them first.
    CreerServiceInvocable<TServiceASAuthentification>(
        serveur, TypeParametresServiceASAuthentification{
                     .Appelant = CreerReference<IAppelantAdministration, TAppelantBanc>(refuse),
                     .Blacklistage = IPtr<IBlacklistageAdminServeur>(blacklist.get()),
                     .Sessions = nullptr,
                     .BaseUtilisateurs = nullptr,
                     .Fournisseur = nullptr,
                     .DeverrouillageHebergement = nullptr,
                     .InformationsHebergement = nullptr,
                     .ModeDroits = mdaSuperAdministrateur,
                     .SuperAdministrateurACreer = false});
    // Both measured methods go through this one proxy, so the dispatch cost weighs on both sides
    // of the ratio.
    IPtr<IProxyServiceInvocable> proxy =
        TProxyGeneriqueServiceInvocable::CreerPour<IServiceASAuthentification>(
            DescriptionServiceASAuthentification(), kTypeClientTous, false);
    proxy->SetInvocateur(
        CreerReference<IInvocateurService, BancServices::TInvocateurDirect>(serveur));
    const IPtr<IServiceASAuthentification> distant = Supports<IServiceASAuthentification>(proxy);
    // An empty answer is the refusal. Without this check the loop could time admitted logins and
    // still report a plausible ratio.
    if (!distant->InitialiserLogin().empty()) AEtat.SkipWithError("the machine was admitted");

    const THorloge::time_point debut = THorloge::now();
    for (auto _ : AEtat) benchmark::DoNotOptimize(distant->InitialiserLogin());
    const double refuses = std::chrono::duration<double>(THorloge::now() - debut).count();
    const THorloge::time_point depart = THorloge::now();
    // Repeats the count of the finished loop, so the two totals compare without dividing by calls.
    // It runs outside the library's loop, whose reported time therefore covers refusals only.
    for (benchmark::IterationCount i = 0; i < AEtat.iterations(); ++i)
      benchmark::DoNotOptimize(distant->GetModeDeverrouillageSpecialHebergement());
    const double nus = std::chrono::duration<double>(THorloge::now() - depart).count();
    // For example, 60 ms of refusals over 40 ms of bare calls gives 1.5; a zero denominator gives
    // 0.
    AEtat.counters["x_objectif"] = nus > 0 ? refuses / nus : 0;
    AEtat.counters["postes"] = static_cast<double>(blacklist->NombrePostes());
    serveur.Vider();
  }
  // Runs after the inner block has ended, once the local references to the blacklist using this
  // directory are gone.
  std::filesystem::remove_all(dossier);
}
// A fixed count spares the library's calibration runs, each of which would refill the blacklist.
BENCHMARK(BM_InitialiserLoginRefuse)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
