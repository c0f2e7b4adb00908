/*
 * Checks the UDP presence service, from the bytes of its message to its answers on a real network.
 * The message is compared with a fixed text and checksum, then read back by the class for the
 * older format. The sequencer is run on the test's thread over an in-memory port and a manual
 * clock, which makes its stop and its retry timing exact. The full server is tried with loopback
 * clients, on a busy port and in multicast groups. TAdmissionTest stands in as the admission hook
 * and records which requests reached it.
 */
#include "relay/signalement/ServeurSignalementUdp.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Internet/DescriptionServeur.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/PortTerminaisonMemoire.h"
#include "CommunProduits/Plateforme/ProprietairesPorts.h"
#include "CommunProduits/Securite/Crypto/CorpsVerifie.h"
#include "relay/signalement/MessageSignalement.h"
#include "tests/Support/EspaceReseauMulticast.h"

namespace {

const std::string kEntete(std::begin(kEnteteCorpsVerifie), std::end(kEnteteCorpsVerifie));

// Only some fields are filled. The others still appear in the expected XML, such as an empty
// VersionWindows and an IdentServeurDonnees of 0.
TypeDescriptionSignalement DescriptionRelais(uint16_t APort) {
  TypeDescriptionSignalement d;
  d.GenreProduit = u"PKW_QOV";
  d.GenreApplication = u"GAI_Vevezo";
  d.GenreProcess = u"Vevezo";
  d.NumeroVersion = {2026, 2, 6};
  d.StrVersion = u"Vevezo QOV 2026.2.6.0";
  d.PaysDistribution = u"FRANCE";
  d.Host = u"poste.ecole.fr";
  d.PortTcp = APort;
  return d;
}

TBytes Octets(const std::string& ATexte) { return TBytes(ATexte.begin(), ATexte.end()); }

// Records what it is asked; admits while Admet is set.
class TAdmissionTest final : public IAdmissionSignalementUdp {
 public:
  bool Admettre(std::span<const uint8_t> ADatagramme, const TAdresseSocket& ASource) override {
    // With a running server the hook can be called from another thread than the test's, so the
    // list is guarded, and Lues gives a copy made under the same lock.
    std::lock_guard verrou(FVerrou);
    // The datagram is copied because the span only views the caller's buffer.
    Demandes.emplace_back(std::string(ADatagramme.begin(), ADatagramme.end()), ASource);
    if (FHorloge) Ticks.push_back(FHorloge->Tick());
    return Admet;
  }
  std::vector<std::pair<std::string, TAdresseSocket>> Lues() {
    std::lock_guard verrou(FVerrou);
    return Demandes;
  }

  bool Admet = true;
  IHorloge* FHorloge = nullptr;  // when set, the tick of each request is kept
  std::vector<int64_t> Ticks;

 private:
  std::mutex FVerrou;
  std::vector<std::pair<std::string, TAdresseSocket>> Demandes;
};

// Taking the array by reference to exactly four octets makes a list of another length fail to
// compile, so the copy below can't run past either end.
TAdresseSocket AdresseIPv4(const uint8_t (&AOctets)[4], uint16_t APort) {
  TAdresseSocket a;
  a.Famille = kFamilleIPv4;
  std::memcpy(a.OctetsIPv4(), AOctets, 4);
  a.DefinirPort(APort);
  return a;
}

}  // namespace

