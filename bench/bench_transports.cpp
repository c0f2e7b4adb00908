// Costs of the completion queue and its sequencer against a bare epoll loop that does the same
// reads and writes on the same kind of sockets, and of the IP block merge. After the runs, the
// ratios of the queue to the bare loop are printed (aim: within 1.3 in throughput).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Plateforme/CanauxLocaux.h"
#include "CommunProduits/Plateforme/EntreesSorties.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/PortTerminaisonMemoire.h"
#include "CommunProduits/Plateforme/Sockets.h"
#include "CommunProduits/Transports/AdresseIp.h"
#include "CommunProduits/Transports/SequenceurOperationsOverlapped.h"

namespace {

using THorlogeBanc = std::chrono::steady_clock;

int64_t MaintenantNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             THorlogeBanc::now().time_since_epoch())
      .count();
}

enum TypeTransport { ttLocal, ttTcp };
enum TypeClient { tcNu, tcSequenceur };
enum TypeEchange { teAllerRetour, teFlux };

constexpr int kMessagesParFlux = 16;

// Throughput of each configuration, for the ratios printed at the end.
std::map<std::string, double>& Debits() {
  static std::map<std::string, double> debits;
  return debits;
}

std::string NomConfiguration(TypeTransport ATransport, TypeEchange AEchange, int64_t ATaille,
                             int64_t ACanaux) {
  return std::string(AEchange == teAllerRetour ? "aller-retour" : "flux") + " " +
         (ATransport == ttLocal ? "local" : "tcp") + " " + std::to_string(ATaille) + " o x " +
         std::to_string(ACanaux);
}

// The echo side, common to both clients so that the ratio is the client's own cost: a bare epoll
// thread that sends back whatever it reads.
class TServeurEcho {
  struct TAttente {
    std::string Octets;  // output not yet sent, from Envoyes on
    size_t Envoyes = 0;
  };

