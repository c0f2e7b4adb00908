// Costs of the communication thread, side by side with their physical bounds:
// - cutting framed streams into messages against memcpy of the same bytes;
// - a round trip through two communication services of one process over a pair of local
//   channels (echo subscriber, application loop driven by the wait service) against a plain
//   ping-pong of the same framed bytes between two threads;
// - the memory and wake-ups of 1000 idle channels on one sequencer.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "CommunProduits/Communication/DecoupeurFlux.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Communication/ServiceCommPointDAttache.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Plateforme/EntreesSorties.h"
#include "CommunProduits/Plateforme/NomsCanauxLocaux.h"
#include "CommunProduits/Transports/PointDAttacheTubesNommes.h"
#include "bench/TempsProcesseur.h"
#include "tests/Support/FluxEncadre.h"
#include "tests/Support/PointsDAttacheEssai.h"

namespace {

using THorlogeBanc = std::chrono::steady_clock;

int64_t MaintenantNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             THorlogeBanc::now().time_since_epoch())
      .count();
}

// A stream of framed messages of one size, about 32 MiB.
std::vector<uint8_t> FluxDeMessages(size_t ATaille) {
  const size_t nombre = std::max<size_t>(8, (32 << 20) / (ATaille + 16));
  std::vector<uint8_t> message(ATaille, 0x5A);
  std::vector<uint8_t> flux;
  flux.reserve(nombre * (ATaille + 16));
  for (size_t i = 0; i < nombre; ++i) AjouterEncadre(flux, message);
  return flux;
}

// The messages of the stream delivered from reads of ALecture bytes at most.
void BM_Decouper(benchmark::State& AEtat) {
  const size_t taille = static_cast<size_t>(AEtat.range(0));
  const size_t lecture = static_cast<size_t>(AEtat.range(1));
  const std::vector<uint8_t> flux = FluxDeMessages(taille);
  for (auto _ : AEtat) {
    TDecoupeurFlux decoupeur(64 << 20);
    size_t position = 0, messages = 0;
    while (position < flux.size()) {
      const std::span<uint8_t> zone = decoupeur.ZoneLecture();
      const size_t n = std::min({zone.size(), lecture, flux.size() - position});
      std::memcpy(zone.data(), flux.data() + position, n);
      position += n;
      decoupeur.Recevoir(n);
      TBytes message;
      while (decoupeur.Extraire(message) == TDecoupeurFlux::TypeDecoupe::Message) {
        benchmark::DoNotOptimize(message.data());
        ++messages;
        message = TBytes();
      }
    }
    benchmark::DoNotOptimize(messages);
  }
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations() * flux.size()));
}
BENCHMARK(BM_Decouper)
    ->ArgsProduct({{512, 1 << 20}, {1, 7, 16384, 1 << 20}})
    ->Unit(benchmark::kMillisecond);

// The same bytes copied by memcpy into a buffer that is reused, 1 MiB at a time.
void BM_MemcpyFlux(benchmark::State& AEtat) {
  const std::vector<uint8_t> flux = FluxDeMessages(static_cast<size_t>(AEtat.range(0)));
  std::vector<uint8_t> destination(1 << 20);
  for (auto _ : AEtat) {
    for (size_t position = 0; position < flux.size(); position += destination.size()) {
      const size_t n = std::min(destination.size(), flux.size() - position);
      std::memcpy(destination.data(), flux.data() + position, n);
      benchmark::DoNotOptimize(destination.data());
    }
  }
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations() * flux.size()));
}
BENCHMARK(BM_MemcpyFlux)->Arg(512)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void PublierPercentiles(benchmark::State& AEtat, std::vector<int64_t>& ALatences) {
  if (ALatences.empty()) return;
  std::sort(ALatences.begin(), ALatences.end());
  auto percentile = [&](double p) {
    return static_cast<double>(ALatences[static_cast<size_t>(p * (ALatences.size() - 1))]) / 1000;
  };
  AEtat.counters["p50_us"] = percentile(0.50);
  AEtat.counters["p99_us"] = percentile(0.99);
}

