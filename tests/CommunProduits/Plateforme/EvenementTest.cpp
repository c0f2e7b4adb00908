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
