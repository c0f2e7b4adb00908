/*
 * Checks which targets OuvrirDansBureau agrees to pass to the desktop's opener, and in what form
 * they arrive. TBureauEssai takes the opener's place and records the arguments it receives, so a
 * refusal shows as no record and an acceptance as exactly one argument. A separate test covers the
 * beep counter.
 */
#include "CommunProduits/Affichage/Plateforme/Bureau.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/Support/BureauEssai.h"

namespace {

TEST(BureauTest, OnlyAllowedAddressesAndLocalPathsReachTheOpenerAsOneArgument) {
  const TBureauEssai bureau;
  // Any record from an earlier run is removed, so that its absence after the refusals means the
  // opener was not called.
  std::filesystem::remove(TBureauEssai::Sortie());
  const std::filesystem::path dossier = RacineTests() / "ouvrir";
  std::filesystem::create_directories(dossier);
  const std::filesystem::path programme = dossier / "programme.sh";
  const std::filesystem::path temoin = dossier / "a-tourne";
  // If run, the script creates the witness file; its absence at the end shows that it was only
  // passed on.
  std::ofstream(programme) << "#!/bin/sh\ntouch '" << temoin.string() << "'\n";
  std::filesystem::permissions(programme, std::filesystem::perms::owner_all);

  for (const char16_t* refuse : {u"file:///etc/passwd", u"javascript:alert(1)", u"appli-maison://x",
                                 u"/chemin/inexistant"}) {
    EXPECT_FALSE(OuvrirDansBureau(refuse)) << EnUtf8(refuse);
  }
  EXPECT_FALSE(OuvrirDansBureau(DepuisUtf8(programme.string()), u"print")) << "another verb";
  EXPECT_FALSE(std::filesystem::exists(TBureauEssai::Sortie()));

  const struct {
    String Cible;
    const char16_t* Verbe;
    std::string Recu;
  } cas[] = {
      {u"https://exemple.org/a b", u"open", "https://exemple.org/a b"},
      {u"mailto:a@exemple.org", u"", "mailto:a@exemple.org"},
      {u"exemple.org", u"open", "http://exemple.org"},
      {DepuisUtf8(programme.string()), u"open", programme.string()},
      {DepuisUtf8(programme.string()), u"Explore", dossier.string()},
      {DepuisUtf8(dossier.string()), u"explore", dossier.string()},
  };
  for (const auto& c : cas) {
    ASSERT_TRUE(OuvrirDansBureau(c.Cible, c.Verbe)) << EnUtf8(c.Cible);
    // The whole list is compared, so the address with a space must arrive as one argument and not
    // as two.
    EXPECT_EQ(TBureauEssai::ArgumentsRecus(), std::vector<std::string>{c.Recu}) << EnUtf8(c.Cible);
  }
  EXPECT_FALSE(std::filesystem::exists(temoin)) << "the executable was handed over, never run";
}

TEST(BureauTest, BeepsAreCounted) {
  // The count belongs to the whole process and other tests may have beeped, so only the difference
  // is checked.
  const int32_t avant = NombreBips();
  MessageBeep(0);
  MessageBeep(0x10);
  EXPECT_EQ(NombreBips(), avant + 2);
}

}  // namespace