 public:
  explicit TServeurEcho(TypeTransport ATransport) : FTransport(ATransport) {
    if (ATransport == ttLocal) {
      FChemin = "/tmp/kz-banc-echo-" + std::to_string(getpid()) + ".sock";
      unlink(FChemin.c_str());
      FEcoute = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      sockaddr_un adresse{};
      adresse.sun_family = AF_UNIX;
      std::strcpy(adresse.sun_path, FChemin.c_str());
      bind(FEcoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    } else {
      FEcoute = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      sockaddr_in adresse{};
      adresse.sin_family = AF_INET;
      adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      bind(FEcoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
      socklen_t longueur = sizeof adresse;
      getsockname(FEcoute, reinterpret_cast<sockaddr*>(&adresse), &longueur);
      FPort = ntohs(adresse.sin_port);
    }
    listen(FEcoute, 4096);
    FEpoll = epoll_create1(EPOLL_CLOEXEC);
    FArret = eventfd(0, EFD_CLOEXEC);
    Surveiller(FEcoute, EPOLLIN);
    Surveiller(FArret, EPOLLIN);
    FThread = std::thread([this] { Boucler(); });
  }
  ~TServeurEcho() {
    const uint64_t un = 1;
    [[maybe_unused]] ssize_t n = write(FArret, &un, sizeof un);
    FThread.join();
    for (auto& [fd, attente] : FConnexions) close(fd);
    close(FEcoute);
    close(FEpoll);
    close(FArret);
    if (!FChemin.empty()) unlink(FChemin.c_str());
  }

  const std::string& Chemin() const { return FChemin; }
  uint16_t Port() const { return FPort; }

 private:
  void Surveiller(int AFd, uint32_t AEvenements) {
    epoll_event e{};
    e.events = AEvenements;
    e.data.fd = AFd;
    epoll_ctl(FEpoll, EPOLL_CTL_ADD, AFd, &e);
  }

  void Envoyer(int AFd, TAttente& AAttente) {
    while (AAttente.Envoyes < AAttente.Octets.size()) {
      const ssize_t n = send(AFd, AAttente.Octets.data() + AAttente.Envoyes,
                             AAttente.Octets.size() - AAttente.Envoyes, MSG_NOSIGNAL);
      if (n <= 0) break;
      AAttente.Envoyes += static_cast<size_t>(n);
    }
    const bool vide = AAttente.Envoyes == AAttente.Octets.size();
    if (vide) {
      AAttente.Octets.clear();
      AAttente.Envoyes = 0;
    }
    epoll_event e{};
    e.events = EPOLLIN | (vide ? 0u : static_cast<uint32_t>(EPOLLOUT));
    e.data.fd = AFd;
    epoll_ctl(FEpoll, EPOLL_CTL_MOD, AFd, &e);
  }

  void Boucler() {
    std::vector<char> tampon(1 << 18);
    epoll_event evenements[256];
    for (;;) {
      const int n = epoll_wait(FEpoll, evenements, 256, -1);
      for (int i = 0; i < n; ++i) {
        const int fd = evenements[i].data.fd;
        if (fd == FArret) return;
        if (fd == FEcoute) {
          int client;
          while ((client = accept4(FEcoute, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0) {
            if (FTransport == ttTcp) {
              const int un = 1;
              setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
            }
            FConnexions[client];
            Surveiller(client, EPOLLIN);
          }
          continue;
        }
        TAttente& attente = FConnexions[fd];
        if (evenements[i].events & EPOLLIN) {
          const ssize_t lus = recv(fd, tampon.data(), tampon.size(), 0);
          if (lus <= 0) {
            epoll_ctl(FEpoll, EPOLL_CTL_DEL, fd, nullptr);
            close(fd);
            FConnexions.erase(fd);
            continue;
          }
          attente.Octets.append(tampon.data(), static_cast<size_t>(lus));
        }
        Envoyer(fd, attente);
      }
    }
  }

  TypeTransport FTransport;
  std::string FChemin;
  uint16_t FPort = 0;
  int FEcoute, FEpoll, FArret;
  std::map<int, TAttente> FConnexions;
  std::thread FThread;
};

// Latencies of the messages of a run, and their percentile.
struct TMesures {
  std::vector<int64_t> Latences;
  int64_t Messages = 0;

  void Publier(benchmark::State& AEtat) {
    AEtat.counters["messages/s"] =
        benchmark::Counter(static_cast<double>(Messages), benchmark::Counter::kIsRate);
    if (Latences.empty()) return;
    auto p99 = Latences.begin() + static_cast<ptrdiff_t>(Latences.size() * 99 / 100);
    std::nth_element(Latences.begin(), p99, Latences.end());
    AEtat.counters["p99_us"] = static_cast<double>(*p99) / 1000;
  }
};

// One channel of the bare client.
struct TCanalNu {
  int Fd;
  std::string AEnvoyer;  // from Envoyes on
  size_t Envoyes = 0;
  bool SurveilleSortie = false;
  size_t AttendusRestants = 0;
  size_t Recus = 0;
  std::vector<int64_t> Debuts;  // send time of each message of the round
};

// The bare loop: writes with send, waits with epoll_wait (level-triggered), reads with recv.
class TClientNu {
 public:
  TClientNu(TServeurEcho& AServeur, TypeTransport ATransport, int ACanaux) {
    FEpoll = epoll_create1(EPOLL_CLOEXEC);
    FCanaux.resize(static_cast<size_t>(ACanaux));
    for (size_t i = 0; i < FCanaux.size(); ++i) {
      int fd;
      if (ATransport == ttLocal) {
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        std::strcpy(adresse.sun_path, AServeur.Chemin().c_str());
        connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
      } else {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        adresse.sin_port = htons(AServeur.Port());
        connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
        const int un = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
      }
      fcntl(fd, F_SETFL, O_NONBLOCK);
      FCanaux[i].Fd = fd;
      epoll_event e{};
      e.events = EPOLLIN;
      e.data.u64 = i;
      epoll_ctl(FEpoll, EPOLL_CTL_ADD, fd, &e);
    }
  }
  ~TClientNu() {
    for (TCanalNu& c : FCanaux) close(c.Fd);
    close(FEpoll);
  }

  void Tour(const std::string& AMessage, int AMessages, TMesures& AMesures) {
    FTailleMessage = AMessage.size();
    size_t restants = FCanaux.size();
    for (size_t i = 0; i < FCanaux.size(); ++i) {
      TCanalNu& c = FCanaux[i];
      c.Recus = 0;
      c.AttendusRestants = AMessage.size() * static_cast<size_t>(AMessages);
      c.Debuts.assign(static_cast<size_t>(AMessages), MaintenantNs());
      for (int m = 0; m < AMessages; ++m) c.AEnvoyer += AMessage;
      Envoyer(i);
    }
    std::vector<char> tampon(1 << 18);
    epoll_event evenements[256];
    while (restants > 0) {
      const int n = epoll_wait(FEpoll, evenements, 256, -1);
      for (int k = 0; k < n; ++k) {
        const size_t i = evenements[k].data.u64;
        TCanalNu& c = FCanaux[i];
        if (evenements[k].events & EPOLLOUT) Envoyer(i);
        if (!(evenements[k].events & EPOLLIN)) continue;
        const ssize_t lus = recv(c.Fd, tampon.data(), tampon.size(), 0);
        if (lus <= 0) continue;
        const size_t avant = c.Recus / AMessage.size();
        c.Recus += static_cast<size_t>(lus);
        const int64_t maintenant = MaintenantNs();
        for (size_t m = avant; m < c.Recus / AMessage.size(); ++m)
          AMesures.Latences.push_back(maintenant - c.Debuts[m]);
        c.AttendusRestants -= static_cast<size_t>(lus);
        if (c.AttendusRestants == 0) --restants;
      }
    }
    AMesures.Messages += static_cast<int64_t>(FCanaux.size()) * AMessages;
  }

 private:
  void Envoyer(size_t AIndice) {
    TCanalNu& c = FCanaux[AIndice];
    // One send per message, as the queue writes them.
    while (c.Envoyes < c.AEnvoyer.size()) {
      const size_t finMessage = (c.Envoyes / FTailleMessage + 1) * FTailleMessage;
      const ssize_t n =
          send(c.Fd, c.AEnvoyer.data() + c.Envoyes, finMessage - c.Envoyes, MSG_NOSIGNAL);
      if (n <= 0) break;
      c.Envoyes += static_cast<size_t>(n);
    }
    const bool vide = c.Envoyes == c.AEnvoyer.size();
    if (vide) {
      c.AEnvoyer.clear();
      c.Envoyes = 0;
    }
    // epoll is told only when the interest changes.
    if (vide != c.SurveilleSortie) return;
    c.SurveilleSortie = !vide;
    epoll_event e{};
    e.events = EPOLLIN | (vide ? 0u : static_cast<uint32_t>(EPOLLOUT));
    e.data.u64 = AIndice;
    epoll_ctl(FEpoll, EPOLL_CTL_MOD, c.Fd, &e);
  }

  int FEpoll;
  std::vector<TCanalNu> FCanaux;
  size_t FTailleMessage = 1;
};

// The same client on the sequencer: one pending read per channel, one write per message.
class TClientSequenceur : public TSequenceurOperationsOverlapped {
 public:
  struct TCanal {
    THandle Handle;
    size_t AttendusRestants = 0;
    size_t Recus = 0;
    std::vector<int64_t> Debuts;
    std::vector<uint8_t> Tampon = std::vector<uint8_t>(1 << 18);
  };

  class TLecture : public TParamOperationOverlapped {
   public:
    TLecture(TClientSequenceur& AClient, TCanal& ACanal) : FClient(AClient), FCanal(ACanal) {}
    void TraiterTerminaison(uint32_t ACode, uint32_t ANbOctets) override {
      FClient.FinLecture(FCanal, ACode, ANbOctets);
    }

   private:
    TClientSequenceur& FClient;
    TCanal& FCanal;
  };

  class TFin : public TParamOperationOverlapped {
   public:
    void TraiterTerminaison(uint32_t, uint32_t) override {}
  };

  TClientSequenceur(TServeurEcho& AServeur, TypeTransport ATransport, int ACanaux)
      : FCanaux(static_cast<size_t>(ACanaux)) {
    for (TCanal& c : FCanaux) {
      if (ATransport == ttLocal) {
        ConnecterCanalLocal(DepuisUtf8(AServeur.Chemin()), false, 0, c.Handle);
        AttacherAPortTerminaison(c.Handle);
      } else {
        CreerSocketTcp(kFamilleIPv4, c.Handle);
        AttacherAPortTerminaison(c.Handle);
        TAdresseSocket adresse;
        ChaineEnAdresseSocket(u"127.0.0.1", kFamilleIPv4, adresse);
        adresse.DefinirPort(AServeur.Port());
        auto& fin = AjouterParamOperation(std::make_unique<TFin>());
        fin.SetCodeDebut(ConnecterSocket(c.Handle, adresse, fin.PtrOverlapped()));
        Boucler();
      }
    }
  }
  ~TClientSequenceur() override {
    for (TCanal& c : FCanaux) FermerHandle(c.Handle);
  }

  void Tour(const std::string& AMessage, int AMessages, TMesures& AMesures) {
    FMesures = &AMesures;
    FTaille = AMessage.size();
    for (TCanal& c : FCanaux) {
      c.Recus = 0;
      c.AttendusRestants = AMessage.size() * static_cast<size_t>(AMessages);
      c.Debuts.assign(static_cast<size_t>(AMessages), MaintenantNs());
      for (int m = 0; m < AMessages; ++m) {
        auto& ecriture = AjouterParamOperation(std::make_unique<TFin>());
        const TTamponEcriture t{AMessage.data(), static_cast<uint32_t>(AMessage.size())};
        uint32_t nb;
        ecriture.SetCodeDebut(EcrireFichier(c.Handle, {&t, 1}, ecriture.PtrOverlapped(), nb));
        ecriture.SetNbOctetsDebut(nb);
      }
      Lire(c);
    }
    Boucler();
    AMesures.Messages += static_cast<int64_t>(FCanaux.size()) * AMessages;
  }

 private:
  void Lire(TCanal& ACanal) {
    auto& lecture = AjouterParamOperation(std::make_unique<TLecture>(*this, ACanal));
    uint32_t nb;
    lecture.SetCodeDebut(LireFichier(ACanal.Handle, ACanal.Tampon.data(),
                                     static_cast<uint32_t>(ACanal.Tampon.size()),
                                     lecture.PtrOverlapped(), nb));
    lecture.SetNbOctetsDebut(nb);
  }

  void FinLecture(TCanal& ACanal, uint32_t ACode, uint32_t ANbOctets) {
    if (ACode != 0 || ANbOctets == 0) return;
    const size_t avant = ACanal.Recus / FTaille;
    ACanal.Recus += ANbOctets;
    const int64_t maintenant = MaintenantNs();
    for (size_t m = avant; m < ACanal.Recus / FTaille; ++m)
      FMesures->Latences.push_back(maintenant - ACanal.Debuts[m]);
    ACanal.AttendusRestants -= ANbOctets;
    if (ACanal.AttendusRestants > 0) Lire(ACanal);
  }

  std::vector<TCanal> FCanaux;
  TMesures* FMesures = nullptr;
  size_t FTaille = 1;
};

void BM_Echanges(benchmark::State& AEtat) {
  const auto client = static_cast<TypeClient>(AEtat.range(0));
  const auto transport = static_cast<TypeTransport>(AEtat.range(1));
  const auto echange = static_cast<TypeEchange>(AEtat.range(2));
  const int64_t taille = AEtat.range(3);
  const int canaux = static_cast<int>(AEtat.range(4));
  const int messages = echange == teAllerRetour ? 1 : kMessagesParFlux;
  const std::string message(static_cast<size_t>(taille), 'm');
  TServeurEcho serveur(transport);
  TMesures mesures;
  const auto debut = THorlogeBanc::now();
  if (client == tcNu) {
    TClientNu nu(serveur, transport, canaux);
    for (auto _ : AEtat) nu.Tour(message, messages, mesures);
  } else {
    TClientSequenceur sequenceur(serveur, transport, canaux);
    for (auto _ : AEtat) sequenceur.Tour(message, messages, mesures);
  }
  const double secondes = std::chrono::duration<double>(THorlogeBanc::now() - debut).count();
  mesures.Publier(AEtat);
  const std::string nom = NomConfiguration(transport, echange, taille, canaux);
  Debits()[nom + (client == tcNu ? "|nu" : "|file")] =
      static_cast<double>(mesures.Messages) / secondes;
  AEtat.SetLabel(std::string(client == tcNu ? "boucle nue " : "file ") + nom);
}

void ArgumentsEchanges(benchmark::internal::Benchmark* ABanc) {
  for (int echange : {teAllerRetour, teFlux})
    for (int transport : {ttLocal, ttTcp})
      for (int64_t taille : {64, 65536})
        for (int64_t canaux : {1, 10, 100, 1000})
          for (int client : {tcNu, tcSequenceur})
            ABanc->Args({client, transport, echange, taille, canaux});
}
BENCHMARK(BM_Echanges)->Apply(ArgumentsEchanges)->UseRealTime()->MinTime(0.3);

// Wake-up of a loop sleeping on its port by another thread, and back.
class TCommandes : public TParamOperationOverlapped {
 public:
  explicit TCommandes(std::atomic<int64_t>& AReveils) : FReveils(AReveils) {}
  void TraiterTerminaison(uint32_t, uint32_t) override {
    FReveils.fetch_add(1, std::memory_order_release);
  }

 private:
  std::atomic<int64_t>& FReveils;
};

void BM_ReveilSignalerCommandes(benchmark::State& AEtat) {
  TSequenceurOperationsOverlapped sequenceur;
  std::atomic<int64_t> reveils{0};
  sequenceur.SetParamCommandes(std::make_unique<TCommandes>(reveils));
  // The loop runs while this operation is pending; it ends when the benchmark posts it.
  class TArret : public TParamOperationOverlapped {
   public:
    void TraiterTerminaison(uint32_t, uint32_t) override {}
  };
  auto& arret = sequenceur.AjouterParamOperation(std::make_unique<TArret>());
  arret.SetCodeDebut(CodesErreur::EnCours);
  std::thread boucle([&] { sequenceur.Boucler(); });
  int64_t attendus = 0;
  for (auto _ : AEtat) {
    sequenceur.SignalerCommandes();
    ++attendus;
    while (reveils.load(std::memory_order_acquire) < attendus) {
    }
  }
  sequenceur.SignalerParamOperation(arret);
  boucle.join();
}
BENCHMARK(BM_ReveilSignalerCommandes)->UseRealTime();

void BM_ReveilEventfdNu(benchmark::State& AEtat) {
  const int evenement = eventfd(0, EFD_CLOEXEC);
  const int epoll = epoll_create1(EPOLL_CLOEXEC);
  epoll_event e{};
  e.events = EPOLLIN;
  epoll_ctl(epoll, EPOLL_CTL_ADD, evenement, &e);
  std::atomic<int64_t> reveils{0};
  std::atomic<bool> fin{false};
  std::thread boucle([&] {
    while (!fin.load()) {
      epoll_event recu;
      if (epoll_wait(epoll, &recu, 1, -1) != 1) continue;
      uint64_t compte;
      [[maybe_unused]] ssize_t n = read(evenement, &compte, sizeof compte);
      reveils.fetch_add(1, std::memory_order_release);
    }
  });
  int64_t attendus = 0;
  const uint64_t un = 1;
  for (auto _ : AEtat) {
    [[maybe_unused]] ssize_t n = write(evenement, &un, sizeof un);
    ++attendus;
    while (reveils.load(std::memory_order_acquire) < attendus) {
    }
  }
  fin = true;
  [[maybe_unused]] ssize_t n = write(evenement, &un, sizeof un);
  boucle.join();
  close(epoll);
  close(evenement);
}
BENCHMARK(BM_ReveilEventfdNu)->UseRealTime();

// Operations done at once among many pending ones: each is found without a scan of the pending
// ones, so the cost per completion stays flat as their number grows.
class TOperationVide : public TParamOperationOverlapped {
 public:
  void TraiterTerminaison(uint32_t, uint32_t) override {}
};

class TDerniere : public TParamOperationOverlapped {
 public:
  TDerniere(TSequenceurOperationsOverlapped& ASequenceur, std::vector<TOverlapped*>& APendantes)
      : FSequenceur(ASequenceur), FPendantes(APendantes) {}
  void TraiterTerminaison(uint32_t, uint32_t) override {
    for (TOverlapped* o : FPendantes) FSequenceur.SignalerPtrOverlapped(o);
  }

 private:
  TSequenceurOperationsOverlapped& FSequenceur;
  std::vector<TOverlapped*>& FPendantes;
};

void BM_OperationsTermineesAuDebut(benchmark::State& AEtat) {
  const int64_t pendantes = AEtat.range(0);
  THorlogeManuelle horloge(0, 0);
  TSequenceurOperationsOverlapped sequenceur(std::make_unique<TPortTerminaisonMemoire>(horloge));
  std::vector<TOverlapped*> adresses;
  for (auto _ : AEtat) {
    adresses.clear();
    for (int64_t i = 0; i < pendantes; ++i) {
      auto& op = sequenceur.AjouterParamOperation(std::make_unique<TOperationVide>());
      op.SetCodeDebut(CodesErreur::EnCours);
      adresses.push_back(op.PtrOverlapped());
    }
    for (int64_t i = 0; i + 1 < pendantes; ++i)
      sequenceur.AjouterParamOperation(std::make_unique<TOperationVide>()).SetCodeDebut(0);
    sequenceur.AjouterParamOperation(std::make_unique<TDerniere>(sequenceur, adresses))
        .SetCodeDebut(0);
    sequenceur.Boucler();
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * pendantes * 2);
}
BENCHMARK(BM_OperationsTermineesAuDebut)->Arg(10)->Arg(100)->Arg(1000);

// Two lists of disjoint blocks that overlap each other here and there.
std::vector<TypeBlocIp> ListeBlocs(int64_t ANombre, uint32_t AGraine) {
  std::mt19937 alea(AGraine);
  std::vector<TypeBlocIp> blocs;
  uint32_t adresse = 0x0A000000;
  for (int64_t i = 0; i < ANombre; ++i) {
    const int bits = 24 + static_cast<int>(alea() % 9);
    const uint32_t taille = 1u << (32 - bits);
    adresse = (adresse + taille - 1) / taille * taille;
    TypeBlocIp bloc;
    bloc.InitDepuisSuffixe(
        {static_cast<uint8_t>(adresse >> 24), static_cast<uint8_t>(adresse >> 16),
         static_cast<uint8_t>(adresse >> 8), static_cast<uint8_t>(adresse)},
        bits);
    blocs.push_back(bloc);
    adresse += taille + alea() % 512;
  }
  return blocs;
}

void BM_FusionnerBlocsIp(benchmark::State& AEtat) {
  const auto a = ListeBlocs(AEtat.range(0) / 2, 1), b = ListeBlocs(AEtat.range(0) / 2, 2);
  for (auto _ : AEtat) benchmark::DoNotOptimize(FusionnerBlocsIp(a, b));
  AEtat.SetItemsProcessed(AEtat.iterations() * AEtat.range(0));
}
BENCHMARK(BM_FusionnerBlocsIp)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void AfficherRapports() {
  std::printf("\nDébit de la file rapporté à la boucle nue (messages/s, 1 = aussi rapide) :\n");
  for (const auto& [cle, debit] : Debits()) {
    const size_t barre = cle.rfind('|');
    if (cle.substr(barre + 1) != "file") continue;
    const auto nu = Debits().find(cle.substr(0, barre) + "|nu");
    if (nu == Debits().end() || debit <= 0) continue;
    std::printf("  %-40s %.2f\n", cle.substr(0, barre).c_str(), nu->second / debit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A thousand channels on each side need more descriptors than the usual soft limit.
  rlimit limite;
  if (getrlimit(RLIMIT_NOFILE, &limite) == 0) {
    limite.rlim_cur = limite.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limite);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  AfficherRapports();
  return 0;
}