TEST(MessageSignalement, DescriptionIsFixedToTheByteAndReadByTheConsole) {
  const TypeDescriptionSignalement description = DescriptionRelais(49600);
  const std::string attendu =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n  <Root>\r\n"
      "    <GenreProduit>PKW_QOV</GenreProduit>\r\n"
      "    <GenreApplication>GAI_Vevezo</GenreApplication>\r\n"
      "    <GenreProcess>Vevezo</GenreProcess>\r\n"
      "    <NumeroVersion>2026</NumeroVersion>\r\n    <NumeroVersion>2</NumeroVersion>\r\n"
      "    <NumeroVersion>6</NumeroVersion>\r\n"
      "    <StrVersion>Vevezo QOV 2026.2.6.0</StrVersion>\r\n"
      "    <PaysDistribution>FRANCE</PaysDistribution>\r\n    <VersionWindows></VersionWindows>\r\n"
      "    <NomFichier>inconnu ici</NomFichier>\r\n    <Host>poste.ecole.fr</Host>\r\n"
      "    <PortTcp>49600</PortTcp>\r\n    <IdentServeurDonnees>0</IdentServeurDonnees>\r\n"
      "    <NomPlanning/>\r\n    <IdentifiantBase/>\r\n"
      "    <EstUneBaseClient>false</EstUneBaseClient>\r\n  </Root>";
  EXPECT_EQ(EnUtf8(DescriptionSignalement(description)), attendu);

  const TBytes message = ConstruireMessageSignalement(description);
  // The 12 extra bytes are the 8 of the header and the 4 of the checksum, both placed before the
  // text.
  ASSERT_EQ(message.size(), attendu.size() + 12);
  EXPECT_EQ(std::string(message.begin(), message.begin() + 8), kEntete);
  // zlib.crc32(attendu, 0xFFFFFFFF) ^ 0x5AC3E1B7, computed by Python.
  const uint32_t controle =
      message[8] | message[9] << 8 | message[10] << 16 | static_cast<uint32_t>(message[11]) << 24;
  // The checksum is stored low byte first, so bytes 8 to 11 of the message are 68 99 8F D7.
  EXPECT_EQ(controle, 0xD78F9968u);
  // Takes off the 12 leading bytes; what is left must be the XML alone, since the reader below is
  // given nothing else.
  const TBytes corps = ExtraireCorpsVerifie(message);
  EXPECT_EQ(std::string(corps.begin(), corps.end()), attendu);

  TEnvoiHostServeurAncien lu;
  ASSERT_TRUE(lu.Deserialiser(corps));
  EXPECT_EQ(lu.FGenreApplication, TypeGenreApplicationVesk::GAI_Vevezo);
  EXPECT_EQ(lu.FVersion.Numeros, (std::vector<uint32_t>{2026, 2, 6}));
  EXPECT_EQ(lu.FHost, u"poste.ecole.fr");
  EXPECT_EQ(lu.FPortTCP, 49600);
  EXPECT_EQ(lu.FNomFichier, u"inconnu ici");
}

namespace {

// The sequencer on its real socket, its I/O through the in-memory port, run on the test's thread.
class SequenceurSignalementMemoire : public testing::Test {
 protected:
  SequenceurSignalementMemoire() : FHorloge(1000000, 0), FParam(0) {
    FParam.SetJoindreGroupeMulticastIPv4(false);
    auto port = std::make_unique<TPortTerminaisonMemoire>(FHorloge);
    // The raw pointer is taken before the port is moved into the sequencer, which then owns it.
    // FPort is thus usable only while FSequenceur lives.
    FPort = port.get();
    FSequenceur = std::make_unique<TSequenceurSignalementUdp>(
        FParam, false, Octets("reponse"), &FAdmission, FHorloge, std::move(port));
  }
  void Deposer(const std::string& AOctets, uint8_t ADernierOctet, uint16_t APort) {
    const uint8_t octets[4] = {192, 168, 1, ADernierOctet};
    // No packet travels: the bytes and their made-up sender 192.168.1.x go straight into the
    // port's queue for the socket.
    FPort->Deposer(FSocket(), {Octets(AOctets), AdresseIPv4(octets, APort)});
  }
  // at() throws while no handle is attached, so tests call Initialiser before they deposit
  // anything.
  THandle FSocket() { return FPort->HandlesAttaches().at(0); }
  void Arreter() { FSequenceur->SignalerCommandes(); }
  // After everything queued so far.
  void ArreterA(int64_t ATick) {
    // Posts the completion of the command block at a chosen tick. Boucler runs on the test's own
    // thread, so the stop has to be queued before it is called; nothing else could end the loop.
    FPort->PosterA(ATick, FSequenceur->ParamCommandes()->PtrOverlapped(), 0, 0);
  }

  THorlogeManuelle FHorloge;
  TParamSignalementUdp FParam;
  TAdmissionTest FAdmission;
  TPortTerminaisonMemoire* FPort;
  // Declared last, so it is destroyed first, while the clock, parameters and hook given to it
  // still exist.
  std::unique_ptr<TSequenceurSignalementUdp> FSequenceur;
};

}  // namespace

TEST_F(SequenceurSignalementMemoire, OnlyDatagramsWithTheHeaderAreAnsweredEachToItsSender) {
  FSequenceur->Initialiser();
  struct TCas {
    std::string Octets;
    bool Repondu;
  };
  const TCas cas[] = {
      {"", false},
      {kEntete.substr(0, 7), false},
      {kEntete, true},
      {kEntete + std::string(3000 - 8, 'x'), true},  // cut to 2048 bytes, answered all the same
      {"QMorvnLx Demande présence serveur", false},
  };
  uint8_t poste = 1;
  for (const TCas& c : cas) Deposer(c.Octets, poste++, 50000);
  ArreterA(FHorloge.Tick() + 1000);
  FSequenceur->Boucler();

  std::vector<TAdresseSocket> attendus;
  poste = 1;
  for (const TCas& c : cas) {
    const uint8_t octets[4] = {192, 168, 1, poste++};
    if (c.Repondu) attendus.push_back(AdresseIPv4(octets, 50000));
  }
  const auto envois = FPort->Envois();
  ASSERT_EQ(envois.size(), attendus.size());
  for (size_t i = 0; i < envois.size(); ++i) {
    EXPECT_EQ(envois[i].Adresse, attendus[i]);
    EXPECT_EQ(std::string(envois[i].Octets.begin(), envois[i].Octets.end()), "reponse");
  }
  // The hook saw the requests with their senders, cut to the receive buffer.
  const auto lues = FAdmission.Lues();
  // The three refused cases are missing here: the header is checked before the hook is asked.
  ASSERT_EQ(lues.size(), 2u);
  EXPECT_EQ(lues[1].first.size(), TParamWSARecvFrom::kTailleTampon);
  EXPECT_EQ(lues[1].second, attendus[1]);
}

