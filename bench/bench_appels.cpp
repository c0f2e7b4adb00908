// Synchronous remote calls between a client and a server interlocutor of this process, over a
// real local socket and over TCP loopback, each beside a plain ping-pong of the same bytes over
// the same kind of socket pair. Counters: p50_us and p99_us of the calls, paire_p50_us of the
// plain round trip, x_paire_p50 their ratio; for the 1 MiB echoes, aes_4_us (two encryptions and
// two decryptions of the payload under AES-256-CBC), x_objectif (p50 over 1.5 times the plain round
// trip plus aes_4_us: at most 1 is the bound) and, with 0x400, zlib_us (deflating at the
// default level and inflating the payload, both ways) and copies_par_sens (allocations of at
// least the payload's size per call and direction, both sides together: each buffer that size
// receives one whole copy of the payload), and for every size tampons_par_sens (the bytes
// allocated per call and direction in buffers of at least 16 KiB, in payloads: a message received
// in pieces and joined counts its pieces and its joined buffer, two copies); canaux: channels open
// on the server's connector.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "CommunProduits/Communication/Connecteurs/ClesCanaux.h"
#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Intermediaires/CompressionTrames.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Communication/ServiceCommPointDAttache.h"
#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Plateforme/NomsCanauxLocaux.h"
#include "CommunProduits/Plateforme/PolitiqueMemoire.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "bench/ConnecteursBanc.h"
#include "tools/appels/BoucleAppels.h"
#include "tools/appels/MesuresAppels.h"

