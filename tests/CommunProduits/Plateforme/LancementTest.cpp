#include "CommunProduits/Plateforme/Lancement.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/Support/RacineTests.h"

namespace {

TEST(Lancement, ParametersAreSplitByTheWindowsCommandLineRules) {
  const struct {
    const char16_t* Ligne;
    std::vector<String> Parametres;
  } cas[] = {
      {u"", {}},
      {u"  a  b\tc ", {u"a", u"b", u"c"}},
      {u"\"a b\" c", {u"a b", u"c"}},
      {u"a\\\\\"b c\"", {u"a\\b c"}},
      {u"a\\\"b", {u"a\"b"}},
      {u"a\\\\b", {u"a\\\\b"}},
      {u"\"a\"\"b\"", {u"a\"b"}},
      {u"\"\"", {u""}},
  };
  for (const auto& c : cas)
    EXPECT_EQ(DecouperLigneDeCommande(c.Ligne), c.Parametres) << EnUtf8(c.Ligne);
}

TEST(Lancement, AProgramRunsWithItsArgumentsAsTheyAreWithoutAShell) {
  std::filesystem::create_directories(RacineTests());
  const std::filesystem::path fichier = RacineTests() / "lance; rm -rf x";
  ASSERT_TRUE(EstFichierExecutable(u"/usr/bin/touch"));
  ASSERT_TRUE(LancerProgramme(u"/usr/bin/touch", {DepuisUtf8(fichier.string())}, u""));
  for (int i = 0; i < 500 && !std::filesystem::exists(fichier); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(fichier));
  EXPECT_FALSE(LancerProgramme(u"/chemin/inexistant", {}, u""));
  const std::filesystem::path donnees = RacineTests() / "donnees.txt";
  std::ofstream(donnees) << "x";
  std::filesystem::permissions(
      donnees, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_FALSE(EstFichierExecutable(DepuisUtf8(donnees.string())));
}

}  // namespace
