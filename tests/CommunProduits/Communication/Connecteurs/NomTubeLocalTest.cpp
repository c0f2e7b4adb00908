/*
 * Checks how a pipe name is built from three parts and a version, then how that name maps to a
 * socket path short enough for the system.
 */
#include "CommunProduits/Communication/Connecteurs/NomTubeLocal.h"

#include <gtest/gtest.h>

#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/NomsCanauxLocaux.h"
#include "tests/Support/RacineTests.h"

namespace {

// A fourth number is dropped: 1, 2, 3, 4 ends in 1.2.3, so versions that differ only there share
// one name.
TEST(NomTubeLocal, TakesThreeVersionNumbersMissingOnesZero) {
  struct Cas {
    TypeVersion Version;
    const char16_t* Nom;
  } const kCas[] = {
      {{2026, 2}, u"\\\\.\\pipe\\Morvane\\A\\B\\C\\2026.2.0"},
      {{}, u"\\\\.\\pipe\\Morvane\\A\\B\\C\\0.0.0"},
      {{7}, u"\\\\.\\pipe\\Morvane\\A\\B\\C\\7.0.0"},
      {{1, 2, 3, 4}, u"\\\\.\\pipe\\Morvane\\A\\B\\C\\1.2.3"},
  };
  for (const Cas& cas : kCas)
    EXPECT_EQ(EnUtf8(NomTubeLocal(u"A", u"B", u"C", cas.Version)), EnUtf8(cas.Nom));
}

TEST(NomTubeLocal, IsServedUnderTheRuntimeFolderAndHashedPastWhatASocketPathHolds) {
  const std::string dossier = EnUtf8(DossierExecutionMachine());
  String chemin;
  ASSERT_EQ(CheminSocketLocal(NomTubeLocal(u"A", u"B", u"C", {2026, 2}), chemin), 0u);
  EXPECT_EQ(EnUtf8(chemin), dossier + "/Morvane/A/B/C/2026.2.0.sock");

  // These 120 characters alone exceed the 107 a socket path can hold.
  const String longue(120, u'n');
  ASSERT_EQ(CheminSocketLocal(NomTubeLocal(longue, u"B", u"C", {1}), chemin), 0u);
  const std::string texte = EnUtf8(chemin);
  EXPECT_LE(texte.size(), 107u);
  EXPECT_TRUE(texte.starts_with(dossier + "/Morvane/#")) << texte;
  EXPECT_TRUE(texte.ends_with(".sock")) << texte;
  // After the # come 32 characters of hash, then the 5 of ".sock", whatever the length of the
  // original name.
  EXPECT_EQ(texte.size(), dossier.size() + std::string("/Morvane/#").size() + 32 + 5);
}

}  // namespace