// Counts the allocations of at least 1 MiB, and the bytes of those of at least 16 KiB. Not
// inlined, neither side: the optimiser would otherwise pair a malloc or free it sees with the
// standard operator it knows.
inline std::atomic<int64_t> GGrandesAllocations{0};
inline std::atomic<int64_t> GOctetsTampons{0};
[[gnu::noinline]] void* operator new(size_t ATaille) {
  if (ATaille >= 1024 * 1024) GGrandesAllocations.fetch_add(1, std::memory_order_relaxed);
  if (ATaille >= 16 * 1024)
    GOctetsTampons.fetch_add(static_cast<int64_t>(ATaille), std::memory_order_relaxed);
  if (void* p = std::malloc(ATaille ? ATaille : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* APointeur) noexcept { std::free(APointeur); }
[[gnu::noinline]] void operator delete(void* APointeur, size_t) noexcept { std::free(APointeur); }

namespace {

// Sockets and locks under a folder of the run, never the machine's.
const std::string kRacine = "/tmp/kz-bench-" + std::to_string(getpid());
const bool kRacineDefinie = [] {
  setenv("VEVEZOQOV_RACINE", kRacine.c_str(), 1);
  std::atexit([] {
    std::error_code erreur;
    std::filesystem::remove_all(kRacine, erreur);
  });
  return true;
}();
// The programs' own, before the first thread: large buffers stay on the heap.
const bool kPolitiqueMemoire = (AppliquerPolitiqueMemoire(), true);

constexpr int32_t kCleInterne = 0x100;
constexpr int32_t kCompression = 0x400;
constexpr size_t kTailleGrande = 1024 * 1024;
// The frame's and the call's headers, added to the payload in the plain round trip.
constexpr size_t kEnTetes = 128;

KZ_INTERFACE_INVOCABLE(IServiceBancAppels, "{742B4725-D0BA-4F0F-A7C6-6472FCADD322}", IInterface,
                       (Rien, void), (Echo, TBytes, (Const, TBytes, AOctets)),
                       (RienCleInterne, void), (EchoCleInterne, TBytes, (Const, TBytes, AOctets)),
                       (EchoCompresse, TBytes, (Const, TBytes, AOctets)));

class TServiceBancAppels : public TImplemente<TServiceInvocable, IServiceBancAppels> {
 public:
  KZ_CLASSE(TServiceBancAppels, TServiceInvocable)
  using TImplemente::TImplemente;

  void Rien() override {}
  TBytes Echo(const TBytes& AOctets) override { return AOctets; }
  void RienCleInterne() override {}
  TBytes EchoCleInterne(const TBytes& AOctets) override { return AOctets; }
  TBytes EchoCompresse(const TBytes& AOctets) override { return AOctets; }

 protected:
  void DeclarerProxy() override {
    IPtr<IInfoServiceInvocable> info = DecrireService<IServiceBancAppels>(0);
    info->ChercherMethode(u"RienCleInterne")->SetAutorisationsSpeciales(kCleInterne);
    info->ChercherMethode(u"EchoCleInterne")->SetAutorisationsSpeciales(kCleInterne);
    info->ChercherMethode(u"EchoCompresse")->SetAutorisationsSpeciales(kCompression);
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceBancAppels>(info, kTypeClientTous,
                                                                           false));
  }
};

// One for the process: its end stops the application's idle services for good.
const IPtr<IAttente>& AttenteBanc() {
  static const IPtr<IAttente> attente = CreerReference<IAttente, TAttenteApplicationConsole>();
  return attente;
}

void InitialiserBancAppels() {
  static const bool initialise = [] {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
    TRegistreServicesInvocables::Enregistrer<IServiceBancAppels>();
    // Room for a thousand channels, both ends in this process.
    rlimit limite;
    if (getrlimit(RLIMIT_NOFILE, &limite) == 0) {
      limite.rlim_cur = limite.rlim_max;
      setrlimit(RLIMIT_NOFILE, &limite);
    }
    return true;
  }();
  (void)initialise;
}

IPtr<IInterlocuteur> PremiereImage(TInterlocuteur& AInterlocuteur) {
  for (const IPtr<IInterlocuteur>& interlocuteur : AInterlocuteur.GetInterlocuteursAccessibles())
    if (interlocuteur->EstImage()) return interlocuteur;
  return nullptr;
}

// A server on a local socket and a TCP listener, a client on one of them, the channel under a
// session key, on this process's application thread.
class TBancAppels {
 public:
  explicit TBancAppels(bool ATcp) {
    InitialiserBancAppels();
    FNomTube = u"\\\\.\\pipe\\Morvane\\Banc\\Appels\\" + DepuisUtf8(std::to_string(++GNumero));
    const auto [connecteurServeur, connecteurClient] =
        CreerConnecteursBanc(FAttente, FFabrique, ATcp, FNomTube);
    FServeur = Interlocuteur(connecteurServeur);
    FService = CreerServiceInvocable<TServiceBancAppels>(FServeur->GetListeProxies());
    FServeur->ActiverConnecteur(true);
    FClient = Interlocuteur(connecteurClient);
    FClient->ActiverConnecteur(true);
    AttendreQue(FAttente, [&] { return PremiereImage(*FClient) && PremiereImage(*FServeur); });
    FImage = PremiereImage(*FClient);
    FImage->ChargerProxies(nullptr);
    Distant = FImage->GetListeProxies().TryGetService<IServiceBancAppels>();
    const TBytes cle(32, 0x17);
    DefinirCleCanalOuErreur(PremiereImage(*FServeur), cle);
    DefinirCleCanalOuErreur(FImage, cle);
  }
  ~TBancAppels() {
    for (int fd : FCanauxMuets) close(fd);
    Distant = nullptr;
    FService = nullptr;
    FImage->DechargerProxies(nullptr);
    FImage = nullptr;
    for (const auto& interlocuteur : {FClient, FServeur}) {
      const IPtr<IConnecteurInterlocuteur> connecteur = interlocuteur->GetConnecteur();
      interlocuteur->Fermer();
      if (const auto service = Supports<IConnecteurServiceCommunication>(connecteur))
        service->Detacher();
    }
  }

  // Silent channels on the server's local socket, up to ANombre channels in all on its connector.
  void OuvrirCanauxMuets(int ANombre) {
    String chemin;
    CheminSocketLocal(FNomTube, chemin);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, EnUtf8(chemin).c_str(), sizeof adresse.sun_path - 1);
    for (int i = 1; i < ANombre; ++i) {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0) {
        close(fd);
        break;
      }
      FCanauxMuets.push_back(fd);
    }
    AttendreQue(FAttente,
                [&] { return FServeur->GetListeIntermediaires().size() >= FCanauxMuets.size(); });
  }

  IPtr<IServiceBancAppels> Distant;

 private:
  IPtr<TInterlocuteurServiceCommunication> Interlocuteur(
      const IPtr<IConnecteurServiceCommunication>& AConnecteur) {
    return CreerReference<TInterlocuteurServiceCommunication>(3, AConnecteur, nullptr, false,
                                                              nullptr, nullptr);
  }

  static inline int GNumero = 0;
  const IPtr<IAttente> FAttente = AttenteBanc();
  IPtr<IFabriqueInvocateursInterlocuteurs> FFabrique{
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientTous, FAttente, nullptr)};
  String FNomTube;
  IPtr<TInterlocuteurServiceCommunication> FServeur;
  IPtr<TInterlocuteurServiceCommunication> FClient;
  IPtr<TServiceBancAppels> FService;
  IPtr<IInterlocuteur> FImage;
  std::vector<int> FCanauxMuets;
};