// Echoes every message back on its channel.
class TAbonneEcho final : public TImplemente<TObjetInterfacable, IAbonneCommunication> {
 public:
  KZ_CLASSE(TAbonneEcho, TObjetInterfacable)
  TAbonneEcho(IServiceCommunication* AService, bool AEcho)
      : TImplemente(true), FService(AService), FEcho(AEcho) {}
  int64_t Recus = 0;
  bool Ouvert = false;

  void TraiterActivation() override {}
  void TraiterDesactivation() override {}
  void TraiterOuvertureCanal(uint64_t, const String&) override { Ouvert = true; }
  void TraiterFermetureCanal(uint64_t) override {}
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  void TraiterReceptionDonnees(uint64_t ACanal, TBytes& ADonnees) override {
    ++Recus;
    if (FEcho) FService->DemanderEnvoiDonnees(ACanal, std::move(ADonnees), 0);
  }
  void TraiterErreur(uint64_t, const String&, TypeGraviteErreurCommunication) override {}
  void TraiterTrace(const String&) override {}

 private:
  IServiceCommunication* FService;  // lives longer than the subscriber's use
  const bool FEcho;
};

IPtr<IConditionFinDAttente> Condition(std::function<bool()> AAtteinte) {
  class TCondition final : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
   public:
    explicit TCondition(std::function<bool()> AAtteinte)
        : TImplemente(true), FAtteinte(std::move(AAtteinte)) {}
    bool EstAtteinte(bool, bool) override { return FAtteinte(); }

   private:
    std::function<bool()> FAtteinte;
  };
  return CreerReference<IConditionFinDAttente, TCondition>(std::move(AAtteinte));
}

// The subscribers' invoker a connector would give the service, with AAbonne subscribed.
void Abonner(const IPtr<IServiceCommunication>& AService, IInterface* AAbonne) {
  TGestionnaireInvocateursMultiples invocateurs(geiAbandonner);
  AService->SetAbonnes(invocateurs.GetInvocateur<IAbonneCommunication>());
  AService->GetAbonnes()->Ajouter(IPtr<IInterface>(AAbonne));
}

IPtr<IServiceCommunication> ServiceSurHandle(THandle AHandle, const IPtr<IAttente>& AAttente) {
  IPtr<IServiceCommunication> service = CreerServiceCommPointDAttache(
      CreerReference<IPointDAttacheCanauxCommunication, TPointDAttacheHandle>(AHandle), AAttente,
      true);
  TServicesApplication::Ajouter(IPtr<IServiceVesk>(service.get()), dsiIdle, psiIndifferent, false);
  return service;
}

void BM_AllerRetourServices(benchmark::State& AEtat) {
  const size_t taille = static_cast<size_t>(AEtat.range(0));
  TServicesApplication::Reinitialiser();
  {
    const auto attente = CreerReference<IAttente, TAttenteApplicationConsole>();
    THandle a, b;
    CreerPaireCanauxLocaux(false, 64 << 20, a, b);
    IPtr<IServiceCommunication> client = ServiceSurHandle(a, attente);
    IPtr<IServiceCommunication> echo = ServiceSurHandle(b, attente);
    const auto abonneClient = CreerReference<TAbonneEcho>(client.get(), false);
    const auto abonneEcho = CreerReference<TAbonneEcho>(echo.get(), true);
    Abonner(client, abonneClient->CommeInterface());
    Abonner(echo, abonneEcho->CommeInterface());
    client->Activer(true);
    echo->Activer(true);
    attente->Attendre(Condition([&] { return abonneClient->Ouvert && abonneEcho->Ouvert; }), 0);
    const TBytes message(taille, 0x5A);
    std::vector<int64_t> latences;
    for (auto _ : AEtat) {
      TBytes envoi = message;
      const int64_t attendus = abonneClient->Recus + 1;
      const int64_t debut = MaintenantNs();
      client->DemanderEnvoiDonnees(1, std::move(envoi), 0);
      attente->Attendre(Condition([&] { return abonneClient->Recus == attendus; }), 0);
      latences.push_back(MaintenantNs() - debut);
    }
    PublierPercentiles(AEtat, latences);
    TServicesApplication::Arreter(dsiIdle);
    TServicesApplication::Reinitialiser();
  }
  TServicesApplication::Reinitialiser();
}
BENCHMARK(BM_AllerRetourServices)->Arg(512)->Arg(65536)->Arg(1 << 20)->UseRealTime();

