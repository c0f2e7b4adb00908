/*
 * Runs a built program as a child process and checks the three lines it prints, first in its
 * default language and then in the one given by -Locale.
 */
#include <gtest/gtest.h>

#include "tests/Support/ProgrammeEnfantEssai.h"

namespace {

std::vector<std::string> Executer(const std::vector<std::string>& AArguments) {
  TProgrammeEnfantEssai programme(KZ_PROGRAMME_TRADUIT, AArguments);
  EXPECT_TRUE(programme.Lance());
  // The lines are collected before the exit code is checked.
  std::vector<std::string> lignes = programme.LireLignes(20000);
  EXPECT_EQ(programme.AttendreFin(20000), 0);
  return lignes;
}

// "drc=n/n": every declared text read back from the DRC, and at least the program's own.
void AttendreDrcComplet(const std::string& ALigne) {
  const size_t barre = ALigne.find('/');
  ASSERT_TRUE(ALigne.starts_with("drc=") && barre != std::string::npos) << ALigne;
  // For "drc=12/12" the slash is at 6, so the two characters from position 4 are compared with the
  // text from position 7.
  EXPECT_EQ(ALigne.substr(4, barre - 4), ALigne.substr(barre + 1));
  EXPECT_GT(std::stoi(ALigne.substr(barre + 1)), 1);
}

TEST(ProgrammeTraduit, StartsWithItsBuiltModuleAndSpeaksTheStartUpLanguage) {
  std::vector<std::string> lignes = Executer({});
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_EQ(lignes[0], "charge=1");
  EXPECT_EQ(lignes[1], "texte=Bonjour, été \"x\"\t\\ fin");
  AttendreDrcComplet(lignes[2]);
  // 1033 is 0x0409, US English.
  lignes = Executer({"-Locale", "1033"});
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_EQ(lignes[1], "texte=Hello, summer \"x\"");
  AttendreDrcComplet(lignes[2]);
}

}  // namespace
