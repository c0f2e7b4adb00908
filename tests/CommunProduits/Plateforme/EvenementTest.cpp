#include "CommunProduits/Plateforme/Evenement.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <thread>

TEST(Evenement, SetsCollapseIntoOneAndTheWaitThatSeesItResetsIt) {
  TEvenement evenement;
  ASSERT_EQ(evenement.CodeErreurCreation(), 0u);
  EXPECT_FALSE(evenement.Consommer());
  evenement.Signaler();
  evenement.Signaler();
  EXPECT_TRUE(evenement.Attendre(0));
  EXPECT_FALSE(evenement.Consommer());
}

TEST(Evenement, SetFromAnotherThreadEndsAnUnlimitedWait) {
  TEvenement evenement;
  std::thread signaleur([&] { evenement.Signaler(); });
  EXPECT_TRUE(evenement.Attendre(0));
  signaleur.join();
}

TEST(Evenement, TimedWaitWithoutSetReturnsFalse) {
  TEvenement evenement;
  EXPECT_FALSE(evenement.Attendre(1));
}

TEST(Evenement, RefusedCreationGivesTheMappedErrorCode) {
  rlimit limite{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limite), 0);
  rlimit aucune = limite;
  aucune.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &aucune), 0);
  uint32_t code;
  {
    TEvenement evenement;
    code = evenement.CodeErreurCreation();
  }
  setrlimit(RLIMIT_NOFILE, &limite);
  EXPECT_EQ(code, 4u) << "EMFILE";
}

// Two threads hand a turn back and forth: a set that lands between a waiter's last check and its
// sleep must still wake it. A lost wake-up shows as a wait that runs out.
TEST(Evenement, ATurnHandedBackAndForthIsNeverLost) {
  constexpr int kTours = 20000;
  constexpr int64_t kAttenteMaxMs = 30000;
  TEvenement aller, retour;
  int perdus = 0;
  std::thread partenaire([&] {
    for (int i = 0; i < kTours; ++i) {
      if (!aller.Attendre(kAttenteMaxMs)) ++perdus;
      retour.Signaler();
    }
  });
  int perdusIci = 0;
  for (int i = 0; i < kTours; ++i) {
    aller.Signaler();
    // Every other turn without limit, so that both kinds of sleep are crossed.
    if (!(i % 2 ? retour.Attendre(kAttenteMaxMs) : retour.Attendre(0))) ++perdusIci;
  }
  partenaire.join();
  EXPECT_EQ(perdus + perdusIci, 0);
}

TEST(Evenement, SetByTheWaitingThreadItselfEndsItsNextWaitAtOnce) {
  TEvenement evenement;
  evenement.Signaler();
  EXPECT_TRUE(evenement.Attendre(0));
  // Nothing left behind: the next timed wait runs out.
  EXPECT_FALSE(evenement.Attendre(1));
}

// A set made while the waiter slept, taken by a wait that ran out at the same time, leaves no
// stale wake-up that would end a later wait before its time or report it set.
TEST(Evenement, AWaitEndsOnlyOnItsOwnSetOrItsTime) {
  TEvenement evenement;
  for (int i = 0; i < 200; ++i) {
    std::thread signaleur([&] { evenement.Signaler(); });
    evenement.Attendre(1);
    signaleur.join();
    evenement.Consommer();
    EXPECT_FALSE(evenement.Attendre(1)) << i;
  }
}

TEST(Evenement, WaitOnTwoTakesTheOneSetAndLeavesTheOtherAsItIs) {
  TEvenement celuiCi, autre;
  autre.Signaler();
  EXPECT_FALSE(celuiCi.AttendreCeluiCiOu(autre));
  EXPECT_FALSE(autre.Consommer());

  celuiCi.Signaler();
  autre.Signaler();
  EXPECT_TRUE(celuiCi.AttendreCeluiCiOu(autre));
  EXPECT_TRUE(autre.Consommer()) << "the other stays set";

  std::thread signaleur([&] { autre.Signaler(); });
  EXPECT_FALSE(celuiCi.AttendreCeluiCiOu(autre));
  signaleur.join();
  EXPECT_FALSE(celuiCi.Consommer());
  EXPECT_FALSE(autre.Consommer());
}
