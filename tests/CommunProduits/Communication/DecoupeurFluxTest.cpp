#include "CommunProduits/Communication/DecoupeurFlux.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "tests/Support/FluxEncadre.h"
#include "tests/Support/OctetsHexa.h"

namespace {

using Octets = std::vector<uint8_t>;
using TypeDecoupe = TDecoupeurFlux::TypeDecoupe;

constexpr uint32_t kTailleMax = 64 * 1024 * 1024;

Octets Message(size_t ATaille, uint8_t AGraine) {
  Octets message(ATaille);
  for (size_t i = 0; i < ATaille; ++i) message[i] = static_cast<uint8_t>(AGraine + i * 7);
  return message;
}

Octets Flux(std::initializer_list<Octets> AMessages) {
  Octets flux;
  for (const Octets& message : AMessages) AjouterEncadre(flux, message);
  return flux;
}

// The bytes of one header with the given fields.
Octets EnTete(uint8_t AVersion, const char* ASignature, uint64_t AChamp) {
  Octets octets{AVersion};
  octets.insert(octets.end(), ASignature, ASignature + 7);
  for (int i = 0; i < 8; ++i) octets.push_back(static_cast<uint8_t>(AChamp >> (8 * i)));
  return octets;
}

// Feeds a cutter as reads would: each read takes at most the zone offered and at most the next
// chunk size; every whole message is taken out after each read.
struct TAlimentation {
  std::vector<Octets> Messages;
  bool Refuse = false;
  size_t Consommes = 0;  // bytes of the delivered messages, headers included
  size_t RetenusMax = 0;
  size_t DepassementBorne = 0;  // reads after which the memory held passed the bound
};

// With AAuRepos, as a sequencer feeds it: while nothing is under way the cutter gives its buffer
// back and the read goes into a buffer of the reader's, scribbled over once the cutter is done
// with it.
TAlimentation Alimenter(TDecoupeurFlux& ADecoupeur, std::span<const uint8_t> AFlux,
                        const std::function<size_t()>& ATailleMorceau, bool AAuRepos = false) {
  TAlimentation a;
  size_t position = 0;
  Octets tamponLecteur(TDecoupeurFlux::kTailleLecture);
  while (position < AFlux.size() && !a.Refuse) {
    const bool ailleurs = AAuRepos && ADecoupeur.Vide();
    if (ailleurs) {
      ADecoupeur.LibererTampon();
      EXPECT_EQ(ADecoupeur.OctetsRetenus(), 0u);
    }
    const std::span<uint8_t> zone = ailleurs ? std::span(tamponLecteur) : ADecoupeur.ZoneLecture();
    const size_t n = std::min({zone.size(), ATailleMorceau(), AFlux.size() - position});
    std::memcpy(zone.data(), AFlux.data() + position, n);
    position += n;
    if (ailleurs)
      ADecoupeur.RecevoirAilleurs(zone.first(n));
    else
      ADecoupeur.Recevoir(n);
    for (;;) {
      TBytes message;
      const TypeDecoupe d = ADecoupeur.Extraire(message);
      if (d == TypeDecoupe::Incomplet) break;
      if (d == TypeDecoupe::Refuse) {
        a.Refuse = true;
        break;
      }
      a.Consommes += EnTeteFlux::kTaille + message.size();
      a.Messages.push_back(std::move(message));
    }
    if (ailleurs) std::fill(tamponLecteur.begin(), tamponLecteur.end(), 0xEE);
    // Twice what is held for messages under way, plus two reads.
    const size_t enCours = position - a.Consommes;
    a.RetenusMax = std::max(a.RetenusMax, ADecoupeur.OctetsRetenus());
    if (ADecoupeur.OctetsRetenus() > 2 * enCours + 2 * TDecoupeurFlux::kTailleLecture + 32)
      ++a.DepassementBorne;
  }
  return a;
}

TEST(EnTeteFlux, GoldenHeaderOfAFiveByteMessage) {
  uint8_t enTete[EnTeteFlux::kTaille];
  EcrireEnTeteFlux(5, enTete);
  EXPECT_EQ(EnHexa(enTete), "A0 4D 6F 72 76 6E 4C 78 4E 3C 2D 83 01 00 00 00");
  Octets reference;
  AjouterEncadre(reference, Message(5, 0));
  EXPECT_EQ(EnHexa(std::span(reference).first(16)), EnHexa(enTete));
  uint32_t longueur = 0;
  EXPECT_EQ(LireEnTeteFlux(enTete, longueur), TypeControleEnTeteFlux::cefValide);
  EXPECT_EQ(longueur, 5u);
}

TEST(EnTeteFlux, EachDamagedFieldIsRefusedWithItsOwnReason) {
  constexpr uint64_t c = EnTeteFlux::kControle;
  struct Cas {
    Octets EnTete;
    TypeControleEnTeteFlux Attendu;
    uint32_t Longueur;
  } const kCas[] = {
      {EnTete(0xA0, "MorvnLx", 0), TypeControleEnTeteFlux::cefValide, 0},
      {EnTete(0xA0, "MorvnLx", c * 2147483647), TypeControleEnTeteFlux::cefValide, 2147483647},
      {EnTete(0xA0, "morvnLx", 5 * c), TypeControleEnTeteFlux::cefApplicationInconnue, 0},
      {EnTete(0xA0, "MorvnLy", 5 * c), TypeControleEnTeteFlux::cefApplicationInconnue, 0},
      // The signature is checked before the version.
      {EnTete(0x9F, "MorvnLX", 5 * c), TypeControleEnTeteFlux::cefApplicationInconnue, 0},
      {EnTete(159, "MorvnLx", 5 * c), TypeControleEnTeteFlux::cefVersionObsolete, 0},
      {EnTete(0, "MorvnLx", 5 * c), TypeControleEnTeteFlux::cefVersionObsolete, 0},
      {EnTete(161, "MorvnLx", 5 * c), TypeControleEnTeteFlux::cefVersionRecente, 0},
      {EnTete(255, "MorvnLx", 5 * c), TypeControleEnTeteFlux::cefVersionRecente, 0},
      {EnTete(0xA0, "MorvnLx", 5 * c + 1), TypeControleEnTeteFlux::cefLongueurIncorrecte, 0},
      {EnTete(0xA0, "MorvnLx", 1), TypeControleEnTeteFlux::cefLongueurIncorrecte, 0},
      {EnTete(0xA0, "MorvnLx", c * 2147483648u), TypeControleEnTeteFlux::cefLongueurIncorrecte, 0},
      // Negative: as unsigned, a quotient far beyond 32 bits.
      {EnTete(0xA0, "MorvnLx", ~uint64_t{0} - c + 1), TypeControleEnTeteFlux::cefLongueurIncorrecte,
       0},
      {EnTete(0xA0, "MorvnLx", uint64_t{1} << 63), TypeControleEnTeteFlux::cefLongueurIncorrecte,
       0},
  };
  for (const Cas& cas : kCas) {
    uint32_t longueur = 0;
    EXPECT_EQ(LireEnTeteFlux(cas.EnTete.data(), longueur), cas.Attendu) << EnHexa(cas.EnTete);
    EXPECT_EQ(longueur, cas.Longueur) << EnHexa(cas.EnTete);
  }
}

TEST(DecoupeurFlux, TwoMessagesAndHalfAThirdInOneReadDeliverTwoAndKeepTheHalf) {
  const Octets a = Message(100, 1), b = Message(0, 2), c = Message(16000, 3);
  const Octets flux = Flux({a, b, c});
  const size_t premiereLecture = 16 + 100 + 16 + 16 + 8000;
  TDecoupeurFlux decoupeur(kTailleMax);
  std::span<uint8_t> zone = decoupeur.ZoneLecture();
  ASSERT_EQ(zone.size(), TDecoupeurFlux::kTailleLecture);
  std::memcpy(zone.data(), flux.data(), premiereLecture);
  decoupeur.Recevoir(premiereLecture);
  TBytes message;
  ASSERT_EQ(decoupeur.Extraire(message), TypeDecoupe::Message);
  EXPECT_EQ(message, a);
  ASSERT_EQ(decoupeur.Extraire(message), TypeDecoupe::Message);
  EXPECT_EQ(message, b);
  EXPECT_EQ(decoupeur.Extraire(message), TypeDecoupe::Incomplet);
  // 8000 bytes missing: one read of 16384 asked, in what is left of the buffer.
  zone = decoupeur.ZoneLecture();
  EXPECT_EQ(zone.size(), TDecoupeurFlux::kTailleLecture - premiereLecture);
  std::memcpy(zone.data(), flux.data() + premiereLecture, flux.size() - premiereLecture);
  decoupeur.Recevoir(flux.size() - premiereLecture);
  ASSERT_EQ(decoupeur.Extraire(message), TypeDecoupe::Message);
  EXPECT_EQ(message, c);
  EXPECT_EQ(decoupeur.Extraire(message), TypeDecoupe::Incomplet);
}

TEST(DecoupeurFlux, ExactlySixteenBytesWaitForTheNextBytesBeforeTheEmptyMessage) {
  const Octets flux = Flux({Message(0, 0), Message(3, 9)});
  TDecoupeurFlux decoupeur(kTailleMax);
  const TAlimentation a = Alimenter(decoupeur, std::span(flux).first(16), [] { return 16; });
  EXPECT_TRUE(a.Messages.empty());
  std::span<uint8_t> zone = decoupeur.ZoneLecture();
  zone[0] = flux[16];
  decoupeur.Recevoir(1);
  TBytes message{1, 2};
  ASSERT_EQ(decoupeur.Extraire(message), TypeDecoupe::Message);
  EXPECT_TRUE(message.empty());
  EXPECT_EQ(decoupeur.Extraire(message), TypeDecoupe::Incomplet);
}

TEST(DecoupeurFlux, RefusalsKeepWhatTheTextsNeed) {
  const std::string http = "GET / HTTP/1.1\r\n\r\n";
  const Octets octetsHttp(http.begin(), http.end());
  Octets v159 = EnTete(159, "MorvnLx", EnTeteFlux::kControle);
  v159.push_back(0);
  Octets tropLong = EnTete(0xA0, "MorvnLx", EnTeteFlux::kControle * 1001);
  tropLong.push_back(0);
  struct Cas {
    Octets Flux;
    TypeControleEnTeteFlux Refus;
    std::string Debut;
    uint8_t Version;
  } const kCas[] = {
      {octetsHttp, TypeControleEnTeteFlux::cefApplicationInconnue,
       "47 45 54 20 2F 20 48 54 54 50 2F 31 2E 31 0D 0A", 'G'},
      {v159, TypeControleEnTeteFlux::cefVersionObsolete, EnHexa(std::span(v159).first(16)), 159},
      {tropLong, TypeControleEnTeteFlux::cefLongueurIncorrecte,
       EnHexa(std::span(tropLong).first(16)), 0xA0},
  };
  for (const Cas& cas : kCas) {
    // A message before the refused header moves the read offset.
    Octets flux = Flux({Message(40, 4)});
    flux.insert(flux.end(), cas.Flux.begin(), cas.Flux.end());
    TDecoupeurFlux decoupeur(1000);
    const TAlimentation a = Alimenter(decoupeur, flux, [] { return 1; });
    ASSERT_TRUE(a.Refuse) << cas.Debut;
    EXPECT_EQ(a.Messages.size(), 1u);
    EXPECT_EQ(decoupeur.Refus(), cas.Refus) << cas.Debut;
    EXPECT_EQ(EnHexa(decoupeur.DebutRecu()), cas.Debut);
    EXPECT_EQ(decoupeur.VersionRecue(), cas.Version);
  }
}

int64_t MemoireResidente() {
  std::ifstream statm("/proc/self/statm");
  int64_t taille = 0, residente = 0;
  statm >> taille >> residente;
  return residente * sysconf(_SC_PAGESIZE);
}

TEST(DecoupeurFlux, AHugeAnnouncedLengthCommitsOnlyWhatArrives) {
  TDecoupeurFlux decoupeur(EnTeteFlux::kLongueurMax);
  Octets flux = EnTete(0xA0, "MorvnLx", EnTeteFlux::kControle * EnTeteFlux::kLongueurMax);
  flux.resize(flux.size() + 1000000, 0x55);
  const TAlimentation a = Alimenter(decoupeur, flux, [] { return 20000; });
  EXPECT_TRUE(a.Messages.empty());
  EXPECT_FALSE(a.Refuse);
  EXPECT_EQ(a.DepassementBorne, 0u);
  EXPECT_LE(a.RetenusMax, 2 * flux.size() + 2 * TDecoupeurFlux::kTailleLecture + 32);
}

// What the process really holds: peers announcing 256 MiB each and sending 100 kB get their
// buffers' length reserved, not committed.
TEST(DecoupeurFlux, PeersAnnouncingLongMessagesAndSendingLittleCommitLittle) {
  constexpr size_t kPairs = 8, kEnvoyes = 100000;
  constexpr uint32_t kAnnonce = 256 * 1024 * 1024;
  Octets flux = EnTete(0xA0, "MorvnLx", EnTeteFlux::kControle * kAnnonce);
  flux.resize(flux.size() + kEnvoyes, 0x55);
  std::vector<std::unique_ptr<TDecoupeurFlux>> decoupeurs;
  const int64_t avant = MemoireResidente();
  for (size_t i = 0; i < kPairs; ++i) {
    decoupeurs.push_back(std::make_unique<TDecoupeurFlux>(kAnnonce));
    const TAlimentation a = Alimenter(*decoupeurs.back(), flux, [] { return 20000; });
    EXPECT_TRUE(a.Messages.empty());
    EXPECT_EQ(a.DepassementBorne, 0u);
  }
  const size_t borne = kPairs * (2 * flux.size() + 2 * TDecoupeurFlux::kTailleLecture);
  EXPECT_LE(MemoireResidente() - avant, static_cast<int64_t>(borne + (8 << 20)));
}

// A long message is read straight into the buffer delivered from its second read on: only what
// its first read brought is copied.
TEST(DecoupeurFlux, ALongMessageIsReadStraightIntoTheBufferDelivered) {
  for (const size_t taille : {size_t{20000}, size_t{65600}, size_t{1} << 20}) {
    const Octets flux = Flux({Message(taille, 4)});
    TDecoupeurFlux decoupeur(kTailleMax);
    size_t position = 0;
    std::vector<std::span<uint8_t>> zones;
    TBytes message;
    while (position < flux.size()) {
      const std::span<uint8_t> zone = decoupeur.ZoneLecture();
      const size_t n = std::min(zone.size(), flux.size() - position);
      std::memcpy(zone.data(), flux.data() + position, n);
      zones.push_back(zone.first(n));
      position += n;
      decoupeur.Recevoir(n);
      if (decoupeur.Extraire(message) == TypeDecoupe::Message) break;
    }
    ASSERT_EQ(position, flux.size()) << taille;
    EXPECT_TRUE(message == Message(taille, 4)) << taille;
    size_t surPlace = 0;
    for (const std::span<uint8_t> zone : zones)
      if (zone.data() >= message.data() && zone.data() < message.data() + message.size())
        surPlace += zone.size();
    EXPECT_EQ(surPlace, flux.size() - zones.front().size()) << taille;
    EXPECT_TRUE(decoupeur.Vide());
  }
}

// A stream cut into two reads at every offset, the first read into the reader's buffer as an idle
// channel reads: the bytes of the message under way are the cutter's own before that buffer is
// reused.
TEST(DecoupeurFlux, AnIdleChannelKeepsTheIncompleteMessageOfAReadIntoTheReadersBuffer) {
  const Octets a = Message(30, 1), b = Message(0, 2), c = Message(20000, 3);
  const Octets flux = Flux({a, b, c});
  for (size_t coupure = 1; coupure < flux.size(); coupure += coupure < 80 ? 1 : 997) {
    TDecoupeurFlux decoupeur(kTailleMax);
    size_t lectures = 0;
    const TAlimentation r = Alimenter(
        decoupeur, flux, [&] { return lectures++ == 0 ? coupure : TDecoupeurFlux::kTailleLecture; },
        true);
    ASSERT_EQ(r.Messages.size(), 3u) << coupure;
    EXPECT_EQ(r.Messages[0], a) << coupure;
    EXPECT_EQ(r.Messages[1], b) << coupure;
    EXPECT_TRUE(r.Messages[2] == c) << coupure;
    EXPECT_EQ(r.DepassementBorne, 0u) << coupure;
    EXPECT_TRUE(decoupeur.Vide());
  }
}

// Random streams of random messages (0 bytes to 1 MiB) in random reads (1 byte to 20 KiB) give
// what the reference gives, within the memory bound: lost or merged messages at read boundaries,
// and buffers that grow with what headers announce, show here.
void ComparerFluxAleatoires(bool AAuRepos) {
  for (uint32_t graine = 1; graine <= 12; ++graine) {
    std::mt19937 aleatoire(graine);
    auto entre = [&](size_t AMin, size_t AMax) {
      return std::uniform_int_distribution<size_t>(AMin, AMax)(aleatoire);
    };
    // Reads of at most 7 bytes on a shorter stream.
    const bool petitesLectures = graine % 3 == 0;
    Octets flux;
    while (flux.size() < (petitesLectures ? 1 : 4) * 1024 * 1024) {
      // Mostly small messages, some around a read, a few up to 1 MiB.
      const size_t genre = entre(0, 9);
      const size_t taille = genre < 6   ? entre(0, 600)
                            : genre < 9 ? entre(16000, 40000)
                                        : entre(0, 1 << 20);
      Octets message(taille);
      for (uint8_t& octet : message) octet = static_cast<uint8_t>(aleatoire());
      AjouterEncadre(flux, message);
    }
    // An incomplete last message stays held.
    flux.resize(flux.size() - entre(0, 30));
    const TDecoupageReference reference = DecouperReference(flux, kTailleMax);
    const size_t maxMorceau = petitesLectures ? 7 : 20 * 1024;
    TDecoupeurFlux decoupeur(kTailleMax);
    const TAlimentation a = Alimenter(
        decoupeur, flux, [&] { return entre(1, maxMorceau); }, AAuRepos);
    EXPECT_FALSE(a.Refuse) << graine;
    ASSERT_EQ(a.Messages.size(), reference.Messages.size()) << graine;
    for (size_t i = 0; i < a.Messages.size(); ++i)
      ASSERT_TRUE(a.Messages[i] == reference.Messages[i]) << graine << " message " << i;
    EXPECT_EQ(a.Consommes, reference.Consommes) << graine;
    EXPECT_EQ(a.DepassementBorne, 0u) << graine << ", retenus au plus " << a.RetenusMax;
  }
}

TEST(DecoupeurFlux, RandomStreamsInRandomReadsMatchTheReferenceWithinTheMemoryBound) {
  ComparerFluxAleatoires(false);
}

TEST(DecoupeurFlux, RandomStreamsReadIntoTheReadersBufferWhenIdleMatchTheReference) {
  ComparerFluxAleatoires(true);
}

}  // namespace