// A call routed as the relay routes a client's: the client's channel ends at one interlocutor of
// the relay, joined in this process to a second one whose channel leads to the server; each
// channel under its own session key, both on TCP loopback. The relay connects first, as it does.
class TBancAppelsRoutes {
 public:
  TBancAppelsRoutes() {
    InitialiserBancAppels();
    const auto [ecouteServeur, versServeur] = CreerConnecteursBanc(FAttente, FFabrique, true, {});
    const auto [ecouteRelais, versRelais] = CreerConnecteursBanc(FAttente, FFabrique, true, {});
    FServeur = Interlocuteur(ecouteServeur, false);
    FService = CreerServiceInvocable<TServiceBancAppels>(FServeur->GetListeProxies());
    FServeur->ActiverConnecteur(true);
    // The clients' side isolated, as the relay's: clients do not see each other.
    FRelaisClients = Interlocuteur(ecouteRelais, true);
    FRelaisServeur = Interlocuteur(versServeur, false);
    ConnecterInterlocuteurs(Comme(FRelaisClients), Comme(FRelaisServeur));
    FRelaisServeur->ActiverConnecteur(true);
    Relier(FRelaisServeur, FServeur, TBytes(32, 0x17));
    FRelaisClients->ActiverConnecteur(true);
    FClient = Interlocuteur(versRelais, false);
    FClient->ActiverConnecteur(true);
    Relier(FClient, FRelaisClients, TBytes(32, 0x29));
    AttendreQue(FAttente, [&] { return ImageDe(*FClient, *FServeur) != nullptr; });
    FImage = ImageDe(*FClient, *FServeur);
    FImage->ChargerProxies(nullptr);
    Distant = FImage->GetListeProxies().TryGetService<IServiceBancAppels>();
  }
  ~TBancAppelsRoutes() {
    Distant = nullptr;
    FService = nullptr;
    FImage->DechargerProxies(nullptr);
    FImage = nullptr;
    DeconnecterInterlocuteurs(Comme(FRelaisClients), Comme(FRelaisServeur));
    for (const auto& interlocuteur : {FClient, FRelaisClients, FRelaisServeur, FServeur}) {
      const IPtr<IConnecteurInterlocuteur> connecteur = interlocuteur->GetConnecteur();
      interlocuteur->Fermer();
      if (const auto service = Supports<IConnecteurServiceCommunication>(connecteur))
        service->Detacher();
    }
  }

  IPtr<IServiceBancAppels> Distant;

 private:
  using TInterlocuteurBanc = IPtr<TInterlocuteurServiceCommunication>;

