// The console program as a process: started offscreen under the test root, it obeys the stop
// request of its own user and no other's, and a second one in the same mode ends at once.

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/application/EcouteArretEssai.h"

namespace {

TEST(AdminVevezoQovProcessus, SecondInstanceEndsAtOnceAndTheStopRequestOfItsUserEndsTheFirst) {
  TProgrammeEnfantEssai console(KZ_ADMINVEVEZOQOV, {"-platform", "offscreen"});
  ASSERT_TRUE(console.Lance());
  ASSERT_TRUE(AttendreEcouteArret(console.Pid())) << "the console never listened";
  if (geteuid() == 0) {
    TProgrammeEnfantEssai autre(
        "/usr/bin/setpriv",
        {"--reuid=65534", "--regid=65534", "--clear-groups", KZ_DEMANDE_ARRET, KZ_ADMINVEVEZOQOV});
    ASSERT_TRUE(autre.Lance());
    EXPECT_EQ(CodeSortieEnfant(autre.AttendreFin(20000)), 0);
    EXPECT_FALSE(console.AttendreFin(500)) << "stopped by another user's request";
  }
  {
    // The first one holds the mode's slot: the second shows nothing and ends.
    TProgrammeEnfantEssai seconde(KZ_ADMINVEVEZOQOV, {"-platform", "offscreen"});
    ASSERT_TRUE(seconde.Lance());
    EXPECT_EQ(CodeSortieEnfant(seconde.AttendreFin(30000)), 0);
    EXPECT_FALSE(console.AttendreFin(0)) << "the first one ended with the second";
  }
  TProgrammeEnfantEssai demande(KZ_DEMANDE_ARRET, {KZ_ADMINVEVEZOQOV});
  ASSERT_TRUE(demande.Lance());
  EXPECT_EQ(CodeSortieEnfant(demande.AttendreFin(20000)), 0);
  EXPECT_EQ(CodeSortieEnfant(console.AttendreFin(30000)), 0);
}

}  // namespace