TEST_F(SequenceurSignalementMemoire, RequestRefusedByTheHookIsNotAnswered) {
  FSequenceur->Initialiser();
  FAdmission.Admet = false;
  Deposer(kEntete + "Demande", 1, 50000);
  ArreterA(FHorloge.Tick() + 1000);
  FSequenceur->Boucler();
  // One recorded request shows that the missing answer comes from the hook's refusal and not from
  // the header check.
  EXPECT_EQ(FAdmission.Lues().size(), 1u);
  EXPECT_TRUE(FPort->Envois().empty());
}

TEST_F(SequenceurSignalementMemoire, StopCancelsPendingReceivesAndPostsNoneAgain) {
  FSequenceur->Initialiser();
  for (uint8_t i = 1; i <= 5; ++i) Deposer(kEntete, i, 50000);
  Arreter();
  // Requests that keep coming after the stop was asked.
  for (uint8_t i = 6; i <= 10; ++i) Deposer(kEntete, i, 50000);
  FSequenceur->Boucler();
  EXPECT_EQ(FPort->NbReceptionsEnAttente(), 0u);
  // How many of the queued requests are served before the stop takes effect is left open. The
  // bound only says that no request is answered twice; the count of pending receives above is the
  // strict check.
  EXPECT_LE(FPort->Envois().size(), 10u);
}

TEST_F(SequenceurSignalementMemoire, ReceiveFailingAtOnceIsPostedAgainAfterADoublingPause) {
  // Set before Initialiser, so that the first receives it starts already fail.
  FPort->FaireEchouerReceptions(CodesErreur::WsaConnexionReinitialisee, 20);
  FAdmission.FHorloge = &FHorloge;
  const int64_t debut = FHorloge.Tick();
  FSequenceur->Initialiser();
  // Taken by the first receive that starts after the failures.
  Deposer(kEntete, 1, 50000);
  // 60 s lies far beyond the expected 6850 ms, so the stop can't cut the retries short.
  ArreterA(debut + 60000);
  FSequenceur->Boucler();

  EXPECT_EQ(FPort->Envois().size(), 1u);
  // The two receives fail in turn, each failure doubling the one pause: 10, 20, 40 ... 640, then
  // 1000 ms from the eighth on. The failures come at 0, 0, 10, 20, 50, 100, 210, 420, 850, 1420,
  // 1850 ... 5850 and 6420 ms; the receive started at 6850 ms takes the datagram.
  ASSERT_EQ(FAdmission.Ticks.size(), 1u);
  // The receives take turns. The first fails at 0 and waits 10 ms, the second fails at 0 and waits
  // 20, the first fails again at 10 and waits 40, so it is back at 50. The nineteenth failure, at
  // 5850, brings its receive back at 6850; the twentieth, at 6420, would bring the other back only
  // at 7420.
  EXPECT_EQ(FAdmission.Ticks[0] - debut, 6850);
  // No busy loop: one wait per failure or so, none longer than the pause.
  const std::vector<uint32_t> attentes = FPort->Attentes();
  EXPECT_LT(attentes.size(), 80u);
  for (uint32_t a : attentes) {
    // A wait without limit is one with no retry due, so the bound on the pause doesn't apply to
    // it.
    if (a != INFINITE) {
      EXPECT_LE(a, 1000u);
    }
  }
}

namespace {

// A UDP client socket on the IPv4 loopback.
class TClientUdp {
 public:
  // The socket isn't bound: the kernel gives it an address and port at the first send, and the
  // answer comes back there.
  TClientUdp() : FFd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
  ~TClientUdp() { close(FFd); }
  void Envoyer(uint16_t APort, const std::string& AOctets) const {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(APort);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // ASSERT_EQ leaves only this function, not the test that called it; the failure is recorded
    // all the same.
    ASSERT_EQ(
        sendto(FFd, AOctets.data(), AOctets.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a),
        static_cast<ssize_t>(AOctets.size()));
  }
  // The next datagram, waiting up to 10 s; empty when none came.
  std::string Recevoir() const {
    pollfd p{FFd, POLLIN, 0};
    if (poll(&p, 1, 10000) != 1) return {};
    char tampon[4096];
    const ssize_t n = recv(FFd, tampon, sizeof tampon, 0);
    return n > 0 ? std::string(tampon, static_cast<size_t>(n)) : std::string();
  }
  bool RienEnAttente() const {
    char octet;
    return recv(FFd, &octet, 1, MSG_DONTWAIT) < 0;
  }