  TInterlocuteurBanc Interlocuteur(const IPtr<IConnecteurServiceCommunication>& AConnecteur,
                                   bool AIsolation) {
    return CreerReference<TInterlocuteurServiceCommunication>(3, AConnecteur, nullptr, AIsolation,
                                                              nullptr, nullptr);
  }
  static IPtr<IInterlocuteur> Comme(const TInterlocuteurBanc& AInterlocuteur) {
    return IPtr<IInterlocuteur>(AInterlocuteur.get());
  }
  // AChez's image of AVu, once it declared itself there.
  static IPtr<IInterlocuteur> ImageDe(TInterlocuteur& AChez, TInterlocuteur& AVu) {
    for (const IPtr<IInterlocuteur>& image : AChez.GetInterlocuteursAccessibles())
      if (image->EstImage() && image->GetIdInterlocuteurOrig() == AVu.GetIdentifiant())
        return image;
    return nullptr;
  }
  // The channel between A and B, once each sees the other, keyed from both ends.
  void Relier(const TInterlocuteurBanc& A, const TInterlocuteurBanc& B, const TBytes& ACle) {
    AttendreQue(FAttente, [&] { return ImageDe(*A, *B) && ImageDe(*B, *A); });
    DefinirCleCanalOuErreur(ImageDe(*A, *B), ACle);
    DefinirCleCanalOuErreur(ImageDe(*B, *A), ACle);
  }

  const IPtr<IAttente> FAttente = AttenteBanc();
  // One for the relay's two connectors, as the relay has.
  IPtr<IFabriqueInvocateursInterlocuteurs> FFabrique{
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientTous, FAttente, nullptr)};
  TInterlocuteurBanc FServeur;
  TInterlocuteurBanc FRelaisClients;
  TInterlocuteurBanc FRelaisServeur;
  TInterlocuteurBanc FClient;
  IPtr<TServiceBancAppels> FService;
  IPtr<IInterlocuteur> FImage;
};

TBytes OctetsAleatoires(size_t ATaille) {
  std::mt19937 generateur(12345);
  TBytes octets(ATaille);
  for (uint8_t& octet : octets) octet = static_cast<uint8_t>(generateur());
  return octets;
}

// The calls, timed one by one, then as many plain round trips of the payload plus the headers.
template <class F>
void Mesurer(benchmark::State& AEtat, bool ATcp, size_t ATaille, F AAppel) {
  AAppel();
  std::vector<double> durees;
  durees.reserve(1 << 20);
  const int64_t grandes = GGrandesAllocations.load();
  const int64_t tampons = GOctetsTampons.load();
  for (auto _ : AEtat) {
    const auto debut = std::chrono::steady_clock::now();
    AAppel();
    durees.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - debut)
            .count());
  }
  AEtat.SetItemsProcessed(AEtat.iterations());
  if (ATaille > 0)
    AEtat.counters["tampons_par_sens"] = static_cast<double>(GOctetsTampons.load() - tampons) /
                                         static_cast<double>(2 * AEtat.iterations() * ATaille);
  if (ATaille >= kTailleGrande)
    AEtat.counters["copies_par_sens"] = static_cast<double>(GGrandesAllocations.load() - grandes) /
                                        static_cast<double>(2 * AEtat.iterations());
  const TStatistiques appels = Statistiques(durees);
  const TStatistiques paire = Statistiques(PingPongBrut(
      ATcp, ATaille + kEnTetes, static_cast<int>(std::min<size_t>(durees.size(), 2000)), false));
  AEtat.counters["p50_us"] = appels.P50Us;
  AEtat.counters["p99_us"] = appels.P99Us;
  AEtat.counters["paire_p50_us"] = paire.P50Us;
  AEtat.counters["x_paire_p50"] = paire.P50Us > 0 ? appels.P50Us / paire.P50Us : 0;
}

double MicrosecondesDe(const std::function<void()>& ATravail) {
  return Statistiques(Chronometrer(5, ATravail)).P50Us;
}

// Arguments: 1 for TCP, 0 for the local socket.
void BM_AppelVide(benchmark::State& AEtat) {
  TBancAppels banc(AEtat.range(0));
  Mesurer(AEtat, AEtat.range(0), 0, [&] { banc.Distant->Rien(); });
}
BENCHMARK(BM_AppelVide)->Arg(0)->Arg(1);

