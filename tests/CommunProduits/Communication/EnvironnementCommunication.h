#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Communication/ServiceCommPointDAttache.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/NomsCanauxLocaux.h"

// A clock for tests where a real communication thread answers: a sleep without limit blocks for
// real until its event (at most kAttenteReelleMax, then ESommeilSansFin); a limited sleep waits
// for its event at most the grace, in real time, and then lets its whole length pass on the
// ticks. So deadlines pass only once the thread has had the grace to answer.
class THorlogeEssai final : public IHorloge {
 public:
  static constexpr int64_t kTickDepart = 5000000;
  static constexpr int64_t kAttenteReelleMax = 30000;

  int64_t Tick() const override { return FTick.load(); }
  int64_t UTCMs() const override { return 13349793600000 + FTick.load(); }
  bool AttendreEvenement(TEvenement& AEvenement, int64_t ADelaiMs) override {
    if (ADelaiMs <= 0) {
      if (AEvenement.Attendre(kAttenteReelleMax)) return true;
      ADD_FAILURE() << "sommeil sans limite que rien n'a réveillé";
      throw ESommeilSansFin{"THorlogeEssai"};
    }
    if (AEvenement.Attendre(FGrace)) return true;
    FTick += ADelaiMs + 1;
    return false;
  }
  // Real milliseconds a limited sleep waits before its length passes.
  void SetGrace(int64_t AGrace) { FGrace = AGrace; }
  void Avancer(int64_t ADelaiMs) { FTick += ADelaiMs; }

 private:
  std::atomic<int64_t> FTick{kTickDepart};
  std::atomic<int64_t> FGrace{kAttenteReelleMax};
};

// The console wait, counting its wake-ups and its long-inactivity requests.
class TAttenteEssai final : public TAttenteApplicationConsole {
 public:
  KZ_CLASSE(TAttenteEssai, TAttenteApplicationConsole)
  std::atomic<int> NbReveils = 0;
  int ReveilsInactivite = 0;

  void Reveiller(TObject* ASender) override {
    ++NbReveils;
    TAttenteApplicationConsole::Reveiller(ASender);
  }
  void ActiverReveilSurInactiviteLongue() override {
    ++ReveilsInactivite;
    TAttenteApplicationConsole::ActiverReveilSurInactiviteLongue();
  }
  void DesactiverReveilSurInactiviteLongue() override {
    --ReveilsInactivite;
    TAttenteApplicationConsole::DesactiverReveilSurInactiviteLongue();
  }
};

// Writes the events it gets, one line each ("activation", "ouverture 1", "réception 1 5",
// "erreur 1 2 <text>" ...), and keeps what it receives. Application thread.
class TAbonneJournal final : public TImplemente<TObjetInterfacable, IAbonneCommunication> {
 public:
  KZ_CLASSE(TAbonneJournal, TObjetInterfacable)
  TAbonneJournal() : TImplemente(true) {}

  std::vector<std::string> Journal;
  std::vector<TBytes> Recus;
  std::vector<String> NomsCanaux;
  std::vector<int64_t> TicksFermetures;
  // Called on each reception, after it was written down.
  std::function<void(uint64_t, TBytes&)> SurReception;
  bool TracesJournalisees = false;

