/*
 * Checks what a program started from a copy reports about its original: the path given after
 * -ExeOriginal, and the command line rebuilt without the relaunch switches. The tests set their
 * arguments through Lancer, then question the singleton; TearDown puts back a bare program path.
 */
#include "CommunProduits/Execution/LancementADistance.h"

#include <gtest/gtest.h>

#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Plateforme/Executable.h"

namespace {

class LancementADistance : public ::testing::Test {
 protected:
  void TearDown() override {
    TSingletonLancementADistance::Finaliser();
    TLigneDeCommande::DefinirArguments({CheminExecutable()});
  }
  static void Lancer(std::vector<String> AArguments) {
    // Dropped before the arguments change, so that no answer drawn from the previous ones can
    // survive.
    TSingletonLancementADistance::Finaliser();
    AArguments.insert(AArguments.begin(), u"/tmp/copie/VevezoQov");
    TLigneDeCommande::DefinirArguments(std::move(AArguments));
  }
};

TEST_F(LancementADistance, TheOriginalCommandLineDropsTheRelaunchSwitchesAndTheirValues) {
  Lancer({u"-CopieLocale", u"-ExeOriginal", u"X", u"-Contexte", u"Y", u"-a"});
  EXPECT_TRUE(TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant());
  EXPECT_EQ(TSingletonLancementADistance::ExeOriginalDistant(), u"X");
  EXPECT_EQ(TSingletonLancementADistance::LigneDeCommandeOriginale(), u"X -a ");
}

TEST_F(LancementADistance, ALinuxPathAfterExeOriginalIsItsValue) {
  Lancer({u"/CopieLocale", u"-ExeOriginal", u"/mnt/partage/VevezoQov", u"-b", u"c"});
  EXPECT_EQ(TSingletonLancementADistance::ExeOriginalDistant(), u"/mnt/partage/VevezoQov");
  EXPECT_EQ(TSingletonLancementADistance::LigneDeCommandeOriginale(),
            u"/mnt/partage/VevezoQov -b c ");
}

TEST_F(LancementADistance, AProgramStartedInPlaceIsNoCopy) {
  Lancer({u"-a"});
  EXPECT_FALSE(TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant());
  EXPECT_EQ(TSingletonLancementADistance::ExeOriginalDistant(), u"");
  // The original path comes first and each kept argument is followed by a space; the path is empty
  // here, hence the leading space.
  EXPECT_EQ(TSingletonLancementADistance::LigneDeCommandeOriginale(), u" -a ");
}

}  // namespace
