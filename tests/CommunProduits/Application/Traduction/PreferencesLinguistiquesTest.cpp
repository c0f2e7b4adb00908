/*
 * Checks how preferred languages are encoded, read from the environment and merged. The merged
 * list takes the thread's languages, then the process's, then the user's, following a language
 * with its neutral form and leaving out repeats. The fixture tests set the environment first,
 * because it supplies the user's part of the result.
 */
#include "CommunProduits/Application/Traduction/PreferencesLinguistiques.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/CommunProduits/Application/Traduction/LanguesEssai.h"

namespace {

TEST(PreferencesLinguistiques, TheSystemFormHasFourUpperCaseDigitsAndANulPerLanguage) {
  // The length is given explicitly because the text contains NULs: two languages of four digits
  // and a NUL make 10, and the closing NUL makes 11.
  EXPECT_EQ(EncoderListeLangues({0x040C, 0x0409}), String(u"040C\0"
                                                          u"0409\0\0",
                                                          11));
  EXPECT_EQ(EncoderListeLangues({}), String(u"\0\0", 2));
  // Lower-case digits are accepted, and 0400 is dropped because its primary part is zero, so three
  // encoded languages give two.
  EXPECT_EQ(DecoderListeLangues(String(u"040c\0"
                                       u"0400\0"
                                       u"0409\0\0",
                                       16),
                                3),
            (TypeListeLangues{0x040C, 0x0409}));
  EXPECT_TRUE(DecoderListeLangues(u"04", 1).empty()) << "a cut list reads no further";
}

TEST(PreferencesLinguistiques, TheEnvironmentGivesTheUserListAndDefault) {
  struct Cas {
    const char* Language;
    const char* LcAll;
    const char* LcMessages;
    const char* Lang;
    TypeListeLangues Liste;
    TypeLangue Defaut;
  };
  // LC_ALL comes before LC_MESSAGES, then LANG, and an empty LC_ALL counts as unset. LANGUAGE has
  // no effect when the locale is "C" or missing. Unknown names and empty elements are skipped, so
  // "xx_YY:fr::en" gives just 0x000C and 0x0009.
  const Cas cas[] = {
      {nullptr, nullptr, nullptr, "fr_CA.UTF-8", {}, 0x0C0C},
      {"de_CH:fr", nullptr, nullptr, "en_US.UTF-8", {0x0807, 0x000C}, 0x0409},
      {"de_CH:fr", nullptr, nullptr, "C", {}, 0},
      {"de_CH:fr", nullptr, nullptr, nullptr, {}, 0},
      {"xx_YY:fr::en", "fr_FR.UTF-8@euro", "de_DE", "en_US", {0x000C, 0x0009}, 0x040C},
      {nullptr, "", "de_DE.UTF-8", "en_US", {}, 0x0407},
  };
  for (const Cas& c : cas) {
    TParametresRegionaux p;
    p.LireLanguesEnvironnement(c.Language, c.LcAll, c.LcMessages, c.Lang);
    EXPECT_EQ(p.LanguesUtilisateur, c.Liste) << (c.Language ? c.Language : "-");
    EXPECT_EQ(p.LangueUtilisateurParDefaut, c.Defaut) << (c.Lang ? c.Lang : "-");
  }
}

TEST_F(LanguesPrefereesInjectees, TheMergedListFollowsEachLanguageWithItsNeutral) {
  Environnement(nullptr, "fr_CA.UTF-8");
  EXPECT_EQ(GetLanguesPreferees(), (TypeListeLangues{0x0C0C, 0x000C}));
  EXPECT_EQ(GetNomsLanguesPreferees(), (std::vector<String>{u"fr-CA", u"fr"}));

  Environnement("de_CH:fr", "fr_FR.UTF-8");
  // The default 0x040C still follows the LANGUAGE list, but its neutral 0x000C is already present
  // and is not added again.
  EXPECT_EQ(GetLanguesPreferees(), (TypeListeLangues{0x0807, 0x0007, 0x000C, 0x040C}));
}

TEST_F(LanguesPrefereesInjectees, ThreadListThenProcessListThenUserList) {
  Environnement(nullptr, "fr_FR.UTF-8");
  DefinirLanguesPreferees({0x0407});
  TypeListeLangues ouvrier;
  TypeListeLangues propre;
  // This thread sets no list of its own, so its result starts with the process list.
  std::thread([&] { ouvrier = GetLanguesPreferees(); }).join();
  std::thread([&] {
    DefinirLanguesPrefereesThread({0x0409});
    propre = GetLanguesPreferees();
  }).join();
  EXPECT_EQ(ouvrier, (TypeListeLangues{0x0407, 0x0007, 0x040C, 0x000C}));
  EXPECT_EQ(propre, (TypeListeLangues{0x0409, 0x0009, 0x0407, 0x0007, 0x040C, 0x000C}));
  EXPECT_TRUE(GetLanguesPrefereesThread().empty()) << "another thread's list is its own";
}

TEST_F(LanguesPrefereesInjectees, LanguagesWithoutPrimaryPartAreDropped) {
  Environnement(nullptr, "C");
  // The primary part is the low ten bits: 0x0400 & 0x3FF is 0, while 0x0C0C & 0x3FF is 0x000C.
  DefinirLanguesPrefereesThread({0x0400, 0x0000});
  EXPECT_TRUE(GetLanguesPreferees().empty());
  DefinirLanguesPrefereesThread({0x0400, 0x0C0C});
  EXPECT_EQ(GetLanguesPreferees(), (TypeListeLangues{0x0C0C, 0x000C}));
}

}  // namespace