  void TraiterActivation() override { Journal.push_back("activation"); }
  void TraiterDesactivation() override { Journal.push_back("désactivation"); }
  void TraiterOuvertureCanal(uint64_t ACanal, const String& ANomCanal) override {
    Journal.push_back("ouverture " + std::to_string(ACanal));
    NomsCanaux.push_back(ANomCanal);
  }
  void TraiterFermetureCanal(uint64_t ACanal) override {
    Journal.push_back("fermeture " + std::to_string(ACanal));
    TicksFermetures.push_back(Horloge().Tick());
  }
  void TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) override {
    Journal.push_back("envoi " + std::to_string(ACanal) + " " + std::to_string(AIdEchange));
  }
  void TraiterReceptionDonnees(uint64_t ACanal, TBytes& ADonnees) override {
    Journal.push_back("réception " + std::to_string(ACanal) + " " +
                      std::to_string(ADonnees.size()));
    Recus.push_back(ADonnees);
    if (SurReception) SurReception(ACanal, ADonnees);
  }
  void TraiterErreur(uint64_t ACanal, const String& AMessage,
                     TypeGraviteErreurCommunication AGravite) override {
    Journal.push_back("erreur " + std::to_string(static_cast<int64_t>(ACanal)) + " " +
                      std::to_string(AGravite) + " " + EnUtf8(AMessage));
  }
  void TraiterTrace(const String& ATrace) override {
    Traces.push_back(EnUtf8(ATrace));
    if (TracesJournalisees) Journal.push_back("trace " + EnUtf8(ATrace));
  }

  std::vector<std::string> Traces;

  size_t Compter(const std::string& ADebut) const {
    size_t n = 0;
    for (const std::string& ligne : Journal) n += ligne.starts_with(ADebut);
    return n;
  }
  bool Contient(const std::string& ALigne) const {
    for (const std::string& ligne : Journal)
      if (ligne == ALigne) return true;
    return false;
  }
};

