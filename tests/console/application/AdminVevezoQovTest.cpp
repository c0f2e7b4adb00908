// The console program as a process: started offscreen under the test root, it obeys the stop
// request of its own user and no other's, and a second one in the same mode ends at once.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Securite/Systeme/MessagesInterProcessus.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

int CodeSortie(const std::optional<int>& AStatut) {
  return AStatut && WIFEXITED(*AStatut) ? WEXITSTATUS(*AStatut) : -1;
}

// The console listens for the stop request once its socket is in the request's folder.
bool AttendreEcoute(pid_t APid) {
  const fs::path socket =
      EnUtf8(DossierMessageInterProcessus(MinusculesInvariantes(DepuisUtf8(KZ_ADMINVEVEZOQOV)) +
                                          u"#" + NomOperationInterProcessus(OIP_ArretDemande))) +
      "/" + std::to_string(APid) + ".sock";
  for (int essai = 0; essai < 600; ++essai) {
    if (fs::exists(socket)) return true;
    usleep(50000);
  }
  return false;
}

TEST(AdminVevezoQovProcessus, SecondInstanceEndsAtOnceAndTheStopRequestOfItsUserEndsTheFirst) {
  TProgrammeEnfantEssai console(KZ_ADMINVEVEZOQOV, {"-platform", "offscreen"});
  ASSERT_TRUE(console.Lance());
  ASSERT_TRUE(AttendreEcoute(console.Pid())) << "the console never listened";
  if (geteuid() == 0) {
    TProgrammeEnfantEssai autre(
        "/usr/bin/setpriv",
        {"--reuid=65534", "--regid=65534", "--clear-groups", KZ_DEMANDE_ARRET, KZ_ADMINVEVEZOQOV});
    ASSERT_TRUE(autre.Lance());
    EXPECT_EQ(CodeSortie(autre.AttendreFin(20000)), 0);
    EXPECT_FALSE(console.AttendreFin(500)) << "stopped by another user's request";
  }
  {
    // The first one holds the mode's slot: the second shows nothing and ends.
    TProgrammeEnfantEssai seconde(KZ_ADMINVEVEZOQOV, {"-platform", "offscreen"});
    ASSERT_TRUE(seconde.Lance());
    EXPECT_EQ(CodeSortie(seconde.AttendreFin(30000)), 0);
    EXPECT_FALSE(console.AttendreFin(0)) << "the first one ended with the second";
  }
  TProgrammeEnfantEssai demande(KZ_DEMANDE_ARRET, {KZ_ADMINVEVEZOQOV});
  ASSERT_TRUE(demande.Lance());
  EXPECT_EQ(CodeSortie(demande.AttendreFin(20000)), 0);
  EXPECT_EQ(CodeSortie(console.AttendreFin(30000)), 0);
}

}  // namespace