bool EcrireTout(int AFd, const uint8_t* AOctets, size_t ATaille) {
  while (ATaille > 0) {
    const ssize_t n = write(AFd, AOctets, ATaille);
    if (n <= 0) return false;
    AOctets += n;
    ATaille -= static_cast<size_t>(n);
  }
  return true;
}

bool LireTout(int AFd, uint8_t* AOctets, size_t ATaille) {
  while (ATaille > 0) {
    const ssize_t n = read(AFd, AOctets, ATaille);
    if (n <= 0) return false;
    AOctets += n;
    ATaille -= static_cast<size_t>(n);
  }
  return true;
}

// The same framed bytes between two threads with blocking reads and writes.
void BM_AllerRetourNu(benchmark::State& AEtat) {
  const size_t taille = static_cast<size_t>(AEtat.range(0));
  int fds[2];
  socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds);
  std::vector<uint8_t> trame;
  AjouterEncadre(trame, std::vector<uint8_t>(taille, 0x5A));
  std::thread echo([&] {
    std::vector<uint8_t> tampon(trame.size());
    while (LireTout(fds[1], tampon.data(), tampon.size()) &&
           EcrireTout(fds[1], tampon.data(), tampon.size())) {
    }
  });
  std::vector<uint8_t> retour(trame.size());
  std::vector<int64_t> latences;
  for (auto _ : AEtat) {
    const int64_t debut = MaintenantNs();
    EcrireTout(fds[0], trame.data(), trame.size());
    LireTout(fds[0], retour.data(), retour.size());
    latences.push_back(MaintenantNs() - debut);
  }
  shutdown(fds[0], SHUT_RDWR);
  echo.join();
  close(fds[0]);
  close(fds[1]);
  PublierPercentiles(AEtat, latences);
}
BENCHMARK(BM_AllerRetourNu)->Arg(512)->Arg(65536)->Arg(1 << 20)->UseRealTime();

int64_t MemoireResidente() {
  std::ifstream statm("/proc/self/statm");
  int64_t taille = 0, residente = 0;
  statm >> taille >> residente;
  return residente * sysconf(_SC_PAGESIZE);
}

// Counts the turns of the application loop.
class TAttenteComptee final : public TAttenteApplicationConsole {
 public:
  KZ_CLASSE(TAttenteComptee, TAttenteApplicationConsole)
  int64_t Etapes = 0;

 protected:
  void EtapeAttente(bool& AAttendre, bool& ATraitementsEffectues) override {
    ++Etapes;
    TAttenteApplicationConsole::EtapeAttente(AAttendre, ATraitementsEffectues);
  }
};