 private:
  int FFd;
};

class ServeurSignalementUdp : public testing::Test {
 protected:
  // Port 0 lets the system choose a free one, so a test reads the real port from AdresseLocale
  // after Activer.
  ServeurSignalementUdp() : FParam(0) { FParam.SetJoindreGroupeMulticastIPv4(false); }

  TParamSignalementUdp FParam;
  TAdmissionTest FAdmission;
};

}  // namespace

TEST_F(ServeurSignalementUdp, AnswersEachSenderOnItsOwnAddressUntilDeactivated) {
  const TBytes message = ConstruireMessageSignalement(DescriptionRelais(49600));
  TServeurSignalementUdp serveur(FParam, false, message, &FAdmission);
  serveur.Activer();
  const uint16_t port = serveur.AdresseLocale().Port();
  ASSERT_NE(port, 0);
  TClientUdp a, b;
  a.Envoyer(port, "");  // dropped
  a.Envoyer(port, kEntete + EnUtf8(u"Demande présence serveur depuis Admin 2026.2.6.0"));
  b.Envoyer(port, kEntete + std::string(3000, 'x'));
  const std::string attendu(message.begin(), message.end());
  EXPECT_EQ(a.Recevoir(), attendu);
  EXPECT_EQ(b.Recevoir(), attendu);
  // Stopping comes before the last checks, so no answer can still be on its way when the sockets
  // are found empty: each client got exactly one.
  serveur.Desactiver();
  // Answers go out after the hook only: the empty datagram never reached it.
  EXPECT_EQ(FAdmission.Lues().size(), 2u);
  EXPECT_TRUE(a.RienEnAttente());
  EXPECT_TRUE(b.RienEnAttente());
}

TEST_F(ServeurSignalementUdp, PortHeldElsewhereNamesItsProgram) {
  const int tenu = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  // The address and port stay zero, which binds every local IPv4 address on a port chosen by the
  // kernel; getsockname then tells which.
  a.sin_family = AF_INET;
  ASSERT_EQ(bind(tenu, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t longueur = sizeof a;
  ASSERT_EQ(getsockname(tenu, reinterpret_cast<sockaddr*>(&a), &longueur), 0);
  const uint16_t port = ntohs(a.sin_port);
  FParam.SetPort(port);
  TServeurSignalementUdp serveur(FParam, false, Octets("reponse"));
  try {
    serveur.Activer();
    ADD_FAILURE() << "bound a busy port";
  } catch (const Exception& e) {
    // Looked up while the socket is still open, since the port has no owner once it is closed. The
    // check for an empty name keeps the comparison below from passing on a message that names no
    // program.
    const String proprietaire = ProprietairePortUdpIPv4(port);
    ASSERT_FALSE(proprietaire.empty());
    EXPECT_EQ(e.Message(), Format(u"Échec du signalement sur le réseau en UDP sur le port %0:d car "
                                  u"l'application %1:s utilise ce port.",
                                  {port, proprietaire}));
  }
  close(tenu);
}

TEST(SignalementUdpMulticast, RequestsToTheGroupOfEachFamilyAreAnswered) {
  const TEspaceReseauMulticast espace;
  // Where the multicast network can't be set up, Raison says why and the test is skipped, not
  // failed.
  if (!espace.Raison().empty()) GTEST_SKIP() << espace.Raison();
  espace.Executer([] {
    const TBytes message = Octets(kEntete + "reponse");
    TParamSignalementUdp param(55300);
    for (const bool ipv6 : {false, true}) {
      SCOPED_TRACE(ipv6 ? "IPv6" : "IPv4");
      TServeurSignalementUdp serveur(param, ipv6, message);
      serveur.Activer();
      const std::string reponse =
          ipv6 ? DemanderAuGroupeEssai(AF_INET6, "fd99::1", "ff88::30", 55300, kEntete)
               : DemanderAuGroupeEssai(AF_INET, "10.99.0.1", "239.192.0.48", 55300, kEntete);
      EXPECT_EQ(reponse, std::string(message.begin(), message.end()));
      // Stopped before the next turn, which opens the other family on the same port number.
      serveur.Desactiver();
    }
  });
}
