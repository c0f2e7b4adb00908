#pragma once

// The load clients of one thread: plain TCP connections on one epoll set, each speaking the
// protocol through TMessagesChargeRelais. Each client connects from an address of its own in
// 127.0.0.0/8 (so ephemeral ports never run out), declares itself as "Poste<n>", waits for the main
// server's route and loads its proxies through the relay; every answer is checked. Then it stays
// connected, idle, or calls at an open-loop rate whose send times are fixed in advance.

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/charge-relais/MessagesChargeRelais.h"

struct TOptionsChargeRelais {
  sockaddr_in Relais{};
  uint32_t Clients = 0;
  // Open-loop phases, one after the other: calls per second of all clients together. None: the
  // clients stay idle.
  std::vector<double> Debits;
  // Each phase lasts DureeDebitNs, and PauseDebitNs follow it for the answers on their way.
  int64_t DureeDebitNs = 0;
  int64_t PauseDebitNs = 0;
  // TCP connections only, nothing said nor read: the measure of a bare accept loop.
  bool ConnexionsSeules = false;
  // Above 0: each client also installs a session key through the call services once its proxies
  // are loaded, and the open loop's calls are echoes of that many bytes under that key (else
  // proxy loadings).
  size_t TailleEcho = 0;
  // The first clients (by number) stop reading once the open loop starts, and keep calling: peers
  // that stop reading their answers.
  uint32_t Muets = 0;
};

// What the main thread tells the loops.
struct TCommandesChargeRelais {
  // When the first open-loop phase starts (steady clock, ns); 0 until the clients are ready.
  std::atomic<int64_t> DebutDebit{0};
  std::atomic<bool> Arret{false};
};

struct TResultatsDebitChargeRelais {
  uint64_t Appels = 0;
  uint64_t Reponses = 0;
  uint64_t Erreurs = 0;            // failed answers, and calls due while no client was ready
  std::vector<double> LatencesUs;  // from the time each call was due
};

struct TResultatsChargeRelais {
  uint32_t Connectes = 0;      // TCP connections made
  uint32_t Prets = 0;          // declared and their proxy loading answered
  uint32_t Echecs = 0;         // clients lost: refused, closed, a wrong or failed answer
  int64_t FinConnexionNs = 0;  // the last TCP connection made
  int64_t FinPretsNs = 0;      // the last client ready
  std::vector<double> LatencesChargementUs;
  std::vector<TResultatsDebitChargeRelais> Debits;  // one per phase
  uint64_t MessagesIgnores = 0;  // under a session key, or requests towards a client
  std::string PremiereErreur;
};

class TBoucleChargeRelais {
 public:
  // The clients APremier, APremier + APas, ... below AOptions.Clients.
  TBoucleChargeRelais(const TOptionsChargeRelais& AOptions, TCommandesChargeRelais& ACommandes,
                      uint32_t APremier, uint32_t APas);
  ~TBoucleChargeRelais();
  TBoucleChargeRelais(const TBoucleChargeRelais&) = delete;
  TBoucleChargeRelais& operator=(const TBoucleChargeRelais&) = delete;

  // Until Arret, then closes every connection. Run on the loop's own thread.
  void Executer();
  // From any thread: ends the current wait.
  void Reveiller();
  // Set once every client of the loop is ready or lost.
  bool Regle() const { return FRegle.load(std::memory_order_acquire); }
  // Read after Executer has returned.
  const TResultatsChargeRelais& Resultats() const { return FResultats; }

 private:
  struct TClient;
  void Connecter(uint32_t AIndice);
  void SurEvenement(uint32_t AIndice, uint32_t AEvenements);
  void Lire(TClient& AClient);
  void Traiter(TClient& AClient, const TypeMessageRecuChargeRelais& AMessage);
  void Appeler(TClient& AClient, const TypeAppelChargeRelais& AAppel, int64_t AProgrammeNs,
               int APhase);
  // The answer to an open-loop call is right.
  bool ReponseAttendue(const TBytes& ADonnees) const;
  void Ecrire(TClient& AClient, const TBytes& AOctets);
  // A mute client reads no more: its socket is not watched for reading.
  bool EstMuet(const TClient& AClient) const;
  void Surveiller(TClient& AClient);
  void Echouer(TClient& AClient, const std::string& ARaison);
  // AClient is ready: declared and answered, or connected when that is all it does.
  void Regler(TClient& AClient);
  // Sends the calls of the current phase due by AMaintenant; the delay to the next one, -1 when
  // none is left.
  int64_t AppelsProgrammes(int64_t AMaintenant);
  void VerifierRegle();

  const TOptionsChargeRelais FOptions;
  TCommandesChargeRelais& FCommandes;
  const TMessagesChargeRelais FMessages;
  const TypeAppelChargeRelais FAppel;
  const TBytes FOctetsEcho;
  TypeAppelChargeRelais FEcho;
  IPtr<IGestionDonneesAnnexes> FGestion;
  const std::string FCanalModele;
  int FEpoll = -1;
  int FReveil = -1;
  std::vector<TClient> FClients;
  uint32_t FProchain = 0;
  uint32_t FEnConnexion = 0;
  uint32_t FEnAttente = 0;  // clients not yet ready nor lost
  std::atomic<bool> FRegle{false};
  // Open loop: this loop's share of the rate, and its next call.
  size_t FPhase = SIZE_MAX;
  uint64_t FNumeroDebit = 0;
  uint32_t FClientDebit = 0;
  TResultatsChargeRelais FResultats;
  std::vector<uint8_t> FTampon;
};