// N peers connected to one local server, then idle: the memory each channel holds (resident
// and allocated) and the turns of the application loop during 2 s of idleness; then they all
// leave: the processor time per closed channel, which must not grow with N.
void BM_CanauxInactifs(benchmark::State& AEtat) {
  const int canaux = static_cast<int>(AEtat.range(0));
  rlimit limite{};
  getrlimit(RLIMIT_NOFILE, &limite);
  limite.rlim_cur = limite.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limite);
  char racine[] = "/tmp/kz-banc-XXXXXX";
  setenv("VEVEZOQOV_RACINE", mkdtemp(racine), 1);
  const String nom = u"\\\\.\\pipe\\Morvane\\Banc\\Inactifs";
  String chemin;
  CheminSocketLocal(nom, chemin);
  for (auto _ : AEtat) {
    TServicesApplication::Reinitialiser();
    IPtr<TAttenteComptee> attenteComptee = CreerReference<TAttenteComptee>();
    const IPtr<IAttente> attente(attenteComptee);
    IPtr<IServiceCommunication> service = CreerServiceCommPointDAttache(
        CreerReference<IPointDAttacheCanauxCommunication, TPointDAttacheServeurTubesNommes>(
            nom, 0x40080003, 0, 255, 65536, 65536, 50, u""),
        attente, true);
    TServicesApplication::Ajouter(IPtr<IServiceVesk>(service.get()), dsiIdle, psiIndifferent,
                                  false);
    int ouverts = 0, fermes = 0;
    class TCompteOuvertures final : public TImplemente<TObjetInterfacable, IAbonneCommunication> {
     public:
      TCompteOuvertures(int& AOuverts, int& AFermes)
          : TImplemente(true), FOuverts(AOuverts), FFermes(AFermes) {}
      void TraiterActivation() override {}
      void TraiterDesactivation() override {}
      void TraiterOuvertureCanal(uint64_t, const String&) override { ++FOuverts; }
      void TraiterFermetureCanal(uint64_t) override { ++FFermes; }
      void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
      void TraiterReceptionDonnees(uint64_t, TBytes&) override {}
      void TraiterErreur(uint64_t, const String&, TypeGraviteErreurCommunication) override {}
      void TraiterTrace(const String&) override {}

     private:
      int& FOuverts;
      int& FFermes;
    };
    Abonner(service, CreerReference<TCompteOuvertures>(ouverts, fermes)->CommeInterface());
    service->Activer(true);
    malloc_trim(0);
    const int64_t residenteAvant = MemoireResidente();
    const size_t allouesAvant = mallinfo2().uordblks;
    std::vector<int> pairs;
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, EnUtf8(chemin).c_str(), sizeof adresse.sun_path - 1);
    for (int i = 0; i < canaux; ++i) {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0) {
        if (fd >= 0) close(fd);
        break;
      }
      pairs.push_back(fd);
    }
    if (pairs.size() < static_cast<size_t>(canaux)) {
      AEtat.SkipWithError("not enough descriptors: raise the hard limit");
      for (int fd : pairs) close(fd);
      TServicesApplication::Arreter(dsiIdle);
      TServicesApplication::Reinitialiser();
      break;
    }
    attente->Attendre(Condition([&] { return ouverts == canaux; }), 0);
    AEtat.counters["residente_par_canal_o"] =
        static_cast<double>(MemoireResidente() - residenteAvant) / canaux;
    AEtat.counters["allouee_par_canal_o"] =
        static_cast<double>(mallinfo2().uordblks - allouesAvant) / canaux;
    // Idle for 2 s: the turns of the loop beyond the one that starts the wait (the bench's own
    // wake-up ends it without another).
    const int64_t etapes = attenteComptee->Etapes;
    std::atomic<bool> fini = false;
    std::thread minuterie([&] {
      std::this_thread::sleep_for(std::chrono::seconds(2));
      fini = true;
      attente->Reveiller(nullptr);
    });
    attente->Attendre(Condition([&] { return fini.load(); }), 0);
    minuterie.join();
    AEtat.counters["tours_par_minute"] =
        static_cast<double>(attenteComptee->Etapes - etapes - 1) * 30;
    const double processeurAvant = TempsProcesseurProcessus();
    for (int fd : pairs) close(fd);
    attente->Attendre(Condition([&] { return fermes == canaux; }), 0);
    const double parDepart = (TempsProcesseurProcessus() - processeurAvant) / canaux;
    AEtat.counters["us_processeur_par_depart"] = parDepart * 1e6;
    // The rows run in their order: 1000 first.
    static double GParDepartMille = 0;
    if (canaux == 1000) GParDepartMille = parDepart;
    if (canaux != 1000 && GParDepartMille > 0)
      AEtat.counters["x_n1000"] = parDepart / GParDepartMille;
    TServicesApplication::Arreter(dsiIdle);
    TServicesApplication::Reinitialiser();
  }
  std::filesystem::remove_all(racine);
}
// 8,000 peers and the server's 8,000 channels stay within a hard limit of 20,000 descriptors.
BENCHMARK(BM_CanauxInactifs)
    ->Arg(1000)
    ->Arg(8000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
