/*
 * Checks how many presence requests are admitted per source and overall, first through a live UDP
 * responder and then by calling the hook directly. In the flood test, ten loopback sockets send in
 * turn to the responder, whose hook is a counting wrapper around the real admission; the sender
 * waits on that counter before each new request. Time comes from a manual clock, so the one-second
 * quota and the silence delay move only when the test advances it.
 */
#include "relay/signalement/AdmissionPresenceSignalementUdp.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Securite/Crypto/CorpsVerifie.h"
#include "relay/signalement/ServeurSignalementUdp.h"

namespace {

// Counts the requests the responder handled, so that senders can wait for it and the kernel
// drops nothing.
class TAdmissionComptee final : public IAdmissionSignalementUdp {
 public:
  explicit TAdmissionComptee(IAdmissionSignalementUdp& AReelle) : FReelle(AReelle) {}
  bool Admettre(std::span<const uint8_t> ADatagramme, const TAdresseSocket& ASource) override {
    const bool admise = FReelle.Admettre(ADatagramme, ASource);
    // Counted once the decision is made but before the answer goes out. A sender that has seen the
    // count therefore can't assume that the answer to an admitted request has arrived.
    Traitees.fetch_add(1);
    return admise;
  }
  std::atomic<int> Traitees{0};

 private:
  IAdmissionSignalementUdp& FReelle;
};

// A UDP socket bound to one IPv4 loopback address.
class TSourceUdp {
 public:
  explicit TSourceUdp(uint8_t ADernierOctet) : FFd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // The last octet picks the address: 10 gives 127.0.0.10. The port stays 0, so the kernel
    // chooses one.
    a.sin_addr.s_addr = htonl(0x7F000000u | ADernierOctet);
    Liee = bind(FFd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~TSourceUdp() { close(FFd); }
  // Growing the vector moves the sockets. Setting the source to -1 keeps its destructor from
  // closing the descriptor that the new object now owns.
  TSourceUdp(TSourceUdp&& AAutre) noexcept : Liee(AAutre.Liee), FFd(AAutre.FFd) { AAutre.FFd = -1; }

  bool Envoyer(uint16_t APort, const std::string& AOctets) const {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(APort);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return sendto(FFd, AOctets.data(), AOctets.size(), 0, reinterpret_cast<sockaddr*>(&a),
                  sizeof a) == static_cast<ssize_t>(AOctets.size());
  }
  // How many answers wait, reading them all.
  int Vider() const {
    int n = 0;
    char tampon[4096];
    while (recv(FFd, tampon, sizeof tampon, MSG_DONTWAIT) >= 0) ++n;
    return n;
  }

  bool Liee = false;

 private:
  int FFd;
};

// Waits at least 10 s in all (100000 pauses of 100 µs) before giving up; the last load decides the
// result.
bool Attendre(const std::atomic<int>& ACompte, int AValeur) {
  for (int i = 0; i < 100000 && ACompte.load() < AValeur; ++i)
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  return ACompte.load() >= AValeur;
}

}  // namespace

// Level 4's limits: 50 requests a second, then 30 s of silence.
TEST(AdmissionPresenceSignalementUdp, FloodFromTenSourcesGetsTwoAnswersPerSourceAndSecond) {
  std::atomic<int> saturations{0};
  TAdmissionSignalerPresence limites([&saturations](int64_t) { saturations.fetch_add(1); });
  limites.SetLimites(50, 30);
  // The clock stands still between calls to Avancer, so a whole flood falls in the same second
  // however long it really takes.
  THorlogeManuelle horloge(1000000, 0);
  TAdmissionPresenceSignalementUdp presence(limites, horloge);
  TAdmissionComptee comptee(presence);
  TParamSignalementUdp param(0);
  param.SetJoindreGroupeMulticastIPv4(false);
  const std::string reponse = "reponse";
  TServeurSignalementUdp serveur(param, false, TBytes(reponse.begin(), reponse.end()), &comptee,
                                 horloge);
  serveur.Activer();
  const uint16_t port = serveur.AdresseLocale().Port();

  std::vector<TSourceUdp> sources;
  for (uint8_t octet = 10; octet < 20; ++octet) {
    sources.emplace_back(octet);
    ASSERT_TRUE(sources.back().Liee);
  }
  const std::string demande =
      std::string(std::begin(kEnteteCorpsVerifie), std::end(kEnteteCorpsVerifie)) + "presence";
  int envoyees = 0;
  // Round-robin, each request sent once the previous one was handled.
  const auto inonder = [&](int ATours) {
    for (int tour = 0; tour < ATours; ++tour)
      for (const TSourceUdp& source : sources) {
        ASSERT_TRUE(source.Envoyer(port, demande));
        ASSERT_TRUE(Attendre(comptee.Traitees, ++envoyees));
      }
  };
  const auto reponsesParSource = [&] {
    // Read when the last requests were refused, or the responder stopped.
    std::vector<int> n;
    for (const TSourceUdp& source : sources) n.push_back(source.Vider());
    return n;
  };

  // Header-less datagrams never reach the hook nor get an answer.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(sources[0].Envoyer(port, "sans entete"));
  // 200 rounds of 10 sources make 2000 requests. Each source gets its two answers in the first two
  // rounds, 20 in all; the limit of 50 is passed after five rounds. The single saturation expected
  // below means that requests refused by the source quota still count towards the 50.
  inonder(200);
  const std::vector<int> deux(10, 2), aucune(10, 0);
  EXPECT_EQ(reponsesParSource(), deux);
  EXPECT_EQ(saturations.load(), 1);

  // Still silent in the next seconds of the delay, answered again once it has passed.
  horloge.Avancer(29000);
  inonder(5);
  EXPECT_EQ(reponsesParSource(), aucune);
  horloge.Avancer(1000);
  // Three rounds are 30 requests, below the limit of 50, so no second saturation is reported. The
  // third round is refused by the quota of two per source.
  inonder(3);
  serveur.Desactiver();
  EXPECT_EQ(reponsesParSource(), deux);
  EXPECT_EQ(saturations.load(), 1);
}

TEST(AdmissionPresenceSignalementUdp, IPv6SourcesShareTheirQuotaPerSlash64AndPortZeroIsRefused) {
  TAdmissionSignalerPresence limites(nullptr);
  limites.SetLimites(1000, 0);
  THorlogeManuelle horloge(1000000, 0);
  TAdmissionPresenceSignalementUdp presence(limites, horloge);
  // Octet 7 is the last of the /64 prefix and octet 15 belongs to the host part: source(1, 2,
  // 5000) is fd00:0:0:1::2, port 5000.
  const auto source = [](uint8_t AOctet8, uint8_t AOctet16, uint16_t APort) {
    TAdresseSocket a;
    a.Famille = kFamilleIPv6;
    a.OctetsIPv6()[0] = 0xfd;
    a.OctetsIPv6()[7] = AOctet8;
    a.OctetsIPv6()[15] = AOctet16;
    a.DefinirPort(APort);
    return a;
  };
  const std::vector<uint8_t> demande(std::begin(kEnteteCorpsVerifie),
                                     std::end(kEnteteCorpsVerifie));
  // The refusal for port 0 doesn't use up the quota: the same address still gets an admission
  // next, and its /64 a second one.
  EXPECT_FALSE(presence.Admettre(demande, source(1, 1, 0)));
  EXPECT_TRUE(presence.Admettre(demande, source(1, 1, 5000)));
  EXPECT_TRUE(presence.Admettre(demande, source(1, 2, 5000)));
  EXPECT_FALSE(presence.Admettre(demande, source(1, 3, 5000)));  // same /64, third answer
  EXPECT_TRUE(presence.Admettre(demande, source(2, 1, 5000)));
}