inline IPtr<IConditionFinDAttente> ConditionEssai(std::function<bool()> AAtteinte) {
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

// An application life per test with the test clock and the counting console wait. Services made
// by Service get the fixture's invokers, as a connector gives its own, and are registered at idle
// time (not activated) with FAbonne subscribed.
class TEnvironnementCommunication : public testing::Test {
 protected:
  TEnvironnementCommunication() { TServicesApplication::Reinitialiser(); }
  ~TEnvironnementCommunication() override {
    // What the test's reactions capture is gone.
    FAbonne->SurReception = nullptr;
    // The services stop while the wait can still serve them; then they release it.
    TServicesApplication::Arreter(dsiIdle);
    TServicesApplication::Reinitialiser();
    FAttente.Vider();
  }

  IPtr<IServiceCommunication> Service(const IPtr<IPointDAttacheCanauxCommunication>& APoint,
                                      bool AEncapsuler = true,
                                      const IPtr<TAbonneJournal>& AAbonne = nullptr) {
    IPtr<IServiceCommunication> service =
        CreerServiceCommPointDAttache(APoint, FAttente, AEncapsuler);
    // One invoker per service, as one connector per service.
    TGestionnaireInvocateursMultiples invocateurs(geiAbandonner);
    service->SetAbonnes(invocateurs.GetInvocateur<IAbonneCommunication>());
    service->SetAbonnesDemandesDifferees(
        invocateurs.GetInvocateur<IAbonneServiceAvecDemandesDifferees>());
    service->GetAbonnes()->Ajouter(
        ReferenceVers<IInterface>((AAbonne ? AAbonne : FAbonne)->CommeInterface()));
    TServicesApplication::Ajouter(IPtr<IServiceVesk>(service.get()), dsiIdle, psiIndifferent,
                                  false);
    return service;
  }

  // Runs the application until AAtteinte holds.
  void AttendreQue(std::function<bool()> AAtteinte) {
    FAttente->Attendre(ConditionEssai(std::move(AAtteinte)), 0);
  }

  // The socket path of a pipe name made of the test's name and ASuffixe.
  String NomTube(const char* ASuffixe = "") const {
    return u"\\\\.\\pipe\\Morvane\\Essais\\" +
           DepuisUtf8(testing::UnitTest::GetInstance()->current_test_info()->name()) +
           DepuisUtf8(ASuffixe);
  }
  static std::string CheminTube(const String& ANom) {
    String chemin;
    EXPECT_EQ(CheminSocketLocal(ANom, chemin), 0u);
    return EnUtf8(chemin);
  }

  THorlogeEssai FHorloge;
  TSubstitutionHorloge FSubstitution{FHorloge};
  IPtr<TAttenteEssai> FAttenteEssai = CreerReference<TAttenteEssai>();
  IPtr<IAttente> FAttente{FAttenteEssai};
  IPtr<TAbonneJournal> FAbonne{CreerReference<TAbonneJournal>()};
};

// A plain socket of the test, blocking with 10-second time-outs, closed at the end.
class TSocketBrute {
 public:
  explicit TSocketBrute(int AFd = -1) : FFd(AFd) { Delais(); }
  ~TSocketBrute() { Fermer(); }
  TSocketBrute(TSocketBrute&& AAutre) noexcept : FFd(std::exchange(AAutre.FFd, -1)) {}
  TSocketBrute& operator=(TSocketBrute&& AAutre) noexcept {
    std::swap(FFd, AAutre.FFd);
    return *this;
  }

  static TSocketBrute ConnecterUnix(const std::string& AChemin, bool AModeMessage = false) {
    const int fd = socket(AF_UNIX, AModeMessage ? SOCK_SEQPACKET : SOCK_STREAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, AChemin.c_str(), sizeof adresse.sun_path - 1);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0) << AChemin;
    return TSocketBrute(fd);
  }

  int Fd() const { return FFd; }
  void Fermer() {
    if (FFd >= 0) close(FFd);
    FFd = -1;
  }
  void Ecrire(std::span<const uint8_t> AOctets) {
    size_t fait = 0;
    while (fait < AOctets.size()) {
      const ssize_t n = send(FFd, AOctets.data() + fait, AOctets.size() - fait, MSG_NOSIGNAL);
      ASSERT_GT(n, 0) << strerror(errno);
      fait += static_cast<size_t>(n);
    }
  }
  void Ecrire(const std::string& ATexte) {
    Ecrire(std::span(reinterpret_cast<const uint8_t*>(ATexte.data()), ATexte.size()));
  }
  // Exactly ATaille bytes (fewer at the end of the stream or after the time-out).
  std::vector<uint8_t> Lire(size_t ATaille) {
    std::vector<uint8_t> octets(ATaille);
    size_t fait = 0;
    while (fait < ATaille) {
      const ssize_t n = recv(FFd, octets.data() + fait, ATaille - fait, 0);
      if (n <= 0) break;
      fait += static_cast<size_t>(n);
    }
    octets.resize(fait);
    return octets;
  }
  // One record of a message-mode socket.
  std::vector<uint8_t> LireEnregistrement(size_t ATailleMax) {
    std::vector<uint8_t> octets(ATailleMax);
    const ssize_t n = recv(FFd, octets.data(), ATailleMax, 0);
    octets.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return octets;
  }
  // True when the peer closed (a read gives the end of the stream).
  bool FinDeFlux() {
    uint8_t octet;
    return recv(FFd, &octet, 1, 0) == 0;
  }

 private:
  void Delais() {
    if (FFd < 0) return;
    timeval delai{10, 0};
    setsockopt(FFd, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
    setsockopt(FFd, SOL_SOCKET, SO_SNDTIMEO, &delai, sizeof delai);
  }

  int FFd;
};

// A TCP listener of the test on an ephemeral loopback port.
class TEcouteTcpBrute {
 public:
  TEcouteTcpBrute() : FSocket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(FSocket.Fd(), reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    EXPECT_EQ(listen(FSocket.Fd(), 16), 0);
    socklen_t longueur = sizeof adresse;
    getsockname(FSocket.Fd(), reinterpret_cast<sockaddr*>(&adresse), &longueur);
    FPort = ntohs(adresse.sin_port);
  }

  uint16_t Port() const { return FPort; }
  TSocketBrute Accepter() { return TSocketBrute(accept(FSocket.Fd(), nullptr, nullptr)); }
  // Nothing listens on the port any more.
  void Fermer() { FSocket.Fermer(); }

 private:
  TSocketBrute FSocket;
  uint16_t FPort;
};
