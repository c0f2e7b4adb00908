/*
 * Drives one share of the load clients from a single epoll loop. Executer opens connections a few
 * at a time, and SurEvenement, Lire and Traiter move each client through declaration, proxy
 * loading and key installation until Regler marks it ready. Once FCommandes.DebutDebit is set,
 * AppelsProgrammes sends calls to the ready clients on a fixed timetable and Traiter records their
 * latencies in FResultats. The clients belong to the loop's thread; FCommandes, FRegle and
 * Reveiller are its links with other threads. A failure costs one client, through Echouer, and the
 * loop carries on.
 */
#include "tools/charge-relais/BoucleChargeRelais.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Communication/EnTeteFlux.h"
#include "CommunProduits/Communication/Interlocuteurs/DeclarationsRoutage.h"
#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Communication/Intermediaires/ChiffreursTrames.h"
#include "CommunProduits/Communication/Services/BlocDonneesAnnexes.h"
#include "CommunProduits/Communication/Services/ProxyServiceInvocable.h"
#include "CommunProduits/Securite/Crypto/Aleatoire.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Systeme/Versions.h"
#include "CommunProduits/Transports/DescriptionsCanaux.h"
#include "CommunProduits/Transports/PointDAttacheSockets.h"

namespace {

// The main server among the routes a product client hears.
constexpr int32_t kRoleServeurPrincipal = 2;
// A product client's own roles.
constexpr int32_t kRolesClientProduit = 1;
// The first channel of a client's communication service.
constexpr uint64_t kCanalClient = 1;
// Connections being made at once per loop: enough to keep the relay's accept loop busy, few
// enough for its listen backlog.
constexpr uint32_t kConnexionsEnVol = 64;
// The epoll tag of the wake-up descriptor. Clients are tagged with their index in FClients, so no
// index may reach this value.
constexpr uint32_t kReveil = UINT32_MAX;
constexpr size_t kTailleLecture = 65536;

// Monotonic time, immune to clock changes. DebutDebit is compared with it and so must come from
// the same clock.
int64_t MaintenantNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The description of client ANumero: a product client's, on the machine "Poste<n>". The
// machine's other facts are read once.
class TInfosPostes {
 public:
  TInfosPostes()
      : FInformation(CreerReference<IInformationApplication, TInformationApplication>(
            u"QOV", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Client,
            VersionExecutable(), PlateformeExecutable(), TypePaysDistribution::FRANCE,
            kSourceEnvironnementAucune)) {
    const TSourcesInfoPoste& systeme = SourcesInfoPosteSysteme();
    // Read at each call, so it follows the FPoste that Info has just set, while the other sources
    // return values captured once. The lambda holds this, which is why the object must not be
    // copied.
    FSources.NomPoste = [this] { return FPoste; };
    FSources.IdSession = [v = systeme.IdSession()] { return v; };
    FSources.Utilisateur = [v = systeme.Utilisateur()] { return v; };
    FSources.Executable = [v = systeme.Executable()] { return v; };
    FSources.LigneDeCommande = [v = systeme.LigneDeCommande()] { return v; };
    FSources.ProcessId = [v = systeme.ProcessId()] { return v; };
    FSources.AdresseMac = [v = systeme.AdresseMac()] { return v; };
    FSources.AdressesIP = [v = systeme.AdressesIP()] { return v; };
    FSources.InformationsOS = [v = systeme.InformationsOS()] { return v; };
  }
  TInfosPostes(const TInfosPostes&) = delete;
  TInfosPostes& operator=(const TInfosPostes&) = delete;

  IPtr<IRefJsonObject> Info(uint32_t ANumero) {
    FPoste = u"Poste" + DepuisUtf8(std::to_string(ANumero));
    return TUtilitaireInfoProtection::ConstruireInfoStd(*FInformation, FSources);
  }

