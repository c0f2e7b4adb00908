#include "CommunProduits/Systeme/Registre.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

class Registre : public ::testing::Test {
 protected:
  void SetUp() override {
    for (TypeRucheCles ruche : {TypeRucheCles::HKLM, TypeRucheCles::HKCU})
      fs::remove(EnUtf8(TMagasinCles::CheminRuche(ruche)));
  }
  TRegistre FRegistre;
};

TEST_F(Registre, WritingCreatesTheWholePathAndReadingGivesTheText) {
  FRegistre.EcrireUserClef(u"Software\\Morvane\\A\\B", u"Valeur", u"texte é");
  EXPECT_FALSE(FRegistre.WasError());
  EXPECT_EQ(FRegistre.LireUserClef(u"SOFTWARE\\MORVANE\\a\\b", u"valeur"), u"texte é");
  EXPECT_FALSE(FRegistre.WasError());
}

TEST_F(Registre, FailuresSetTheFlagAndTheMessageWhichASuccessDoesNotClear) {
  FRegistre.EcrireUserClef(u"Software\\Morvane", u"v", u"x");
  EXPECT_EQ(FRegistre.LireUserClef(u"Software\\Morvane", u"absente"), u"");
  EXPECT_TRUE(FRegistre.WasError());
  EXPECT_EQ(FRegistre.ErrorMessage(), u"Key \"absente\" not found in path \"Software\\Morvane\"");
  EXPECT_EQ(FRegistre.LireUserClef(u"Software\\Morvane", u"v"), u"x");
  EXPECT_FALSE(FRegistre.WasError());
  EXPECT_EQ(FRegistre.ErrorMessage(), u"Key \"absente\" not found in path \"Software\\Morvane\"");
  EXPECT_EQ(FRegistre.LireClef(u"Software\\Absente", u"v"), u"");
  EXPECT_EQ(FRegistre.ErrorMessage(), u"OpenKey failed for path \"Software\\Absente\"");
}

TEST_F(Registre, AValueTooLargeForTheRoomReadsAsMissing) {
  FRegistre.EcrireUserClef(u"S", u"juste", String(8190, u'a'));
  EXPECT_EQ(FRegistre.LireUserClef(u"S", u"juste").size(), 8190u);
  FRegistre.EcrireUserClef(u"S", u"trop", String(8191, u'a'));
  EXPECT_EQ(FRegistre.LireUserClef(u"S", u"trop"), u"");
  EXPECT_TRUE(FRegistre.WasError());
}

TEST_F(Registre, AnyTypeReadsAsItsBytesUpToTheFirstZero) {
  TValeurCles mot;
  mot.Type = TypeValeurCles::REG_DWORD;
  mot.Nombre = 0x00410042;
  TValeurCles multi;
  multi.Type = TypeValeurCles::REG_MULTI_SZ;
  multi.Textes = {u"un", u"deux"};
  TValeurCles impair;
  impair.Type = TypeValeurCles::REG_BINARY;
  impair.Octets = {0x41, 0, 0x42};
  ASSERT_EQ(TMagasinCles::EcrireValeurs(TypeRucheCles::HKLM, u"K",
                                        std::vector<TValeurNommeeCles>{
                                            {u"mot", mot}, {u"multi", multi}, {u"impair", impair}}),
            0u);
  EXPECT_EQ(FRegistre.LireClef(u"K", u"mot"), u"BA");
  EXPECT_EQ(FRegistre.LireClef(u"K", u"multi"), u"un");
  EXPECT_EQ(FRegistre.LireClef(u"K", u"impair"), u"AB");
}

TEST_F(Registre, AnUnwritableHiveFailsTheKeyCreation) {
  const std::string chemin = EnUtf8(TMagasinCles::CheminRuche(TypeRucheCles::HKCU));
  fs::create_directories(fs::path(chemin).parent_path());
  std::ofstream(chemin) << "pas du json";
  FRegistre.EcrireUserClef(u"A\\B", u"v", u"x");
  EXPECT_TRUE(FRegistre.WasError());
  EXPECT_EQ(FRegistre.ErrorMessage(), u"CreateKey failed for path \"A\\B\"");
}

}  // namespace
