#include <gtest/gtest.h>

#include "tests/Support/ProgrammeEnfantEssai.h"

namespace {

std::vector<std::string> Executer(const std::vector<std::string>& AArguments) {
  TProgrammeEnfantEssai programme(KZ_PROGRAMME_TRADUIT, AArguments);
  EXPECT_TRUE(programme.Lance());
  std::vector<std::string> lignes = programme.LireLignes(20000);
  EXPECT_EQ(programme.AttendreFin(20000), 0);
  return lignes;
}

TEST(ProgrammeTraduit, StartsWithItsBuiltModuleAndSpeaksTheStartUpLanguage) {
  EXPECT_EQ(Executer({}), (std::vector<std::string>{"charge=1", "texte=Bonjour, été \"x\"\t\\ fin",
                                                    "drc=4/4"}));
  EXPECT_EQ(Executer({"-Locale", "1033"}),
            (std::vector<std::string>{"charge=1", "texte=Hello, summer \"x\"", "drc=4/4"}));
}

}  // namespace