 private:
  IPtr<IInformationApplication> FInformation;
  TSourcesInfoPoste FSources;
  String FPoste;
};

thread_local TInfosPostes* tInfosPostes = nullptr;

// The bytes each echo carries: a pattern the answer must hold whole.
TBytes OctetsEcho(size_t ATaille) {
  TBytes octets(ATaille);
  // The pattern starts 3, 10, 17 and wraps at 256: index 37 gives 262, stored as 6. As 7 is odd,
  // it repeats only after 256 bytes.
  for (size_t i = 0; i < ATaille; ++i) octets[i] = static_cast<uint8_t>(i * 7 + 3);
  return octets;
}

}  // namespace

struct TBoucleChargeRelais::TClient {
  // The normal path runs in this order from Attente to Pret. With ConnexionsSeules a client
  // becomes ready as soon as it is connected; with no echo size it skips Cle. Perdu can follow any
  // other state and is final.
  enum class TypeEtat { Attente, Connexion, Route, Chargement, Cle, Pret, Perdu };
  uint32_t Numero = 0;
  int Fd = -1;
  TypeEtat Etat = TypeEtat::Attente;
  TGUID Id;
  TGUID Serveur;
  int32_t ProchainEchange = 1;
  // Calls waiting for their answer.
  struct TAppel {
    int32_t Echange;
    int64_t PrevuNs;  // when it was due
    int Phase;        // of the open loop, or one of the two below
  };
  static constexpr int kPhaseChargement = -1;
  static constexpr int kPhaseCle = -2;
  // Calls sent and not yet answered. Answers are matched by exchange number, so they may come back
  // in any order.
  std::vector<TAppel> EnCours;
  // The session key on its way, then its cipher.
  TBytes Cle;
  IPtr<IChiffreur> Session;
  TBytes Recu;
  TBytes AEcrire;
};