void BM_AppelVideCleInterne(benchmark::State& AEtat) {
  TBancAppels banc(AEtat.range(0));
  Mesurer(AEtat, AEtat.range(0), 0, [&] { banc.Distant->RienCleInterne(); });
}
BENCHMARK(BM_AppelVideCleInterne)->Arg(0)->Arg(1);

void BM_Echo64(benchmark::State& AEtat) {
  TBancAppels banc(AEtat.range(0));
  const TBytes octets = OctetsAleatoires(64);
  Mesurer(AEtat, AEtat.range(0), octets.size(), [&] { banc.Distant->Echo(octets); });
}
BENCHMARK(BM_Echo64)->Arg(0)->Arg(1);

void BM_Echo1Mio(benchmark::State& AEtat) {
  TBancAppels banc(AEtat.range(0));
  const TBytes octets = OctetsAleatoires(kTailleGrande);
  Mesurer(AEtat, AEtat.range(0), octets.size(), [&] { banc.Distant->Echo(octets); });
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAES(TBytes(32, 1), TBytes(16, 2));
  AEtat.counters["aes_4_us"] = MicrosecondesDe([&] {
    for (int i = 0; i < 2; ++i)
      benchmark::DoNotOptimize(chiffreur->Dechiffrer(chiffreur->Chiffrer(octets)));
  });
  // The bound set for this case: 1.5 times the plain round trip plus the four AES passes.
  AEtat.counters["x_objectif"] =
      AEtat.counters["p50_us"] /
      (1.5 * (AEtat.counters["paire_p50_us"] + AEtat.counters["aes_4_us"]));
}
BENCHMARK(BM_Echo1Mio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Echo1MioCleInterne(benchmark::State& AEtat) {
  TBancAppels banc(AEtat.range(0));
  const TBytes octets = OctetsAleatoires(kTailleGrande);
  Mesurer(AEtat, AEtat.range(0), octets.size(), [&] { banc.Distant->EchoCleInterne(octets); });
}
BENCHMARK(BM_Echo1MioCleInterne)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Echo1MioCompresse(benchmark::State& AEtat) {
  TBancAppels banc(AEtat.range(0));
  const TBytes octets = OctetsAleatoires(kTailleGrande);
  Mesurer(AEtat, AEtat.range(0), octets.size(), [&] { banc.Distant->EchoCompresse(octets); });
  TCompressionTrames compression;
  AEtat.counters["zlib_us"] = MicrosecondesDe([&] {
    for (int i = 0; i < 2; ++i)
      benchmark::DoNotOptimize(
          compression.Decompresser(compression.Compresser(octets), 2 * kTailleGrande));
  });
}
BENCHMARK(BM_Echo1MioCompresse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Cost of one call with that many channels open on the server's connector.
void BM_AppelVideCanauxOuverts(benchmark::State& AEtat) {
  TBancAppels banc(false);
  banc.OuvrirCanauxMuets(static_cast<int>(AEtat.range(0)));
  Mesurer(AEtat, false, 0, [&] { banc.Distant->Rien(); });
  AEtat.counters["canaux"] = static_cast<double>(AEtat.range(0));
}
BENCHMARK(BM_AppelVideCanauxOuverts)->Arg(1)->Arg(100)->Arg(1000);

// What the relay cannot avoid for one message of AOctets, in µs: deciphered and ciphered again
// (two AES-256-CBC passes) and, with 0x400, inflated and deflated again.
double PrimitivesUnSensUs(const TBytes& AOctets, bool ACompresse) {
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAES(TBytes(32, 1), TBytes(16, 2));
  TCompressionTrames compression;
  const TBytes chiffre =
      chiffreur->Chiffrer(ACompresse ? compression.Compresser(AOctets) : AOctets);
  return MicrosecondesDe([&] {
    TBytes clair = chiffreur->Dechiffrer(chiffre);
    if (ACompresse) clair = compression.Compresser(compression.Decompresser(clair, AOctets.size()));
    benchmark::DoNotOptimize(chiffreur->Chiffrer(clair));
  });
}

// The echoes a second that those primitives allow one thread, both ways of each echo: the bound
// of the relay's throughput with the real cipher, which bench/relais/mesurer-relais.sh reads. The
// payload is that of client-appels' load. Arguments: the payload's size, 1 for 0x400.
void BM_PrimitivesRelais(benchmark::State& AEtat) {
  const TBytes octets(static_cast<size_t>(AEtat.range(0)), 0x5A);
  std::vector<double> mesures;
  for (auto _ : AEtat) mesures.push_back(PrimitivesUnSensUs(octets, AEtat.range(1) != 0));
  const double unSens = Statistiques(mesures).P50Us;
  AEtat.counters["primitives_us"] = 2 * unSens;
  AEtat.counters["appels_par_s_max"] = unSens > 0 ? 1e6 / (2 * unSens) : 0;
}
BENCHMARK(BM_PrimitivesRelais)
    ->ArgsProduct({{256 * 1024}, {0, 1}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// One echo routed through the relay's two interlocutors beside the same echo direct, both in this
// run. The relay's share (relais_us: routed p50 less direct p50) is set against what it cannot
// avoid, both ways (primitives_us): the payload deciphered and ciphered again, two AES-256-CBC
// passes, and with 0x400 inflated and deflated again; plus one more plain round trip of the
// payload for the hop (paire_p50_us). The bound set: x_objectif, relais_us over 1.5 times those
// two together, at most 1; x_direct, routed p50 over direct p50. For 1 MiB, copies_par_sens_direct
// beside copies_par_sens, and their difference copies_relais_par_sens: the payload-sized buffers
// the relay's hop allocates per call and direction (a thread's reused scratch buffer is not one);
// likewise tampons_par_sens_direct and tampons_relais_par_sens for every size.
// Arguments: the payload's size, 1 for 0x400.
void BM_EchoRoute(benchmark::State& AEtat) {
  const size_t taille = static_cast<size_t>(AEtat.range(0));
  const bool compresse = AEtat.range(1) != 0;
  const TBytes octets = OctetsAleatoires(taille);
  const auto echo = [&](IServiceBancAppels& AService) {
    benchmark::DoNotOptimize(compresse ? AService.EchoCompresse(octets) : AService.Echo(octets));
  };
  {
    TBancAppelsRoutes banc;
    Mesurer(AEtat, true, taille, [&] { echo(*banc.Distant); });
  }
  TBancAppels direct(true);
  echo(*direct.Distant);
  const int64_t grandes = GGrandesAllocations.load();
  const int64_t tampons = GOctetsTampons.load();
  const int nombre = static_cast<int>(std::clamp<int64_t>(AEtat.iterations(), 20, 2000));
  const double directP50 = Statistiques(Chronometrer(nombre, [&] { echo(*direct.Distant); })).P50Us;
  AEtat.counters["tampons_par_sens_direct"] =
      static_cast<double>(GOctetsTampons.load() - tampons) / (2.0 * nombre * taille);
  AEtat.counters["tampons_relais_par_sens"] =
      AEtat.counters["tampons_par_sens"] - AEtat.counters["tampons_par_sens_direct"];
  if (taille >= kTailleGrande) {
    AEtat.counters["copies_par_sens_direct"] =
        static_cast<double>(GGrandesAllocations.load() - grandes) / (2.0 * nombre);
    AEtat.counters["copies_relais_par_sens"] =
        AEtat.counters["copies_par_sens"] - AEtat.counters["copies_par_sens_direct"];
  }

  const double unSens = PrimitivesUnSensUs(octets, compresse);
  const double relais = AEtat.counters["p50_us"] - directP50;
  AEtat.counters["direct_p50_us"] = directP50;
  AEtat.counters["x_direct"] = directP50 > 0 ? AEtat.counters["p50_us"] / directP50 : 0;
  AEtat.counters["relais_us"] = relais;
  AEtat.counters["primitives_us"] = 2 * unSens;
  AEtat.counters["x_objectif"] = relais / (1.5 * (2 * unSens + AEtat.counters["paire_p50_us"]));
}
BENCHMARK(BM_EchoRoute)
    ->ArgsProduct({{64 * 1024, 256 * 1024, kTailleGrande}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
