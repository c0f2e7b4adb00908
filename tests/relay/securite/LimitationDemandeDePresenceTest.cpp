/*
 * Checks the admission of presence requests and the table that records its saturations. A request
 * must carry the header and a real port before it is counted; it then faces a quota per source, a
 * cap on the number of sources and a global limit per second. Crossing the global limit opens a
 * silent period and reports its starting tick. Ticks are passed in as arguments, so no test waits,
 * and the last test follows a reported tick through the main thread's queue into the table.
 */
#include "relay/securite/LimitationDemandeDePresence.h"

#include <gtest/gtest.h>

#include <iterator>

#include "CommunProduits/Application/AppelsThreadPrincipal.h"
#include "CommunProduits/Securite/Crypto/CorpsVerifie.h"

namespace {

const TBytes kSourceA{192, 168, 1, 10};
const TBytes kSourceB{192, 168, 1, 11};

// The header followed by zeros up to ATaille. The default of 8 bytes is admitted, while the same
// request cut to 7 is refused.
TBytes Demande(size_t ATaille = 8) {
  TBytes octets(std::begin(kEnteteCorpsVerifie), std::end(kEnteteCorpsVerifie));
  octets.resize(ATaille, 0);
  return octets;
}

// The default limit of 50 answers a second is well above what the quota test sends, so a refusal
// there comes from the source's quota and not from saturation.
class AdmissionSignalerPresence : public testing::Test {
 protected:
  AdmissionSignalerPresence() { Admission.SetLimites(50, 30); }

  bool Admettre(const TBytes& ASource, int64_t ATick, const TBytes& ADatagramme = Demande()) {
    return Admission.Admettre(ADatagramme, ASource, 5000, ATick);
  }

  // Declared before Admission, whose callback writes into it.
  std::vector<int64_t> Saturations;
  TAdmissionSignalerPresence Admission{[this](int64_t ATick) { Saturations.push_back(ATick); }};
};

}  // namespace

TEST_F(AdmissionSignalerPresence, OnlyRequestsWithTheHeaderFromARealPortAreAnsweredOrCounted) {
  TBytes sansEnTete = Demande();
  sansEnTete[0] = 'Q';
  TBytes court = Demande();
  court.pop_back();
  // 400 bad requests within one second are far beyond the limit of 50. If any were counted, a
  // saturation would be recorded or the valid request at the end would be refused.
  for (int i = 0; i < 100; ++i) {
    EXPECT_FALSE(Admettre(kSourceA, 1000, TBytes{}));
    EXPECT_FALSE(Admettre(kSourceA, 1000, court));
    EXPECT_FALSE(Admettre(kSourceA, 1000, sansEnTete));
    EXPECT_FALSE(Admission.Admettre(Demande(), kSourceA, 0, 1000));
  }
  EXPECT_TRUE(Saturations.empty()) << "none was counted";
  EXPECT_TRUE(Admettre(kSourceA, 1000, Demande(2048)));
}

// The second that begins at 1000 runs to 1999, so the third request at 1999 is refused and the one
// at 2000 opens a new count.
TEST_F(AdmissionSignalerPresence, ASourceGetsTwoAnswersASecond) {
  EXPECT_TRUE(Admettre(kSourceA, 1000));
  EXPECT_TRUE(Admettre(kSourceA, 1500));
  EXPECT_FALSE(Admettre(kSourceA, 1999));
  EXPECT_TRUE(Admettre(kSourceB, 1999)) << "another source has its own two";
  EXPECT_TRUE(Admettre(kSourceA, 2000)) << "a new second";
  // IPv6 sources of one /64 share their answers.
  const TBytes v6a{0xFE, 0x80, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1};
  TBytes v6b = v6a;
  v6b[15] = 2;
  TBytes autre64 = v6a;
  // Byte 7 is the last of the first 64 bits, so this address falls in another /64, whereas
  // changing byte 15 did not leave it.
  autre64[7] = 2;
  EXPECT_TRUE(Admettre(v6a, 3000));
  EXPECT_TRUE(Admettre(v6b, 3000));
  EXPECT_FALSE(Admettre(v6a, 3000));
  EXPECT_TRUE(Admettre(autre64, 3000));
}

TEST_F(AdmissionSignalerPresence, PastTheLimitEverythingWaitsTheDelayAndEachStartIsTold) {
  Admission.SetLimites(5, 20);
  uint32_t repondues = 0;
  // Ten different sources keep the quota of two per source out of play. The first five are
  // answered, the sixth starts the silence, and the four after it report nothing more.
  for (uint8_t i = 0; i < 10; ++i) repondues += Admettre(TBytes{10, 0, 0, i}, 7000);
  EXPECT_EQ(repondues, 5u);
  EXPECT_EQ(Saturations, std::vector<int64_t>{7000});
  EXPECT_FALSE(Admettre(kSourceA, 26999)) << "still silent";
  EXPECT_EQ(Saturations.size(), 1u) << "one instant per start";
  // 7000 plus a delay of 20 s is 27000, the first tick answered again.
  EXPECT_TRUE(Admettre(kSourceA, 27000));

  Admission.SetLimites(1, 0);
  EXPECT_TRUE(Admettre(kSourceA, 30000));
  EXPECT_FALSE(Admettre(kSourceB, 30100));
  EXPECT_FALSE(Admettre(kSourceB, 30999)) << "a delay of 0 keeps the rest of the second";
  EXPECT_TRUE(Admettre(kSourceB, 31000));
}