TBoucleChargeRelais::TBoucleChargeRelais(const TOptionsChargeRelais& AOptions,
                                         TCommandesChargeRelais& ACommandes, uint32_t APremier,
                                         uint32_t APas)
    : FOptions(AOptions),
      FCommandes(ACommandes),
      FAppel(AppelChargementProxies(kTypeClientTous)),
      FOctetsEcho(OctetsEcho(AOptions.TailleEcho)),
      FEcho(AOptions.TailleEcho ? AppelEcho(FOctetsEcho) : TypeAppelChargeRelais()),
      FEpoll(epoll_create1(EPOLL_CLOEXEC)),
      FReveil(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      FTampon(kTailleLecture) {
  // One slot per rate, because a call's phase number is used directly as an index here.
  FResultats.Debits.resize(AOptions.Debits.size());
  if (FEpoll < 0 || FReveil < 0) throw Exception(u"epoll ou eventfd refusé");
  epoll_event evenement{EPOLLIN, {.u32 = kReveil}};
  epoll_ctl(FEpoll, EPOLL_CTL_ADD, FReveil, &evenement);
  // The clients are dealt out by stride: with 10 clients, a first of 1 and a step of 4, this loop
  // gets 1, 5 and 9. FClients must not grow afterwards, as the epoll tags are positions in it.
  for (uint32_t numero = APremier; numero < AOptions.Clients; numero += APas) {
    FClients.emplace_back();
    FClients.back().Numero = numero;
  }
  FEnAttente = static_cast<uint32_t>(FClients.size());
  // A loop without clients would never reach Regler or Echouer, so it has to declare itself
  // settled here.
  if (FEnAttente == 0) FRegle.store(true, std::memory_order_release);
}

TBoucleChargeRelais::~TBoucleChargeRelais() {
  for (TClient& client : FClients)
    if (client.Fd >= 0) close(client.Fd);
  close(FReveil);
  close(FEpoll);
}

// Makes epoll_pwait2 return so that the loop rereads FCommandes; a command must therefore be
// stored before this call. The write can be ignored when it fails for a full counter, since the
// descriptor is then readable anyway.
void TBoucleChargeRelais::Reveiller() {
  const uint64_t un = 1;
  [[maybe_unused]] const ssize_t n = write(FReveil, &un, sizeof un);
}

void TBoucleChargeRelais::Executer() {
  // Built on this thread's stack and reached through the thread-local pointer, so SurEvenement may
  // only run while Executer does.
  TInfosPostes infos;
  tInfosPostes = &infos;
  std::vector<epoll_event> evenements(256);
  // Each turn tops up the connections under way, sends the calls that are due, then sleeps until
  // the next one or until an event. A connection that fails at once does not count as under way,
  // and the next client is tried in the same turn.
  while (!FCommandes.Arret.load(std::memory_order_acquire)) {
    while (FEnConnexion < kConnexionsEnVol && FProchain < FClients.size()) Connecter(FProchain++);
    const int64_t echeance = AppelsProgrammes(MaintenantNs());
    timespec delai{};
    // timespec wants the nanoseconds below one second: 2500000000 becomes 2 s and 500000000 ns. A
    // negative result means nothing is scheduled, and the wait has no time limit.
    if (echeance >= 0) {
      delai.tv_sec = echeance / 1000000000;
      delai.tv_nsec = echeance % 1000000000;
    }
    const int n = epoll_pwait2(FEpoll, evenements.data(), static_cast<int>(evenements.size()),
                               echeance >= 0 ? &delai : nullptr, nullptr);
    // An interrupted wait leaves n at -1, so the event loop below is skipped and the turn starts
    // over.
    if (n < 0 && errno != EINTR) throw Exception(u"epoll_pwait2 refusé");
    for (int i = 0; i < n; ++i) {
      if (evenements[i].data.u32 == kReveil) {
        // Reading resets the counter; otherwise this level-triggered descriptor would wake the
        // loop again at once.
        uint64_t valeur;
        [[maybe_unused]] const ssize_t lu = read(FReveil, &valeur, sizeof valeur);
        continue;
      }
      SurEvenement(evenements[i].data.u32, evenements[i].events);
    }
  }
  tInfosPostes = nullptr;
}

void TBoucleChargeRelais::Connecter(uint32_t AIndice) {
  TClient& client = FClients[AIndice];
  client.Id = NouveauGuid();
  client.Fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (client.Fd < 0) return Echouer(client, std::string("socket: ") + std::strerror(errno));
  // A source address of its own: each address has its own ephemeral ports.
  const int un = 1;
  // Leaves the choice of the port to connect, which can then reuse a port already taken towards
  // another destination. TCP_NODELAY stops small requests from being held back, which would show
  // up in the latencies.
  setsockopt(client.Fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &un, sizeof un);
  setsockopt(client.Fd, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
  sockaddr_in source{};
  source.sin_family = AF_INET;
  // Client 0 gets the second loopback address and each later client the next one. The number is
  // global rather than per loop, so loops do not share addresses.
  source.sin_addr.s_addr = htonl(0x7F000002u + client.Numero);
  if (bind(client.Fd, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0)
    return Echouer(client, std::string("bind: ") + std::strerror(errno));
  if (connect(client.Fd, reinterpret_cast<const sockaddr*>(&FOptions.Relais),
              sizeof FOptions.Relais) != 0 &&
      errno != EINPROGRESS)
    return Echouer(client, std::string("connect: ") + std::strerror(errno));
  // The state and the counter change together, and only once connect is under way: Echouer takes
  // one off FEnConnexion for a client in this state, so the earlier failures must not be in it.
  client.Etat = TClient::TypeEtat::Connexion;
  ++FEnConnexion;
  epoll_event evenement{EPOLLIN | EPOLLOUT | EPOLLRDHUP, {.u32 = AIndice}};
  epoll_ctl(FEpoll, EPOLL_CTL_ADD, client.Fd, &evenement);
}

void TBoucleChargeRelais::SurEvenement(uint32_t AIndice, uint32_t AEvenements) {
  TClient& client = FClients[AIndice];
  if (client.Fd < 0) return;
  if (client.Etat == TClient::TypeEtat::Connexion) {
    // A non-blocking connect reports its outcome through SO_ERROR. The state is still Connexion on
    // failure, so Echouer frees the slot.
    int erreur = 0;
    socklen_t longueur = sizeof erreur;
    getsockopt(client.Fd, SOL_SOCKET, SO_ERROR, &erreur, &longueur);
    if (erreur != 0) return Echouer(client, std::string("connect: ") + std::strerror(erreur));
    if (!(AEvenements & EPOLLOUT)) return;
    --FEnConnexion;
    ++FResultats.Connectes;
    FResultats.FinConnexionNs = MaintenantNs();
    client.Etat = TClient::TypeEtat::Route;
    // Writability is no longer watched from here, since an idle socket is nearly always writable
    // and would wake the loop without end. It also matches the empty AEcrire that Ecrire starts
    // from.
    epoll_event evenement{EPOLLIN | EPOLLRDHUP, {.u32 = AIndice}};
    epoll_ctl(FEpoll, EPOLL_CTL_MOD, client.Fd, &evenement);
    if (FOptions.ConnexionsSeules) return Regler(client);
    String locale, distante;
    AdressesSocketEnTexte(static_cast<THandle>(client.Fd), locale, distante);
    const IPtr<IRefJsonObject> canal = RefJsonObjectDepuisChaine(
        DescriptionSocketClient(locale, distante, kCanalClient, static_cast<THandle>(client.Fd)));
    Ecrire(client, FMessages.Declaration(client.Id, kRolesClientProduit,
                                         tInfosPostes->Info(client.Numero), canal));
    return;
  }
  // The socket has room again, so the bytes left waiting go out. This can fail and close the
  // client, hence the new test of Fd below.
  if (AEvenements & EPOLLOUT) Ecrire(client, {});
  if (client.Fd < 0 || !(AEvenements & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))) return;
  if (EstMuet(client))
    Surveiller(client);
  else
    Lire(client);
}

// The first Muets clients stop reading once the rates begin, though they stay ready and still
// receive their share of calls. Their number is the global one, so the mute clients are spread
// over the loops.
bool TBoucleChargeRelais::EstMuet(const TClient& AClient) const {
  return AClient.Numero < FOptions.Muets && AClient.Etat == TClient::TypeEtat::Pret &&
         FCommandes.DebutDebit.load(std::memory_order_acquire) != 0;
}

// Sets the watched events again from the client's present state: reading unless mute, writing only
// while bytes wait. Without the first rule, unread data would keep waking the loop for a mute
// client.
void TBoucleChargeRelais::Surveiller(TClient& AClient) {
  const uint32_t lecture = EstMuet(AClient) ? 0u : EPOLLIN | EPOLLRDHUP;
  epoll_event evenement{lecture | (AClient.AEcrire.empty() ? 0u : EPOLLOUT),
                        {.u32 = static_cast<uint32_t>(&AClient - FClients.data())}};
  // The tag is recovered from the client's position, so AClient must be an element of FClients and
  // not a copy.
  epoll_ctl(FEpoll, EPOLL_CTL_MOD, AClient.Fd, &evenement);
}

void TBoucleChargeRelais::Lire(TClient& AClient) {
  // One read per event is enough: epoll is level-triggered and reports the socket again if bytes
  // remain, which also gives the other clients their turn.
  const ssize_t n = recv(AClient.Fd, FTampon.data(), FTampon.size(), 0);
  if (n == 0) return Echouer(AClient, "fermé par le relais");
  if (n < 0) {
    if (errno == EAGAIN || errno == EINTR) return;
    return Echouer(AClient, std::string("recv: ") + std::strerror(errno));
  }
  if (FOptions.ConnexionsSeules) return;
  AClient.Recu.insert(AClient.Recu.end(), FTampon.begin(), FTampon.begin() + n);
  // Counts the bytes of complete frames. If a header announces 40 bytes and 25 have arrived, the
  // loop stops before that header and it is parsed again with the next read; what precedes it is
  // removed at the end.
  size_t lu = 0;
  try {
    while (AClient.Recu.size() - lu >= EnTeteFlux::kTaille) {
      uint32_t longueur = 0;
      if (LireEnTeteFlux(AClient.Recu.data() + lu, longueur) != TypeControleEnTeteFlux::cefValide)
        return Echouer(AClient, "en-tête de flux incorrect");
      if (AClient.Recu.size() - lu - EnTeteFlux::kTaille < longueur) break;
      // This view points into Recu, so nothing called while the frame is handled may change that
      // buffer.
      const std::span<const uint8_t> trame(AClient.Recu.data() + lu + EnTeteFlux::kTaille,
                                           longueur);
      lu += EnTeteFlux::kTaille + longueur;
      for (const TypeMessageRecuChargeRelais& message :
           FMessages.LireTrame(trame, FResultats.MessagesIgnores, AClient.Session.get())) {
        Traiter(AClient, message);
        // Traiter may have lost the client; the messages left in the frame no longer matter.
        if (AClient.Fd < 0) return;
      }
    }
  } catch (const std::exception& e) {
    return Echouer(AClient, EnUtf8(MessageException(e)));
  }
  AClient.Recu.erase(AClient.Recu.begin(), AClient.Recu.begin() + static_cast<std::ptrdiff_t>(lu));
}

void TBoucleChargeRelais::Traiter(TClient& AClient, const TypeMessageRecuChargeRelais& AMessage) {
  if (AMessage.Autorisations & kMessageDeclarations) {
    // Only the first server counts; later declarations are ignored. Within one declaration the
    // last route with the role wins.
    if (!AClient.Serveur.EstVide()) return;
    for (const TypeInfoInterlocuteurConnectePortable& route :
         LireDeclarationsRoutage(AMessage.Donnees).InfoConnectes)
      if (route.Roles & kRoleServeurPrincipal) AClient.Serveur = route.IdInterlocuteurOrig;
    if (!AClient.Serveur.EstVide() && AClient.Etat == TClient::TypeEtat::Route) {
      AClient.Etat = TClient::TypeEtat::Chargement;
      Appeler(AClient, FAppel, MaintenantNs(), TClient::kPhaseChargement);
    }
    return;
  }
  if (!(AMessage.Autorisations & kMessageReponse)) {
    // Withdrawals, probes, and calls towards a client, which a load client does not serve.
    if (AMessage.Autorisations & kMessageRequete) ++FResultats.MessagesIgnores;
    return;
  }
  const auto enCours = std::find_if(
      AClient.EnCours.begin(), AClient.EnCours.end(),
      [&](const TClient::TAppel& AAppel) { return AAppel.Echange == AMessage.IdEchange; });
  // An answer has to match a pending exchange and travel from the chosen server to this client, or
  // the client is lost.
  if (enCours == AClient.EnCours.end() || AMessage.IdSource != AClient.Serveur ||
      AMessage.IdCible != AClient.Id)
    return Echouer(AClient, "réponse inattendue");
  // Measured from the time the call was due, not from when it was sent, so delays in this loop
  // count too: due at 1000000 ns and answered at 3500000 ns gives 2500 µs.
  const double latenceUs = static_cast<double>(MaintenantNs() - enCours->PrevuNs) / 1000.0;
  // Taken before the erase, which invalidates enCours.
  const int phase = enCours->Phase;
  AClient.EnCours.erase(enCours);
  const TypeMessageReponse reponse = LireMessageReponse(AMessage.Donnees);
  const bool ok = reponse.Statut == 0 && !reponse.Donnees.empty();
  if (phase == TClient::kPhaseChargement) {
    if (!ok) return Echouer(AClient, "chargement des proxies en échec");
    FResultats.LatencesChargementUs.push_back(latenceUs);
    // Without an echo the measured call is the proxy loading itself, so the client is ready with
    // neither key nor annex data.
    if (FOptions.TailleEcho == 0) return Regler(AClient);
    AClient.Etat = TClient::TypeEtat::Cle;
    AClient.Cle = OctetsAleatoires(32);
    // The server's annex data, read once per loop: each call of its services carries it.
    if (!FGestion) {
      FGestion = GestionDonneesAnnexes(reponse.Donnees);
      if (!FGestion) return Echouer(AClient, "pas de gestion des données annexes");
      FEcho.DonneesAnnexes = EcrireBlocDonneesAnnexes(*FGestion, FEcho.Autorisations);
    }
    // The block is built for this call's own authorisations, as FEcho's was for the echo's.
    // Session is set only when the answer arrives, so this request is composed with a null cipher.
    TypeAppelChargeRelais cle = AppelInstallerCle(AClient.Cle);
    cle.DonneesAnnexes = EcrireBlocDonneesAnnexes(*FGestion, cle.Autorisations);
    return Appeler(AClient, cle, MaintenantNs(), TClient::kPhaseCle);
  }
  if (phase == TClient::kPhaseCle) {
    if (reponse.Statut != 0)
      return Echouer(AClient, "installation de la clé en échec: " +
                                  EnUtf8(OctetsEnException(reponse.Donnees, nullptr)->Message()));
    // The relay holds the key before this answer, which came after it from the server.
    AClient.Session = ChiffreurTramesSession(AClient.Cle);
    // The cipher has to be built before the key bytes are wiped. From here on Appeler and Lire
    // hand Session to FMessages for the client's traffic.
    Effacer(AClient.Cle);
    AClient.Cle.clear();
    return Regler(AClient);
  }
  // The setup phases are negative and have returned above, so phase is a valid index here. A wrong
  // answer counts as both an answer and an error, and its latency is left out.
  TResultatsDebitChargeRelais& debit = FResultats.Debits[static_cast<size_t>(phase)];
  ++debit.Reponses;
  if (reponse.Statut != 0 || !ReponseAttendue(reponse.Donnees)) {
    ++debit.Erreurs;
    return;
  }
  debit.LatencesUs.push_back(latenceUs);
}

void TBoucleChargeRelais::Appeler(TClient& AClient, const TypeAppelChargeRelais& AAppel,
                                  int64_t AProgrammeNs, int APhase) {
  // Numbers run per client from 1. The call is recorded with its due time, which Traiter later
  // subtracts.
  const int32_t echange = AClient.ProchainEchange++;
  AClient.EnCours.push_back({echange, AProgrammeNs, APhase});
  Ecrire(AClient,
         FMessages.Requete(AClient.Id, AClient.Serveur, echange, AAppel, AClient.Session.get()));
}

bool TBoucleChargeRelais::ReponseAttendue(const TBytes& ADonnees) const {
  if (FOptions.TailleEcho == 0) return !ADonnees.empty();
  // The echoed bytes, whatever the result's framing around them.
  return std::search(ADonnees.begin(), ADonnees.end(), FOctetsEcho.begin(), FOctetsEcho.end()) !=
         ADonnees.end();
}

// Sends every call that is due and returns the nanoseconds until there is more to do, or -1 when
// no rate has started or all are over.
int64_t TBoucleChargeRelais::AppelsProgrammes(int64_t AMaintenant) {
  const int64_t depart = FCommandes.DebutDebit.load(std::memory_order_acquire);
  if (depart == 0 || FOptions.Debits.empty()) return -1;
  if (AMaintenant < depart) return depart - AMaintenant;
  // Each rate takes its duration plus a pause. With 10 s and 2 s, 25 s after the start falls in
  // phase 2, which began at 24 s.
  const int64_t periode = FOptions.DureeDebitNs + FOptions.PauseDebitNs;
  const size_t phase = static_cast<size_t>((AMaintenant - depart) / periode);
  if (phase >= FOptions.Debits.size()) return -1;
  if (phase != FPhase) {
    FPhase = phase;
    FNumeroDebit = 0;
  }
  // This loop's share of the rate, as of the clients.
  const double debit = FOptions.Debits[phase] * static_cast<double>(FClients.size()) /
                       static_cast<double>(FOptions.Clients);
  const int64_t debut = depart + static_cast<int64_t>(phase) * periode;
  const int64_t fin = debut + FOptions.DureeDebitNs;
  TResultatsDebitChargeRelais& resultats = FResultats.Debits[phase];
  for (;;) {
    // Send times fixed in advance: the n-th call is due at n / rate, however late the last one.
    const int64_t prevu =
        debut + static_cast<int64_t>(static_cast<double>(FNumeroDebit) * 1e9 / debit);
    // The phase has no more calls, so the wait runs through the pause to the start of the next
    // one. A loop that is behind does not return here between overdue calls but sends them one
    // after another.
    if (prevu >= fin) return debut + periode - AMaintenant;
    if (prevu > AMaintenant) return prevu - AMaintenant;
    ++FNumeroDebit;
    // The ready clients in turn.
    TClient* client = nullptr;
    // FClientDebit carries over from call to call, so the load moves round the clients. One full
    // round without a ready client ends the search.
    for (size_t essais = 0; essais < FClients.size() && !client; ++essais) {
      TClient& candidat = FClients[FClientDebit++ % FClients.size()];
      if (candidat.Etat == TClient::TypeEtat::Pret) client = &candidat;
    }
    ++resultats.Appels;
    // With nobody ready the call is lost but still counted, as a call and as an error, and the
    // timetable moves on.
    if (!client) {
      ++resultats.Erreurs;
      continue;
    }
    Appeler(*client, FOptions.TailleEcho ? FEcho : FAppel, prevu, static_cast<int>(phase));
  }
}

void TBoucleChargeRelais::Ecrire(TClient& AClient, const TBytes& AOctets) {
  // New bytes go behind those already waiting, which keeps the frames in order; an empty AOctets
  // just flushes. The earlier state is noted so that epoll is changed only when the backlog
  // appears or disappears.
  const bool enRetard = !AClient.AEcrire.empty();
  AClient.AEcrire.insert(AClient.AEcrire.end(), AOctets.begin(), AOctets.end());
  size_t fait = 0;
  while (fait < AClient.AEcrire.size()) {
    const ssize_t n = send(AClient.Fd, AClient.AEcrire.data() + fait, AClient.AEcrire.size() - fait,
                           MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EAGAIN) break;
      return Echouer(AClient, std::string("send: ") + std::strerror(errno));
    }
    fait += static_cast<size_t>(n);
  }
  AClient.AEcrire.erase(AClient.AEcrire.begin(),
                        AClient.AEcrire.begin() + static_cast<std::ptrdiff_t>(fait));
  // Writability is watched only while bytes wait.
  if (enRetard != !AClient.AEcrire.empty()) Surveiller(AClient);
}

void TBoucleChargeRelais::Echouer(TClient& AClient, const std::string& ARaison) {
  if (FResultats.PremiereErreur.empty())
    FResultats.PremiereErreur = "Poste" + std::to_string(AClient.Numero) + ": " + ARaison;
  // The old state is used twice before it is overwritten: a connecting client gives back its slot,
  // and a ready one has already left FEnAttente and must not be taken off again.
  if (AClient.Etat == TClient::TypeEtat::Connexion) --FEnConnexion;
  const bool regle = AClient.Etat == TClient::TypeEtat::Pret;
  AClient.Etat = TClient::TypeEtat::Perdu;
  if (AClient.Fd >= 0) close(AClient.Fd);
  AClient.Fd = -1;
  ++FResultats.Echecs;
  if (!regle) {
    --FEnAttente;
    VerifierRegle();
  }
}

// Counts the client as ready and takes it off FEnAttente. Regler and Echouer together remove each
// client once, so the counter reaches 0 when every client is either ready or lost.
void TBoucleChargeRelais::Regler(TClient& AClient) {
  AClient.Etat = TClient::TypeEtat::Pret;
  ++FResultats.Prets;
  FResultats.FinPretsNs = MaintenantNs();
  --FEnAttente;
  VerifierRegle();
}

void TBoucleChargeRelais::VerifierRegle() {
  // The release store lets a thread that reads FRegle with acquire see the results written before
  // it.
  if (FEnAttente == 0) FRegle.store(true, std::memory_order_release);
}