TEST_F(AdmissionSignalerPresence, NewSourcesPastTheCountOfASecondGetNothing) {
  // The global limit is set high so that the cap on sources is what refuses.
  Admission.SetLimites(100000, 0);
  // The three low bytes of i give each source its own 10.x.x.x address, and kSourceA, in 192.168,
  // is not among them.
  for (uint32_t i = 0; i < TAdmissionSignalerPresence::kSourcesParSeconde; ++i)
    ASSERT_TRUE(Admettre(TBytes{10, uint8_t(i >> 16), uint8_t(i >> 8), uint8_t(i)}, 5000));
  EXPECT_FALSE(Admettre(kSourceA, 5000));
  EXPECT_TRUE(Admettre(TBytes{10, 0, 0, 0}, 5000)) << "a counted source keeps its second answer";
  EXPECT_TRUE(Admettre(kSourceA, 6000));
}

// Instants are days with a fraction, so 0.5 is noon and 0.75 is 18:00. The second 0.5 adds no row,
// and the later instant comes first although it was added in between.
TEST(LimitationDemandeDePresence, InstantsMostRecentFirstAndTheirReport) {
  TLimitationDemandeDePresence limitation;
  EXPECT_EQ(limitation.ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence(), u"")
      << "no empty table";
  const double jour = 46000;  // 2025-12-09
  limitation.AjouterEvenementLimitation(jour + 0.5);
  limitation.AjouterEvenementLimitation(jour + 0.75);
  limitation.AjouterEvenementLimitation(jour + 0.5);
  EXPECT_EQ(limitation.ListeEvenementsLimitationDemandeDePresence(),
            (std::vector<double>{jour + 0.75, jour + 0.5}));
  EXPECT_EQ(limitation.ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence(),
            u"<BR><TABLE cellspacing=\"0\" cellpadding=\"0\" width=300px><TR><TD COLSPAN=2 "
            u"class=titreborddroit>Saturation du serveur sur le réseau local</TD></TR>"
            u"<TR><TD class=contenubordgauche >09/12/2025</TD><TD "
            u"class=contenuborddroit>18:00:00</TD></TR>"
            u"<TR><TD class=contenubordgauche >09/12/2025</TD><TD "
            u"class=contenuborddroit>12:00:00</TD></TR></TABLE><BR>");

  // Steps of 1/100000 day, about 0.86 s, keep the instants distinct. Five more than the maximum
  // are added, so the oldest go, the two of the previous day included, and the last one added is
  // at the front.
  for (int i = 0; i < TLimitationDemandeDePresence::kNombreMaxEvenements + 5; ++i)
    limitation.AjouterEvenementLimitation(jour + 1 + i / 100000.0);
  const std::vector<double> instants = limitation.ListeEvenementsLimitationDemandeDePresence();
  EXPECT_EQ(instants.size(), size_t(TLimitationDemandeDePresence::kNombreMaxEvenements));
  EXPECT_DOUBLE_EQ(instants.front(),
                   jour + 1 + (TLimitationDemandeDePresence::kNombreMaxEvenements + 4) / 100000.0);
}

// The admission does not write to the table itself: it posts a call, and the instant appears once
// the main thread serves it. Saturation at 4001 with a delay of 5 s keeps 8000 silent and reopens
// at 9001.
TEST(LimitationDemandeDePresence, ASaturationReachesTheTableThroughTheMainThread) {
  AbandonnerAppelsThreadPrincipal();
  {
    TLimitationDemandeDePresence limitation;
    limitation.SetLimites(1, 5);
    EXPECT_EQ(limitation.GetNombreSignalerPresenceParSecondeMaximum(), 1u);
    EXPECT_EQ(limitation.GetDelaiLimitationEnSecondes(), 5u);
    EXPECT_TRUE(limitation.Admission().Admettre(Demande(), kSourceA, 1, 4000));
    EXPECT_FALSE(limitation.Admission().Admettre(Demande(), kSourceB, 1, 4001));
    EXPECT_TRUE(limitation.ListeEvenementsLimitationDemandeDePresence().empty());
    EXPECT_TRUE(ServirAppelsThreadPrincipal());
    EXPECT_EQ(limitation.ListeEvenementsLimitationDemandeDePresence().size(), 1u);
    EXPECT_FALSE(limitation.Admission().Admettre(Demande(), kSourceB, 1, 8000));
    EXPECT_TRUE(limitation.Admission().Admettre(Demande(), kSourceA, 1, 9001));
    // Starts a second saturation whose call is still pending when limitation is destroyed.
    EXPECT_FALSE(limitation.Admission().Admettre(Demande(), kSourceB, 1, 9002));
  }
  // Posted after the end: nothing is reached.
  EXPECT_TRUE(ServirAppelsThreadPrincipal());
}
